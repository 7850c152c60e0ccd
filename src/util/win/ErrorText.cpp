// ErrorText: FormatMessage over the system's and a library's message tables.
#include "util/win/ErrorText.h"

#include <cstring>

#include "util/SysInfoRules.h"

std::string ErrorText(DWORD code, HMODULE messages, const std::string& unknown) {
  try {
    char message[512] = {};
    // IGNORE_INSERTS keeps %1-style placeholders as text, since no arguments are passed.
    DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    if (messages != nullptr) flags |= FORMAT_MESSAGE_FROM_HMODULE;
    const DWORD n = FormatMessageA(flags, messages, code, 0, message, sizeof(message), nullptr);
    // Zero characters means no table knows the code, so unknown is returned.
    return n > 0 ? CleanSystemMessage(BufferText(message, sizeof(message))) : unknown;
  } catch (...) {
    return unknown;
  }
}

std::string LastErrorText() {
  // Formatting may itself change the last error, so the code is read first and set back after.
  const DWORD code = GetLastError();
  const std::string text = ErrorText(code);
  SetLastError(code);
  return text;
}
