// ErrorText: the system's sentence for an error code, the one way the program turns a code into
// text.
#pragma once

#include <windows.h>

#include <string>

constexpr const char* kUnknownErrorText = "Failed to get the system error message";

// The system's sentence for code, without its line break and final full stop; with messages,
// that library's own message table is searched too (the internet library's codes). unknown when
// nobody knows the code.
std::string ErrorText(DWORD code, HMODULE messages = nullptr,
                      const std::string& unknown = kUnknownErrorText);
// ErrorText of the calling thread's last error code; the last error code is left as it was.
std::string LastErrorText();
