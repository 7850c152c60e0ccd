// DiagnosticMode: read once from the environment.
#include "util/win/DiagnosticMode.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "util/SysInfoRules.h"

namespace {

bool ReadDiagnosticSwitch() {
  char value[8] = {};
  const DWORD n = GetEnvironmentVariableA("DVX", value, sizeof(value));
  if (n == 0 || n >= sizeof(value)) return false;
  return DiagnosticValueOn(std::string(value, n));
}

}  // namespace

bool DiagnosticMode() {
  // 255: not read yet, 1: on, 0: off.
  static std::uint8_t state = 255;
  if (state == 255) state = ReadDiagnosticSwitch() ? 1 : 0;
  return state == 1;
}
