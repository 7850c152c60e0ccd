// ShellDir: the special folders of this system. The shell functions are bound by name on each
// query, so a system without them still starts and the getters take their fallbacks.
#pragma once

#include <string>

#include "util/ShellDirRules.h"

// "SHGetSpecialFolderPathA" of shell32.dll for an identifier, without creating the folder;
// empty when the function is missing or fails.
std::string SpecialFolderPath(int id);
// "SHGetFolderPathA" of SHFolder.dll for an identifier (the current path); empty when the
// function is missing or fails.
std::string FolderPath(int id);

// The program-wide getters over this system, with their origin values kept for the run:
// ShellDir().UserAppDataDir(false).
ShellDirRules& ShellDir();
