// The special folders and the path macros under Wine, each getter checked against the system's
// own answer reached by another road: the wide-character shell call, the wide system queries
// or the environment. No folder name is written into the test.
#include "util/win/ShellDir.h"
#include "util/win/SystemMacros.h"

#include <windows.h>
#include <shlobj.h>
#include <userenv.h>

#include <gtest/gtest.h>

#include <string>

#include "util/PathText.h"
#include "util/Text.h"
#include "util/win/Accounts.h"

namespace {

// Converts a null-terminated wide string through the ANSI code page. The buffer is 4 * MAX_PATH
// bytes so multibyte characters fit. A failed conversion gives "?" instead of an empty string, so
// a failed reference can never match an empty getter result.
std::string Ansi(const wchar_t* text) {
  char buf[4 * MAX_PATH] = {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, buf, sizeof(buf), nullptr, nullptr);
  return n > 0 ? std::string(buf) : std::string("?");
}

// The shell's own answer for an identifier; "?" when it has none.
std::string Shell(int id) {
  wchar_t path[MAX_PATH + 1] = {};
  if (FAILED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path))) return "?";
  return Ansi(path);
}

// Gives "?" in two cases: the variable is unset (n is 0), or it is too long. When too long,
// GetEnvironmentVariableW returns the size it would need, which is at least 1024, and the buffer
// holds nothing usable.
std::string Env(const wchar_t* name) {
  wchar_t value[1024] = {};
  const DWORD n = GetEnvironmentVariableW(name, value, 1024);
  return n > 0 && n < 1024 ? Ansi(value) : std::string("?");
}

// GetProfilesDirectoryW takes the buffer size in characters through a pointer. A FALSE return
// gives "?".
std::string ProfilesFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH + 1;
  return GetProfilesDirectoryW(path, &size) ? Ansi(path) : std::string("?");
}

// Takes GetWindowsDirectoryW or GetSystemDirectoryW. Both return the number of characters copied,
// and 0 means failure and gives "?".
std::string Wide(UINT(WINAPI* query)(LPWSTR, UINT)) {
  wchar_t path[MAX_PATH + 1] = {};
  return query(path, MAX_PATH + 1) > 0 ? Ansi(path) : std::string("?");
}

// True only for an existing directory. A missing path or a plain file of that name gives false.
bool Exists(const std::string& folder) {
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Compares with SameText rather than EXPECT_EQ and streams both paths, so a failure shows them
// side by side.
#define EXPECT_SAME_PATH(got, want) EXPECT_TRUE(SameText(got, want)) << (got) << " vs " << (want)

// Each row pairs a getter called with false against the answer reached by another road. Most rows
// use the shell call, the profile rows use the environment or GetProfilesDirectoryW, and the
// all-users row uses the parent folder of ALLUSERSPROFILE.
TEST(ShellDir, ShellFoldersAsTheShellAnswers) {
  ShellDirRules& d = ShellDir();
  struct Row {
    const char* what;
    std::string got, want;
  } rows[] = {
      {"documents", d.MyDocumentsDir(false), Shell(CSIDL_PERSONAL)},
      {"app data", d.UserAppDataDir(false), Shell(CSIDL_APPDATA)},
      {"local app data", d.UserLocalAppDataDir(false), Shell(CSIDL_LOCAL_APPDATA)},
      {"common app data", d.AllUsersAppDataDir(false), Shell(CSIDL_COMMON_APPDATA)},
      {"common documents", d.AllUsersDocumentsDir(false), Shell(CSIDL_COMMON_DOCUMENTS)},
      {"start menu", d.UserStartMenuDir(false), Shell(CSIDL_STARTMENU)},
      {"programs", d.UserStartProgramMenuDir(false), Shell(CSIDL_PROGRAMS)},
      {"desktop", d.UserDesktopDir(false), Shell(CSIDL_DESKTOPDIRECTORY)},
      {"common start menu", d.AllUsersStartMenuDir(false), Shell(CSIDL_COMMON_STARTMENU)},
      {"common programs", d.AllUsersStartProgramMenuDir(false), Shell(CSIDL_COMMON_PROGRAMS)},
      {"common desktop", d.AllUsersDesktopDir(false), Shell(CSIDL_COMMON_DESKTOPDIRECTORY)},
      {"user profile", d.UserDir(false), Env(L"USERPROFILE")},
      {"profiles", d.DocumentsAndSettingsDir(false), ProfilesFolder()},
      {"all users: the drive of common app data", d.AllUsersDir(false),
       ShellParentDir(Env(L"ALLUSERSPROFILE"))},
      {"raw special folder", SpecialFolderPath(CSIDL_DESKTOPDIRECTORY),
       Shell(CSIDL_DESKTOPDIRECTORY)},
      {"raw folder path", FolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE), Shell(CSIDL_PERSONAL)},
  };
  // Three checks per row: the reference must be known, the getter must match it, and
  // SetTrailingBackslash(got, true) must add exactly one backslash. The last check means the false
  // form never ends in one; for example "C:\x" becomes "C:\x\".
  for (const Row& r : rows) {
    EXPECT_NE(r.want, "?") << r.what;
    EXPECT_TRUE(SameText(r.got, r.want)) << r.what << ": " << r.got << " vs " << r.want;
    EXPECT_EQ(SetTrailingBackslash(r.got, true), r.got + "\\") << r.what;
  }
  // The flag only decides the trailing backslash: true gives the false form plus "\".
  EXPECT_EQ(d.UserAppDataDir(true), d.UserAppDataDir(false) + "\\");
  EXPECT_EQ(FolderPath(0x7FFF), "");  // no such folder: empty, no fallback at this level
}

TEST(ShellDir, ProgramAndSystemFolders) {
  ShellDirRules& d = ShellDir();
  wchar_t own[MAX_PATH + 1] = {};
  GetModuleFileNameW(nullptr, own, MAX_PATH + 1);
  const std::string exe = Ansi(own);
  // OwnExePath(true) is expected to equal FileNameNoExt(exe, false), so the flag switches it to
  // that form.
  EXPECT_EQ(d.OwnExePath(false), exe);
  EXPECT_EQ(d.OwnExePath(true), FileNameNoExt(exe, false));
  // SrcDir(true) is the folder part of the running program's own path, taken from
  // GetModuleFileNameW.
  EXPECT_EQ(d.SrcDir(true), FolderPart(exe));
  EXPECT_EQ(d.WinDir(false), Wide(GetWindowsDirectoryW));
  EXPECT_SAME_PATH(d.WinDir(false), Env(L"windir"));
  // WinSysDir(true) is the raw GetSystemDirectoryW answer with one backslash appended.
  EXPECT_EQ(d.WinSysDir(true), Wide(GetSystemDirectoryW) + "\\");
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  // GetTempPathW already returns its path with a trailing backslash, so TempDir(true) must match
  // it with nothing added.
  EXPECT_EQ(d.TempDir(true), Ansi(temp));
  EXPECT_SAME_PATH(d.FontDir(), Shell(CSIDL_FONTS));
  EXPECT_SAME_PATH(d.ProgramFilesDir(), Env(L"ProgramFiles"));
  EXPECT_SAME_PATH(d.CommonFilesDir(), Env(L"CommonProgramFiles"));
  EXPECT_SAME_PATH(d.StartMenuDir(), Shell(CSIDL_STARTMENU));
  // This test program has no "/OriginExe=": its origin is itself.
  EXPECT_EQ(d.OriginExe(), exe);
  // Without the switch, both origin getters fall back to the program itself and its own folder.
  EXPECT_EQ(d.OriginDir(), d.SrcDir(false));
}

// The older systems' 16-bit system folder: the system folder without its "32" where that
// exists beside it, else the system folder itself.
TEST(ShellDir, SixteenBitSystemFolder) {
  // Builds the expected 16-bit folder by removing only the last "32" in the system path. For
  // example, "C:\windows\system32" becomes "C:\windows\system".
  const std::string system = Wide(GetSystemDirectoryW);
  std::string sixteen = system;
  const std::size_t cut = sixteen.rfind("32");
  if (cut != std::string::npos) sixteen.erase(cut, 2);
  const std::string got = ShellDir().WinSys16Dir();
  EXPECT_TRUE(Exists(got)) << got;
  // When the trimmed folder does not exist, WinSys16Dir must give the system folder unchanged.
  EXPECT_EQ(got, Exists(sixteen) ? sixteen : system);
  // In both cases the result sits directly in the Windows folder.
  EXPECT_SAME_PATH(ShellParentDir(got), Env(L"windir"));
}

TEST(ShellDir, MacrosWithTheSystemsValues) {
  SetInstallFolders("C:\\Prog", "", "");
  EXPECT_EQ(ExpandPathMacros("<InstallDir>\\bin\\app.exe"), "C:\\Prog\\bin\\app.exe");
  EXPECT_EQ(ExpandPathMacros("<INSTALLDIR>bin"), "C:\\Prog\\bin");
  // Clears the install folders again, so the later expansions run without them.
  SetInstallFolders("", "", "");
  EXPECT_SAME_PATH(ExpandPathMacros("<UserAppDataDir>\\Vendor\\a.ini"),
                   Shell(CSIDL_APPDATA) + "\\Vendor\\a.ini");
  EXPECT_SAME_PATH(ExpandPathMacros("<MyDocumentsDir>"), Shell(CSIDL_PERSONAL));
  EXPECT_SAME_PATH(ExpandPathMacros("<ComputerName>"), Env(L"COMPUTERNAME"));
  // <WinDisk> is the drive part, the first two characters of the Windows folder, such as "C:".
  EXPECT_EQ(ExpandPathMacros("<WinDisk>"), Wide(GetWindowsDirectoryW).substr(0, 2));
  // The full path of the folder beside the Windows folder, as the system resolves it.
  wchar_t full[MAX_PATH + 1] = {};
  GetFullPathNameW(L"..\\Temp", MAX_PATH + 1, full, nullptr);
  const std::string windows = Wide(GetWindowsDirectoryW);
  // The ".." after <WinDir> is collapsed into the parent of the Windows folder.
  EXPECT_SAME_PATH(ExpandPathMacros("<WinDir>\\..\\Temp"), ParentFolder(windows) + "\\Temp");
  EXPECT_SAME_PATH(ExpandPathMacros("..\\Temp"), Ansi(full));
  // The date is read before and after: the day may turn in between.
  auto today = [] {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    char text[16] = {};
    wsprintfA(text, "%04u-%02u-%02u", t.wYear, t.wMonth, t.wDay);
    return std::string(text);
  };
  const std::string before = today();
  // Expected to expand to the zero-padded year-month-day text that today() builds.
  const std::string got = ExpandPathMacros("<Date=6>");
  const std::string after = today();
  EXPECT_TRUE(got == before || got == after) << got;
}

}  // namespace
