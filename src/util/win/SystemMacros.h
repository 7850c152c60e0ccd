// SystemMacros: the path macros with this system's values: the folders of ShellDir, the user
// and machine names, the local clock and the system's full-path resolution.
#pragma once

#include <string>

#include "util/PathMacros.h"

// The values of this system, asked afresh on every expansion.
MacroSystem& SystemMacros();

// ExpandMacros as the update agent uses it: tail "\", folder macros and dot folding on.
std::string ExpandPathMacros(const std::string& text);
