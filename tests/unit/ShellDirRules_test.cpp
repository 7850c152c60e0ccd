// Tests for the special-folder getters and their fallbacks over a scripted system.
#include "util/ShellDirRules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "CaseTable.h"

namespace {

// A system that answers from its tables; a folder exists only when listed in dirs.
class FakeFolders : public FolderSystem {
 public:
  // Special answers serve SpecialFolderPath ids and shell answers serve FolderPath ids. An id
  // missing from its table answers empty.
  std::map<int, std::string> special, shell;
  // Existence is an exact string lookup, so letter case and a trailing backslash both decide
  // whether a folder counts as present.
  std::set<std::string> dirs;
  std::map<std::string, std::string> registry;  // "key|value" -> text
  // Temp carries a trailing backslash, which TempDir(false) is expected to drop.
  std::string windows = "C:\\Windows", system = "C:\\Windows\\system32", temp = "C:\\Temp\\";
  // Program feeds OwnExePath, SrcDir, and the origin when no switch is given. Owner names the
  // profile folder under "Windows\Profiles" in the fallbacks. An empty origin means no
  // "/OriginExe=" switch.
  std::string program = "C:\\Setup\\my.setup.exe", owner = "Ann", origin;
  int folderQueries = 0;

  std::string SpecialFolderPath(int id) override { return Answer(special, id); }
  std::string FolderPath(int id) override {
    ++folderQueries;
    return Answer(shell, id);
  }
  bool DirectoryExists(const std::string& folder) override { return dirs.count(folder) != 0; }
  std::string WindowsFolder() override { return windows; }
  std::string SystemFolder() override { return system; }
  std::string TempFolder() override { return temp; }
  std::string ProgramPath() override { return program; }
  std::string RegisteredOwner() override { return owner; }
  // Key and value are joined with "|" and looked up exactly. Each registry entry below must
  // therefore match, letter case included, the key text that ShellDirRules asks for.
  std::string RegistryText(const std::string& key, const std::string& value) override {
    const auto it = registry.find(key + "|" + value);
    return it == registry.end() ? std::string() : it->second;
  }
  std::string OriginSwitch() override { return origin; }

 private:
  static std::string Answer(const std::map<int, std::string>& table, int id) {
    const auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
  }
};

// A current system: every shell answer exists, and so do the parents of the profile folders.
FakeFolders CurrentSystem() {
  FakeFolders f;
  f.shell = {{csidl::kPersonal, "C:\\Users\\Ann\\Documents"},
             {csidl::kAppData, "C:\\Users\\Ann\\AppData\\Roaming"},
             {csidl::kLocalAppData, "C:\\Users\\Ann\\AppData\\Local"},
             {csidl::kCommonAppData, "C:\\ProgramData"},
             {csidl::kCommonDocuments, "C:\\Users\\Public\\Documents"}};
  f.special = {{csidl::kStartMenu, "C:\\Users\\Ann\\Start"},
               {csidl::kPrograms, "C:\\Users\\Ann\\Start\\Progs"},
               {csidl::kDesktopDirectory, "C:\\Users\\Ann\\Desk"},
               {csidl::kCommonStartMenu, "C:\\ProgramData\\Start"},
               {csidl::kCommonPrograms, "C:\\ProgramData\\Start\\Progs"},
               {csidl::kCommonDesktopDirectory, "C:\\Users\\Public\\Desk"}};
  // Every answer is listed as existing, so no getter in the first test has to fall back.
  for (const auto& [id, path] : f.shell) f.dirs.insert(path);
  for (const auto& [id, path] : f.special) f.dirs.insert(path);
  // The parents are added because the user folder is taken as the parent of Documents and the
  // profiles folder as its grandparent. "C:" is the parent of C:\ProgramData, used as the
  // all-users folder.
  f.dirs.insert({"C:", "C:\\Users", "C:\\Users\\Ann", "C:\\Windows", "C:\\Windows\\system32"});
  return f;
}

// Passing true appends a backslash. "C:" becomes "C:\", as the all-users rows show.
TEST(ShellDirRules, ShellAnswersAndTheirParents) {
  FakeFolders f = CurrentSystem();
  ShellDirRules d(f);
  Check<std::string>({
      {"documents", d.MyDocumentsDir(false), "C:\\Users\\Ann\\Documents"},
      {"documents with", d.MyDocumentsDir(true), "C:\\Users\\Ann\\Documents\\"},
      {"user = parent of documents", d.UserDir(false), "C:\\Users\\Ann"},
      {"profiles = grandparent", d.DocumentsAndSettingsDir(false), "C:\\Users"},
      {"profiles with", d.DocumentsAndSettingsDir(true), "C:\\Users\\"},
      {"all users = parent of common data", d.AllUsersDir(false), "C:"},
      {"all users with", d.AllUsersDir(true), "C:\\"},
      {"app data", d.UserAppDataDir(false), "C:\\Users\\Ann\\AppData\\Roaming"},
      {"local app data", d.UserLocalAppDataDir(false), "C:\\Users\\Ann\\AppData\\Local"},
      {"common app data", d.AllUsersAppDataDir(false), "C:\\ProgramData"},
      {"common documents", d.AllUsersDocumentsDir(false), "C:\\Users\\Public\\Documents"},
      {"start menu", d.UserStartMenuDir(false), "C:\\Users\\Ann\\Start"},
      {"programs", d.UserStartProgramMenuDir(false), "C:\\Users\\Ann\\Start\\Progs"},
      {"desktop", d.UserDesktopDir(true), "C:\\Users\\Ann\\Desk\\"},
      {"common start menu", d.AllUsersStartMenuDir(false), "C:\\ProgramData\\Start"},
      {"common programs", d.AllUsersStartProgramMenuDir(false), "C:\\ProgramData\\Start\\Progs"},
      {"common desktop", d.AllUsersDesktopDir(false), "C:\\Users\\Public\\Desk"},
  });
}

// Without SHFolder.dll every FolderPath answer is empty: the Windows folder and the owner's
// profile under it stand in.
TEST(ShellDirRules, FallbacksWithoutTheShellFunctions) {
  // With both answer tables empty and only the Windows folder present, every getter must use its
  // fallback under C:\Windows.
  FakeFolders f;
  f.dirs = {"C:\\Windows"};
  ShellDirRules bare(f);
  // Both app-data getters fall back to the same "Application Data" folder. The per-user start
  // menus fall back under the all-users folder, which here is Windows.
  Check<std::string>({
      {"app data, no profile", bare.UserAppDataDir(false), "C:\\Windows\\Application Data"},
      {"local app data, no profile", bare.UserLocalAppDataDir(false),
       "C:\\Windows\\Application Data"},
      {"documents, no profile", bare.MyDocumentsDir(false), "C:\\Windows\\My Documents"},
      {"user, no profile", bare.UserDir(false), "C:\\Windows"},
      {"profiles, no profile", bare.DocumentsAndSettingsDir(true), "C:\\Windows\\"},
      {"all users", bare.AllUsersDir(false), "C:\\Windows"},
      {"common app data", bare.AllUsersAppDataDir(false), "C:\\Windows\\Application Data"},
      {"common documents", bare.AllUsersDocumentsDir(false), "C:\\Windows\\Documents"},
      {"start menu under all users", bare.UserStartMenuDir(false), "C:\\Windows\\Start Menu"},
      {"programs under all users", bare.UserStartProgramMenuDir(false),
       "C:\\Windows\\Start Menu\\Programs"},
      {"common desktop", bare.AllUsersDesktopDir(false), "C:\\Windows\\Desktop"},
  });

  // Once "Windows\Profiles\<owner>" exists, the user folder is the profile and per-user fallbacks
  // move into it. Start Menu stays under Windows because the profile has no such folder listed.
  f.dirs.insert("C:\\Windows\\Profiles\\Ann");
  ShellDirRules profiled(f);
  Check<std::string>({
      {"app data in profile", profiled.UserAppDataDir(false),
       "C:\\Windows\\Profiles\\Ann\\Application Data"},
      {"documents in profile", profiled.MyDocumentsDir(false),
       "C:\\Windows\\Profiles\\Ann\\My Documents"},
      {"user = profile", profiled.UserDir(false), "C:\\Windows\\Profiles\\Ann"},
      {"profiles fallback with", profiled.ProfilesFallback(true), "C:\\Windows\\Profiles\\Ann\\"},
      {"start menu missing in the profile", profiled.UserStartMenuDir(false),
       "C:\\Windows\\Start Menu"},
  });
  // A first fallback that exists is taken; the all-users one only when it is missing too.
  f.dirs.insert("C:\\Windows\\Profiles\\Ann\\Desktop");
  // Existence is checked on each call, not at construction, so inserting the profile's Desktop
  // after building the object still changes the answer.
  EXPECT_EQ(profiled.UserDesktopDir(false), "C:\\Windows\\Profiles\\Ann\\Desktop");
}

// An answer naming a missing folder counts as no answer; a parent that is missing is kept as it
// is and then fails the check.
TEST(ShellDirRules, AnswersOfMissingFolders) {
  FakeFolders f = CurrentSystem();
  // Removing C:\Users sends the profiles folder, the grandparent of Documents, back to Windows.
  // The user folder C:\Users\Ann still exists and is kept.
  f.dirs.erase("C:\\Users");
  ShellDirRules d(f);
  EXPECT_EQ(d.DocumentsAndSettingsDir(false), "C:\\Windows");
  EXPECT_EQ(d.UserDir(false), "C:\\Users\\Ann");
  // With Documents gone, the shell answer counts as none. Both My Documents and the user folder
  // derived from it fall back to Windows.
  f.dirs.erase("C:\\Users\\Ann\\Documents");
  EXPECT_EQ(d.MyDocumentsDir(false), "C:\\Windows\\My Documents");
  EXPECT_EQ(d.UserDir(false), "C:\\Windows");
  f.dirs.erase("C:\\Users\\Ann\\Desk");
  // The user fallback C:\Windows\Desktop is not listed, so "Desktop" under the all-users folder
  // "C:" is taken instead.
  f.dirs.insert("C:\\Desktop");  // under the all-users folder "C:"
  EXPECT_EQ(d.UserDesktopDir(false), "C:\\Desktop");
}

// The parent is everything before the last backslash. "C:\" gives "C:", "C:" with no backslash
// gives empty, "/" is not a separator, and a share keeps "\\srv\share".
TEST(ShellDirRules, ParentFolder) {
  Check<std::string>({
      {"profile", ShellParentDir("C:\\Documents and Settings\\Ann\\My Documents"),
       "C:\\Documents and Settings\\Ann"},
      {"drive", ShellParentDir("C:\\ProgramData"), "C:"},
      {"root", ShellParentDir("C:\\"), "C:"},
      {"no backslash", ShellParentDir("C:"), ""},
      {"slash is no separator", ShellParentDir("C:\\a/b"), "C:"},
      {"share", ShellParentDir("\\\\srv\\share\\docs"), "\\\\srv\\share"},
  });
}

// FontDir takes the registry value only while that folder exists, otherwise Windows\Fonts.
// StartMenuDir returns its value although C:\Menu is not listed. CommonFilesDir is empty when no
// value is stored. OwnExePath(true) keeps the file name without folder and last extension.
TEST(ShellDirRules, ProgramAndSystemFolders) {
  FakeFolders f;
  f.registry = {
      {"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
       "Folders|Fonts",
       "D:\\Fonts"},
      {"HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
       "Folders|Start Menu",
       "C:\\Menu"},
      {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion|ProgramFilesDir",
       "C:\\Program Files"}};
  ShellDirRules d(f);
  Check<std::string>({
      {"own path", d.OwnExePath(false), "C:\\Setup\\my.setup.exe"},
      {"bare name drops the last extension", d.OwnExePath(true), "my.setup"},
      {"source folder", d.SrcDir(false), "C:\\Setup"},
      {"source folder with", d.SrcDir(true), "C:\\Setup\\"},
      {"windows with", d.WinDir(true), "C:\\Windows\\"},
      {"system", d.WinSysDir(false), "C:\\Windows\\system32"},
      {"temp without", d.TempDir(false), "C:\\Temp"},
      {"fonts value of a missing folder", d.FontDir(), "C:\\Windows\\Fonts"},
      {"program files", d.ProgramFilesDir(), "C:\\Program Files"},
      {"common files missing", d.CommonFilesDir(), ""},
      {"start menu value", d.StartMenuDir(), "C:\\Menu"},
  });
  f.dirs.insert("D:\\Fonts");
  EXPECT_EQ(d.FontDir(), "D:\\Fonts");
  f.program = "C:\\setup.exe";
  // For a program at a drive root the source folder is the bare drive, and the trailing-backslash
  // form is "C:\".
  EXPECT_EQ(d.SrcDir(false), "C:");
  EXPECT_EQ(d.SrcDir(true), "C:\\");
}

// The 16-bit folder is the system folder with its last "32" removed, if that exists. Otherwise it
// is "System" under the Windows folder. If neither exists, it is the system folder unchanged. The
// four steps trace each case in turn.
TEST(ShellDirRules, SixteenBitSystemFolder) {
  FakeFolders f;
  ShellDirRules d(f);
  f.dirs = {"C:\\Windows\\system32", "C:\\Windows\\system", "C:\\Windows\\System"};
  EXPECT_EQ(d.WinSys16Dir(), "C:\\Windows\\system");
  f.system = "C:\\Windows\\sys32x\\system32";  // the last "32" goes
  f.dirs = {"C:\\Windows\\sys32x\\system"};
  EXPECT_EQ(d.WinSys16Dir(), "C:\\Windows\\sys32x\\system");
  f.dirs = {"C:\\Windows\\System"};
  EXPECT_EQ(d.WinSys16Dir(), "C:\\Windows\\System");
  f.dirs.clear();
  EXPECT_EQ(d.WinSys16Dir(), "C:\\Windows\\sys32x\\system32");
}

// The origin is filled once from "/OriginExe=" and kept; without the switch it is this program,
// and an empty cache is asked again.
TEST(ShellDirRules, OriginIsKeptOnceKnown) {
  FakeFolders f;
  // Without the switch, the origin is this program's own path and its folder.
  ShellDirRules none(f);
  EXPECT_EQ(none.OriginExe(), "C:\\Setup\\my.setup.exe");
  EXPECT_EQ(none.OriginDir(), "C:\\Setup");

  f.origin = "D:\\Kits\\setup.exe";
  ShellDirRules d(f);
  EXPECT_EQ(d.OriginDir(), "D:\\Kits");
  // The first answer is cached, so a later change of the switch is ignored.
  f.origin = "E:\\Other\\x.exe";
  EXPECT_EQ(d.OriginExe(), "D:\\Kits\\setup.exe");
  EXPECT_EQ(d.OriginDir(), "D:\\Kits");

  f.origin.clear();
  f.program.clear();
  ShellDirRules unknown(f);
  // With no switch and no program path the origin is empty. An empty cache is not kept, so the
  // switch given afterwards is read.
  EXPECT_EQ(unknown.OriginDir(), "");
  f.origin = "F:\\y.exe";
  EXPECT_EQ(unknown.OriginDir(), "F:");
}

}  // namespace
