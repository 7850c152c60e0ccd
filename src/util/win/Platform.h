// Platform: which Windows platform runs the program, and whom the system is registered to.
#pragma once

#include <string>

bool IsWindowsNT();
std::string CurrentVersionKey();
// Trimmed; the logged-on user's name when the value is missing.
std::string RegisteredOwner();
// Trimmed; empty when the value is missing.
std::string RegisteredOrganization();
