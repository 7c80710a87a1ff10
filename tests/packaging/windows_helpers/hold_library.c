/* Stands in for the drawing program holding the plug-in: loads the library
   named on the command line, says "held", and keeps it loaded until its
   standard input ends.
     hold_library.exe PATH */
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fputs("usage: hold_library.exe PATH\n", stderr);
    return 2;
  }
  HMODULE library = LoadLibraryW(argv[1]);
  if (library == NULL) {
    fprintf(stderr, "hold_library: cannot load the library (error %lu)\n", GetLastError());
    return 1;
  }
  puts("held");
  fflush(stdout);
  char buffer[256];
  DWORD read = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, NULL) && read > 0) {
  }
  FreeLibrary(library);
  return 0;
}
