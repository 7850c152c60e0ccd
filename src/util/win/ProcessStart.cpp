// ProcessStart: CreateProcess with the application name, the show state and a traced failure.
#include "util/win/ProcessStart.h"

#include "util/KDebug.h"
#include "util/win/ErrorText.h"

win::UniqueHandle StartProgram(const ProcessStart& start, const char* who, DWORD& error) {
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = static_cast<WORD>(start.showCommand);
  PROCESS_INFORMATION pi{};
  // The system may write into the command line, so it gets a copy of its own.
  std::string line = start.commandLine;
  if (!CreateProcessA(start.program.c_str(), line.data(), nullptr, nullptr, FALSE,
                      start.creationFlags, nullptr,
                      start.folder.empty() ? nullptr : start.folder.c_str(), &si, &pi)) {
    error = GetLastError();
    TracePid() << ' ' << who << ": cannot start " << start.program << " (error " << error << ": "
               << ErrorText(error) << ")" << EndLine;
    return win::UniqueHandle();
  }
  const win::UniqueHandle thread(pi.hThread);
  error = 0;
  return win::UniqueHandle(pi.hProcess);
}
