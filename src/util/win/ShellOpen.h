// ShellOpen: hands a file or link to the shell's default verb.
#pragma once

#include <string>

// The shell's default verb on file, owned by the desktop window; true when the shell reports
// success.
bool ShellOpen(const std::string& file, const std::string& parameters, int showCommand);
