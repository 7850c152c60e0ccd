// Process: finds running programs by the path of their program file, tells whether they run,
// waits for their end, and closes, quits or ends them through their main window or the system.
#pragma once

#include <windows.h>

#include <string>

#include "util/win/WinHandles.h"

// How the running processes are listed: as the platform says (the process-status library on
// NT-family systems, the tool-help snapshot elsewhere), or one of the two by choice.
enum class ProcessLister { kByPlatform, kProcessStatus, kToolHelp };

// A process that matched a name, held open so that a wait or a termination reaches that very
// process even if its id is reused later. The handle may lack rights the system refused.
struct FoundProcess {
  DWORD id = 0;
  win::UniqueHandle handle;
};

// The matching process (see ProcessRules.h for the tests): without firstMatch the one listed last
// by the system, with it the one listed first. None for an empty name.
FoundProcess FindProcess(const std::string& name, bool fullPathOnly, bool firstMatch,
                         ProcessLister lister = ProcessLister::kByPlatform);
// Its id, 0 for none.
DWORD FindProcessId(const std::string& name, bool fullPathOnly, bool firstMatch,
                    ProcessLister lister = ProcessLister::kByPlatform);
// True when the id is in the current process list.
bool IsProcessIdAlive(DWORD id);
// The name unquoted and trimmed, then FindProcessId(name, off, off) is not 0.
bool IsProcessRunning(const std::string& name, ProcessLister lister = ProcessLister::kByPlatform);
// Pumps messages until the process of name (unquoted and trimmed) has ended or limitMs have
// passed (0: no limit). Each pass lasts about a second; with nothing running it returns after
// about one second (listed by the process-status library) or two (tool help).
void WaitForProcessEnd(const std::string& name, DWORD limitMs,
                       ProcessLister lister = ProcessLister::kByPlatform);

// The top of the window's owner chain; null when it has no owner.
HWND RootOwner(HWND window);
// The best-scoring top-level window of the matching process, or null.
HWND FindMainWindow(const std::string& name, bool fullPathOnly, bool firstMatch);
// Posts the message to the main window of the process; true when a window was found.
bool PostToProcess(const std::string& name, bool fullPathOnly, UINT message, WPARAM first,
                   LPARAM second);
// PostToProcess with WM_CLOSE, 15, 255.
bool CloseProcessWindow(const std::string& name, bool fullPathOnly);
// PostToProcess with WM_QUIT, 15, 255.
bool QuitProcessWindow(const std::string& name, bool fullPathOnly);
// Ends the matching process with exit code 0; true when one was found and ending it succeeded.
bool TerminateProcessByName(const std::string& name, bool fullPathOnly);
// Pumps messages while a top-level window of that class and title exists (null: any).
void WaitWhileWindowExists(const char* windowClass, const char* title);
