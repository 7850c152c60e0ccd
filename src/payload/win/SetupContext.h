// SetupContext: what the installer steps need of the program that runs them: its own file, whether
// the run is hidden (decided once, by the caller), and the main window with its caption label and
// activity bar for the progress display. The steps reach nothing else of the program's window.
#pragma once

#include <windows.h>

class TGFileInfo;

struct SetupContext {
  const TGFileInfo& own;  // the running program's own file
  bool hide = false;      // no window, no questions, the engine hidden
  HWND mainWindow = nullptr;
  HWND captionLabel = nullptr;
  HWND activityBar = nullptr;
};
