// Screen: screen resolution, point sizes, centring in the work area and window texts.
#pragma once

#include <windows.h>

#include <string>

#include "util/SysInfoRules.h"

// Vertical logical pixels per inch of the screen, asked once per run.
int ScreenPixelsPerInch();
int PointsToPixels(int points);
// Top-left corner that centres a window of this size in the primary screen's work area.
ScreenPoint CenterInWorkArea(int width, int height);
// At most 1023 characters; empty for no window.
std::string WindowTextOf(HWND window);
