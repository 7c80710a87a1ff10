/* Prints what a person sees of every visible top-level window: the place of
   its face on the screen (its client area: with no window manager nothing
   draws its frame), its class and title, then each visible control in it with
   its id, class, place on the screen, whether it is enabled and checked, and
   its text. Texts are UTF-8, with line ends written as \n.
     window_texts.exe
   window <left> <top> <right> <bottom> <class> | <title>
   control <id> <class> <left> <top> <right> <bottom> <enabled> <checked> | <text> */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

static void PrintText(HWND window) {
  static wchar_t text[65536];
  static char utf8[4 * 65536];
  text[0] = 0;
  /* WM_GETTEXT gives a control's own text, also in another process. */
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 65536, (LPARAM)text, SMTO_ABORTIFHUNG, 2000, &copied);
  int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
  for (int i = 0; i + 1 < length; ++i) {
    if (utf8[i] == '\r') continue;
    if (utf8[i] == '\n') {
      fputs("\\n", stdout);
    } else {
      putchar(utf8[i]);
    }
  }
  putchar('\n');
}

static BOOL CALLBACK PrintControl(HWND control, LPARAM unused) {
  (void)unused;
  if (!IsWindowVisible(control)) return TRUE;
  RECT r;
  char name[64];
  GetWindowRect(control, &r);
  GetClassNameA(control, name, sizeof name);
  DWORD_PTR checked = BST_UNCHECKED;
  if (strcmp(name, "Button") == 0) {
    SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &checked);
  }
  printf("control %d %s %ld %ld %ld %ld %d %d | ", GetDlgCtrlID(control), name, r.left, r.top, r.right, r.bottom,
         IsWindowEnabled(control) ? 1 : 0, checked == BST_CHECKED ? 1 : 0);
  PrintText(control);
  return TRUE;
}

static BOOL CALLBACK PrintTopLevel(HWND window, LPARAM unused) {
  (void)unused;
  if (!IsWindowVisible(window)) return TRUE;
  RECT r;
  POINT origin = {0, 0};
  char name[64];
  GetClientRect(window, &r);
  ClientToScreen(window, &origin);
  GetClassNameA(window, name, sizeof name);
  printf("window %ld %ld %ld %ld %s | ", origin.x, origin.y, origin.x + r.right, origin.y + r.bottom, name);
  PrintText(window);
  EnumChildWindows(window, PrintControl, 0);
  return TRUE;
}

int main(void) {
  _setmode(_fileno(stdout), _O_BINARY);
  EnumWindows(PrintTopLevel, 0);
  return 0;
}
