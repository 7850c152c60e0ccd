// Small helpers shared by the Wine test suites.
#include "WinTestSupport.h"

#include <tlhelp32.h>

#include <vector>

#include "util/win/WinHandles.h"

namespace wintest {

std::string BesideTests(const std::string& name) {
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  dir.erase(dir.find_last_of("\\/") + 1);
  return dir + name;
}

DWORD RunAndWait(const std::string& commandLine, DWORD timeoutMs) {
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return 0xFFFFFFFF;
  win::UniqueHandle process(pi.hProcess), thread(pi.hThread);
  DWORD code = 0xFFFFFFFF;
  if (WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.get(), &code);
  } else {
    TerminateProcess(process.get(), 0xFFFFFFFF);
  }
  return code;
}

bool WaitUntil(const std::function<bool()>& predicate, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (predicate()) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(10);
  }
}

bool WaitUntilAnswering(HWND window, DWORD timeoutMs) {
  // A message sent from another thread is only taken when the window's thread asks for
  // messages, which it cannot do while it is still inside the creation of the window.
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &ignored) != 0;
}

std::vector<DWORD> ChildProcesses(DWORD parentId, const std::string& exeName) {
  std::vector<DWORD> found;
  const win::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID == parentId && lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0)
      found.push_back(entry.th32ProcessID);
  }
  return found;
}

}  // namespace wintest
