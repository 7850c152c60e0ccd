// ShellOpen: the shell's default verb.
#include "util/win/ShellOpen.h"

#include <windows.h>

// ShellExecuteA answers a value above 32 on success, an error code otherwise; empty parameters go
// as null.
bool ShellOpen(const std::string& file, const std::string& parameters, int showCommand) {
  const HINSTANCE result =
      ShellExecuteA(GetDesktopWindow(), nullptr, file.c_str(),
                    parameters.empty() ? nullptr : parameters.c_str(), nullptr, showCommand);
  return reinterpret_cast<INT_PTR>(result) > 32;
}
