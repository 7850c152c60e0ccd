// BoxWindowClass: the boxes' window class.
#include "ui/win/BoxWindowClass.h"

bool RegisterBoxWindowClass(HINSTANCE instance, WNDPROC procedure, const char* className) {
  WNDCLASSA wc{};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = className;
  // Registering a name that already exists fails with ERROR_CLASS_ALREADY_EXISTS, which still
  // counts as success here; any other failed registration gives false.
  return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
