// Small helpers shared by the Wine test suites: where the built programs are, running them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

// Full path of a file in the folder of the running test executable (the build folder).
std::string BesideTests(const std::string& name);

// Starts a command line and waits for it; the exit code, or 0xFFFFFFFF when it could not start
// or did not end within the timeout (then it is terminated).
DWORD RunAndWait(const std::string& commandLine, DWORD timeoutMs);

// Asks predicate every few milliseconds until it holds; false when it still does not once
// timeoutMs have passed. Tests wait with it for the state they check, never for a fixed time.
bool WaitUntil(const std::function<bool()>& predicate, DWORD timeoutMs);

// Waits until the thread of window takes messages again: it has come back from the call that
// created the window, so whatever the creation handler makes (children, texts) is there.
bool WaitUntilAnswering(HWND window, DWORD timeoutMs);

// The running processes that parentId started from a program file named exeName.
std::vector<DWORD> ChildProcesses(DWORD parentId, const std::string& exeName);

}  // namespace wintest
