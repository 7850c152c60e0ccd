// ProcessSwitches: the switches of this process's own command line (Windows).
#include "util/win/ProcessSwitches.h"

#include <windows.h>

#include "util/ProcessFacts.h"

// A null answer from the system becomes an empty line; the program's full path is paired with it.
CommandLine OwnCommandLine() {
  const char* raw = GetCommandLineA();
  return CommandLine{raw != nullptr ? raw : "", ProgramFullPath()};
}

// Each wrapper below rebuilds the own command line on every call and hands it to the overload of
// the same name.
std::string CommandArguments() {
  return CommandArguments(OwnCommandLine());
}

std::string GetSwitch(const std::string& name, const std::string& def) {
  return GetSwitch(OwnCommandLine(), name, def);
}

std::int64_t GetSwitchInt(const std::string& name, std::int64_t def) {
  return GetSwitchInt(OwnCommandLine(), name, def);
}

bool HasSwitch(const std::string& name) {
  return HasSwitch(OwnCommandLine(), name);
}
