// ProcessFacts: process and thread id and the program file, from the system (Windows).
#include "util/ProcessFacts.h"

#include <windows.h>

std::uint32_t CurrentProcessId() {
  return GetCurrentProcessId();
}

std::uint32_t CurrentThreadId() {
  return GetCurrentThreadId();
}

// Long paths are read into a growing buffer.
std::string ProgramFullPath() {
  std::string buf(MAX_PATH, '\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buf.size());
    const DWORD n = GetModuleFileNameA(nullptr, buf.data(), size);
    if (n == 0) return std::string();
    if (n < size) return buf.substr(0, n);
    if (buf.size() >= 32768) return std::string();  // no Windows path is longer
    buf.resize(buf.size() * 2);
  }
}
