// BoxWindowClass: the window class the program's own boxes share in all but name and procedure
// (the message box and the notice window): redrawn on resize, double clicks, the arrow, the
// button face behind everything.
#pragma once

#include <windows.h>

// Registers the class; true when it exists afterwards (a box opened while another one is open
// finds it there already).
bool RegisterBoxWindowClass(HINSTANCE instance, WNDPROC procedure, const char* className);
