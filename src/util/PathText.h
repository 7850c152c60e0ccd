// PathText: the parts of a path as text, one answer for each question. A folder part ends at
// the last "\", "/" or drive ":"; the system takes "/" as a separator too, so a name with one
// in it is never taken for a bare file name.
#pragma once

#include <string>

// The part after the last "\", "/" or ":"; the whole path when it has none.
std::string FileNamePart(const std::string& path);
// The path up to and including its last "\", "/" or ":"; empty when it has none.
std::string FolderPart(const std::string& path);
// FolderPart without its closing "\" or "/" ("C:\a.exe" gives "C:", "a.exe" gives "").
std::string ParentFolder(const std::string& path);
// folder and name with exactly one "\" between them ("C:\" + "a" gives "C:\a").
std::string JoinPath(const std::string& folder, const std::string& name);
// The part after the last "\" or ":" of the path, without its last "." and what follows; with
// allExtensions nothing from the first "." on remains. A name that starts with "." and has no
// other "." becomes empty. A "/" is part of the name here: the agent's window classes and log
// names are made this way, and other programs look for them by these names.
std::string FileNameNoExt(const std::string& path, bool allExtensions);
// Drops one closing "\" (never the "\" of a path of two characters or fewer, nor the trail byte
// of a double-byte character), then adds one when withBackslash is set.
std::string SetTrailingBackslash(const std::string& path, bool withBackslash);
