// ShellDirRules: the special-folder getters and their fallbacks.
#include "util/ShellDirRules.h"

#include "util/PathText.h"
#include "util/Text.h"

namespace {

const char* const kShellFoldersKey =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const kStartMenuKey =
    "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const kCurrentVersionKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

}  // namespace

// The "\" is kept in the substring so that SetTrailingBackslash removes exactly one. For example,
// "C:\ProgramData" gives "C:\" and then "C:", while a path that already ends in "\", such as
// "C:\a\", gives "C:\a" and not its parent.
std::string ShellParentDir(const std::string& path) {
  const std::size_t cut = path.rfind('\\');
  if (cut == std::string::npos) return std::string();
  return SetTrailingBackslash(path.substr(0, cut + 1), false);
}

bool ShellDirRules::Existing(const std::string& folder) {
  // An empty text is rejected before the system is asked, so an empty answer always counts as a
  // missing folder.
  return !folder.empty() && sys_.DirectoryExists(folder);
}

std::string ShellDirRules::ParentIfExisting(const std::string& folder) {
  // A missing folder comes back unchanged, so the caller's own Existing check then chooses the
  // fallback.
  return Existing(folder) ? ShellParentDir(folder) : folder;
}

std::string ShellDirRules::UserOrAllUsers(const std::string& answer, const std::string& below) {
  if (Existing(answer)) return answer;
  // UserDir(true) ends in "\", so below is joined as a child: "C:\Users\me\" + "Start Menu".
  const std::string user = UserDir(true) + below;
  if (Existing(user)) return user;
  return AllUsersDir(true) + below;
}

// ---- Shell folders

std::string ShellDirRules::ProfilesFallback(bool withBackslash) {
  // Used when a profile folder cannot be found. When the profile under the owner's name is
  // missing, the Windows folder itself is used instead.
  std::string dir = WinDir(true) + "Profiles\\" + sys_.RegisteredOwner();
  if (!Existing(dir)) dir = WinDir(false);
  return SetTrailingBackslash(dir, withBackslash);
}

// The personal documents' folder lies in the user's folder, which lies in the folder of all
// profiles.
std::string ShellDirRules::DocumentsAndSettingsDir(bool withBackslash) {
  std::string dir = sys_.FolderPath(csidl::kPersonal);
  // Climbs two levels from the personal documents. For example, "C:\Users\me\Documents" gives
  // "C:\Users\me", and then "C:\Users" when that exists. When the documents folder is missing, the
  // profiles fallback is used.
  if (Existing(dir)) dir = ParentIfExisting(ShellParentDir(dir));
  if (!Existing(dir)) dir = ProfilesFallback(false);
  return SetTrailingBackslash(dir, withBackslash);
}

std::string ShellDirRules::UserDir(bool withBackslash) {
  // One level up from the personal documents.
  std::string dir = ParentIfExisting(sys_.FolderPath(csidl::kPersonal));
  if (!Existing(dir)) dir = ProfilesFallback(false);
  return SetTrailingBackslash(dir, withBackslash);
}

std::string ShellDirRules::AllUsersDir(bool withBackslash) {
  // One level up from the common application data, falling back to the Windows folder.
  std::string dir = ParentIfExisting(sys_.FolderPath(csidl::kCommonAppData));
  if (!Existing(dir)) dir = WinDir(false);
  return SetTrailingBackslash(dir, withBackslash);
}

std::string ShellDirRules::UserAppDataDir(bool withBackslash) {
  std::string dir = sys_.FolderPath(csidl::kAppData);
  // The user's roaming and local application data both fall back to the same "Application Data"
  // folder under the profiles fallback.
  if (!Existing(dir)) dir = ProfilesFallback(true) + "Application Data";
  return SetTrailingBackslash(dir, withBackslash);
}

std::string ShellDirRules::UserLocalAppDataDir(bool withBackslash) {
  std::string dir = sys_.FolderPath(csidl::kLocalAppData);
  if (!Existing(dir)) dir = ProfilesFallback(true) + "Application Data";
  return SetTrailingBackslash(dir, withBackslash);
}

std::string ShellDirRules::AllUsersAppDataDir(bool withBackslash) {
  std::string dir = sys_.FolderPath(csidl::kCommonAppData);
  if (!Existing(dir)) dir = WinDir(true) + "Application Data";
  return SetTrailingBackslash(dir, withBackslash);
}

std::string ShellDirRules::MyDocumentsDir(bool withBackslash) {
  std::string dir = sys_.FolderPath(csidl::kPersonal);
  if (!Existing(dir)) dir = ProfilesFallback(true) + "My Documents";
  return SetTrailingBackslash(dir, withBackslash);
}

std::string ShellDirRules::AllUsersDocumentsDir(bool withBackslash) {
  std::string dir = sys_.FolderPath(csidl::kCommonDocuments);
  if (!Existing(dir)) dir = WinDir(true) + "Documents";
  return SetTrailingBackslash(dir, withBackslash);
}

std::string ShellDirRules::UserStartMenuDir(bool withBackslash) {
  // The answer of the system is tried first, then the user's folder, then the all-users folder.
  return SetTrailingBackslash(
      UserOrAllUsers(sys_.SpecialFolderPath(csidl::kStartMenu), "Start Menu"), withBackslash);
}

std::string ShellDirRules::UserStartProgramMenuDir(bool withBackslash) {
  return SetTrailingBackslash(
      UserOrAllUsers(sys_.SpecialFolderPath(csidl::kPrograms), "Start Menu\\Programs"),
      withBackslash);
}

std::string ShellDirRules::UserDesktopDir(bool withBackslash) {
  return SetTrailingBackslash(
      UserOrAllUsers(sys_.SpecialFolderPath(csidl::kDesktopDirectory), "Desktop"), withBackslash);
}

std::string ShellDirRules::AllUsersStartMenuDir(bool withBackslash) {
  std::string dir = sys_.SpecialFolderPath(csidl::kCommonStartMenu);
  // The all-users getters go straight to the all-users folder and never try the user's folder.
  if (!Existing(dir)) dir = AllUsersDir(true) + "Start Menu";
  return SetTrailingBackslash(dir, withBackslash);
}

std::string ShellDirRules::AllUsersStartProgramMenuDir(bool withBackslash) {
  std::string dir = sys_.SpecialFolderPath(csidl::kCommonPrograms);
  if (!Existing(dir)) dir = AllUsersDir(true) + "Start Menu\\Programs";
  return SetTrailingBackslash(dir, withBackslash);
}

std::string ShellDirRules::AllUsersDesktopDir(bool withBackslash) {
  std::string dir = sys_.SpecialFolderPath(csidl::kCommonDesktopDirectory);
  if (!Existing(dir)) dir = AllUsersDir(true) + "Desktop";
  return SetTrailingBackslash(dir, withBackslash);
}

// ---- Program and system folders

std::string ShellDirRules::OwnExePath(bool bareName) {
  const std::string path = sys_.ProgramPath();
  // Only the last extension is removed: "C:\x\agent.exe" gives "agent".
  return bareName ? FileNameNoExt(path, false) : path;
}

std::string ShellDirRules::SrcDir(bool withBackslash) {
  // A program path without a separator gives an empty folder part, which becomes "\" when
  // withBackslash is set.
  return SetTrailingBackslash(FolderPart(OwnExePath(false)), withBackslash);
}

std::string ShellDirRules::WinDir(bool withBackslash) {
  return SetTrailingBackslash(sys_.WindowsFolder(), withBackslash);
}

std::string ShellDirRules::WinSysDir(bool withBackslash) {
  return SetTrailingBackslash(sys_.SystemFolder(), withBackslash);
}

std::string ShellDirRules::TempDir(bool withBackslash) {
  return SetTrailingBackslash(sys_.TempFolder(), withBackslash);
}

// The 16-bit system folder of older systems sits beside "system32" as "system".
std::string ShellDirRules::WinSys16Dir() {
  const std::string sys32 = WinSysDir(false);
  std::string dir = sys32;
  // The last "32" is erased, so "C:\Windows\System32" gives "C:\Windows\System". When that is
  // missing, "System" under the Windows folder is tried, and finally the system folder itself is
  // returned.
  const std::size_t cut = dir.rfind("32");
  if (cut != std::string::npos) dir.erase(cut, 2);
  if (Existing(dir)) return dir;
  dir = WinDir(true) + "System";
  if (Existing(dir)) return dir;
  return sys32;
}

std::string ShellDirRules::FontDir() {
  const std::string dir = sys_.RegistryText(kShellFoldersKey, "Fonts");
  // The registry value is used only when it names an existing folder.
  return Existing(dir) ? dir : WinDir(true) + "Fonts";
}

std::string ShellDirRules::ProgramFilesDir() {
  // No fallback here: the result is empty when the registry value is missing.
  return sys_.RegistryText(kCurrentVersionKey, "ProgramFilesDir");
}

std::string ShellDirRules::CommonFilesDir() {
  return sys_.RegistryText(kCurrentVersionKey, "CommonFilesDir");
}

std::string ShellDirRules::StartMenuDir() {
  return sys_.RegistryText(kStartMenuKey, "Start Menu");
}

// The program that started this one names itself with "/OriginExe=": the engine and the
// spanned copy run from a temporary folder, but their origin is where the user started.
std::string ShellDirRules::OriginExe() {
  // Only a non-empty switch value is cached. While the switch is absent, the system is asked again
  // on every call and the program's own path is returned.
  if (originExe_.empty()) originExe_ = sys_.OriginSwitch();
  return originExe_.empty() ? OwnExePath(false) : originExe_;
}

std::string ShellDirRules::OriginDir() {
  // "C:\Dl\setup.exe" gives "C:\Dl". Once found, the value is cached; while it is empty, the
  // source folder is returned instead.
  if (originDir_.empty()) originDir_ = SetTrailingBackslash(FolderPart(OriginExe()), false);
  return originDir_.empty() ? SrcDir(false) : originDir_;
}
