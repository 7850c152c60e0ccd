// PathMacros: the expander of "<InstallDir>"-style macros in paths from the update settings.
// Tokens are replaced case-insensitively in a fixed order, folder values are joined to what
// follows them by the tail rule, and doubled backslashes are collapsed at the end. The values
// come from a MacroSystem, so the rules are tested natively.
#pragma once

#include <cstddef>
#include <string>

#include "util/SysFacts.h"

// No replacement makes a text longer than the longest path the system takes; a step that would
// is left out and its token stays.
inline constexpr std::size_t kMaxMacroText = 32767;

// The folder values, each without a trailing backslash.
struct MacroFolders {
  std::string winDir, winSysDir, winSys16Dir;
  std::string startMenuDir, programFilesDir, commonFilesDir, fontDir;
  std::string srcDir, originDir, tempDir;
  std::string userDir, userAppDataDir, userLocalAppDataDir, myDocumentsDir;
  std::string userStartMenuDir, userStartProgramMenuDir, userDesktopDir;
  std::string documentsAndSettingsDir, allUsersDir, allUsersAppDataDir, allUsersDocumentsDir;
  std::string allUsersStartMenuDir, allUsersStartProgramMenuDir, allUsersDesktopDir;
};

struct MacroNames {
  std::string loggedUserName, userName, companyName, computerName, currentDomainName;
};

// Where the values come from; asked afresh on every expansion.
class MacroSystem {
 public:
  virtual ~MacroSystem() = default;
  virtual MacroNames Names() = 0;
  virtual MacroFolders Folders() = 0;
  // The local date and time as a date-time, and the locale its patterns use.
  virtual double Now() = 0;
  virtual SysFacts::DateLocale DateLocale() = 0;
  // The system's full path of a path; empty when it cannot resolve it.
  virtual std::string FullPath(const std::string& path) = 0;
};

// The product's three folders, stored as passed.
void SetInstallFolders(const std::string& installFolder, const std::string& commonFolder,
                       const std::string& auxFolder);
std::string InstallFolder();
std::string InstallCommonFolder();
std::string InstallAuxFolder();

// The text with its macros replaced; folderMacros adds the folder tokens, foldDots resolves
// "\.." and "..\" at the end. The update agent passes tail "\" and both switches on.
std::string ExpandMacros(const std::string& text, const std::string& tail, bool foldDots,
                         bool folderMacros, MacroSystem& system);

// Every occurrence of token (any letter case) replaced by value, followed by tail unless the
// first occurrence ends the text, is followed by a blank, or by the separator of a list (the
// text's first and last character, not "<" nor a letter). An empty value also drops a tail
// that the text after the token already starts with, so an empty folder never makes "\\x".
std::string ReplaceFolderMacro(const std::string& text, const std::string& token,
                               const std::string& value, const std::string& tail);

// The text, or each field of a "," or "|" list, that holds "\.." or "..\" replaced by its full
// path; a path the system cannot resolve stays as it is.
std::string FoldDotDot(const std::string& text, MacroSystem& system);

// Doubled backslashes inside the text reduced to one. A pair at the very start (a share, also
// in the first field of a list), a pair right after a list separator, a pair that ends the text
// and a backslash that is the trail byte of a double-byte character stay.
std::string CollapseBackslashes(const std::string& text);

// The value of a date code ("#", "0" to "7") at the date-time now; empty for any other code.
std::string DateCodeText(char code, double now, const SysFacts::DateLocale& locale);
