// AgentWindow: what the agent's steps need of the program's main window: the window itself (shown
// while a confirmed download runs, destroyed for a restart), its caption label and activity bar.
#pragma once

#include <windows.h>

struct AgentWindow {
  HWND mainWindow = nullptr;
  HWND captionLabel = nullptr;
  HWND activityBar = nullptr;
};
