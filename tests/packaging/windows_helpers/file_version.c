/* Prints a file's version resource as Windows reads it for the file's
   properties: the fixed versions, the language and code page, then the
   strings, in UTF-8.
     file_version.exe PATH */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

static void PrintUtf8(const wchar_t* text) {
  char buffer[1024];
  /* A length of -1 converts the terminator too, so buffer ends in a NUL. A text over 1024 bytes of
     UTF-8 fails the conversion and prints "?". */
  int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL, NULL);
  fputs(length > 0 ? buffer : "?", stdout);
}

int wmain(int argc, wchar_t** argv) {
  static const wchar_t* const kKeys[] = {L"CompanyName",      L"FileDescription", L"FileVersion",
                                         L"InternalName",     L"LegalCopyright",  L"OriginalFilename",
                                         L"ProductName",      L"ProductVersion"};
  if (argc != 2) {
    fputs("usage: file_version.exe PATH\n", stderr);
    return 2;
  }
  /* Binary mode keeps "\n" from becoming CRLF and lets the UTF-8 bytes through unchanged. */
  _setmode(_fileno(stdout), _O_BINARY);
  DWORD size = GetFileVersionInfoSizeW(argv[1], NULL);
  if (size == 0) {
    fprintf(stderr, "file_version: no version resource (error %lu)\n", GetLastError());
    return 1;
  }
  void* info = malloc(size);
  if (info == NULL || !GetFileVersionInfoW(argv[1], 0, size, info)) {
    fprintf(stderr, "file_version: cannot read the version resource (error %lu)\n", GetLastError());
    return 1;
  }
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT length = 0;
  /* The root block is the fixed info. Each version takes two DWORDs of two 16-bit parts, high part
     first: MS 0x00010002 and LS 0x00030004 print 1.2.3.4. */
  if (VerQueryValueW(info, L"\\", (void**)&fixed, &length) && length >= sizeof *fixed) {
    printf("FILEVERSION=%lu.%lu.%lu.%lu\n", fixed->dwFileVersionMS >> 16, fixed->dwFileVersionMS & 0xFFFF,
           fixed->dwFileVersionLS >> 16, fixed->dwFileVersionLS & 0xFFFF);
    printf("PRODUCTVERSION=%lu.%lu.%lu.%lu\n", fixed->dwProductVersionMS >> 16,
           fixed->dwProductVersionMS & 0xFFFF, fixed->dwProductVersionLS >> 16,
           fixed->dwProductVersionLS & 0xFFFF);
  }
  /* The strings of the first language and code page the file lists. */
  WORD* translation = NULL;
  /* Translation holds (language, code page) WORD pairs; a length of at least 4 bytes means one
     pair at least, and only the first is used. */
  if (!VerQueryValueW(info, L"\\VarFileInfo\\Translation", (void**)&translation, &length) || length < 4) {
    fputs("file_version: no translation listed\n", stderr);
    return 1;
  }
  printf("Translation=%04x %04x\n", translation[0], translation[1]);
  for (size_t i = 0; i < sizeof kKeys / sizeof kKeys[0]; ++i) {
    wchar_t path[64];
    wchar_t* value = NULL;
    /* The sub-block is language then code page in four hex digits each: 0x0409 with 0x04b0 gives
       \StringFileInfo\040904b0\CompanyName. */
    _snwprintf(path, 64, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1], kKeys[i]);
    /* A key the file lacks, or one with an empty value, is skipped without a message. */
    if (VerQueryValueW(info, path, (void**)&value, &length) && length > 0) {
      PrintUtf8(kKeys[i]);
      fputs("=", stdout);
      PrintUtf8(value);
      fputs("\n", stdout);
    }
  }
  free(info);
  return 0;
}
