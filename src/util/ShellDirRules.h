// ShellDirRules: every special-folder getter with its fallbacks, over the system's raw answers
// (FolderSystem), so that the fallback rules are tested natively and the Windows side only asks.
#pragma once

#include <string>

// Shell folder identifiers the getters ask for (the create flag 0x8000 makes the system create a
// missing folder).
namespace csidl {
inline constexpr int kPrograms = 2;
inline constexpr int kStartMenu = 11;
inline constexpr int kDesktopDirectory = 16;
inline constexpr int kCommonStartMenu = 22;
inline constexpr int kCommonPrograms = 23;
inline constexpr int kCommonDesktopDirectory = 25;
inline constexpr int kCreate = 0x8000;
inline constexpr int kPersonal = 5 | kCreate;          // 32773
inline constexpr int kAppData = 26 | kCreate;          // 32794
inline constexpr int kLocalAppData = 28 | kCreate;     // 32796
inline constexpr int kCommonAppData = 35 | kCreate;    // 32803
inline constexpr int kCommonDocuments = 46 | kCreate;  // 32814
}  // namespace csidl

// The system's raw answers; every text is empty when the system cannot say.
class FolderSystem {
 public:
  virtual ~FolderSystem() = default;
  // The answers of the two shell functions for an identifier.
  virtual std::string SpecialFolderPath(int id) = 0;
  virtual std::string FolderPath(int id) = 0;
  virtual bool DirectoryExists(const std::string& folder) = 0;
  virtual std::string WindowsFolder() = 0;
  virtual std::string SystemFolder() = 0;
  virtual std::string TempFolder() = 0;
  virtual std::string ProgramPath() = 0;
  virtual std::string RegisteredOwner() = 0;
  // A registry value as text, empty when missing.
  virtual std::string RegistryText(const std::string& keyPath, const std::string& valueName) = 0;
  // The value of the "/OriginExe=" switch of the program's command line.
  virtual std::string OriginSwitch() = 0;
};

// The folder part up to the last "\" without that "\" ("C:\ProgramData" gives "C:"); empty when
// the path has no "\".
std::string ShellParentDir(const std::string& path);

// The getters. withBackslash chooses the form of the result's end (SetTrailingBackslash); the
// getters without it give their value as found. Only the two origin values are kept between
// calls; everything else is asked afresh.
class ShellDirRules {
 public:
  explicit ShellDirRules(FolderSystem& system) : sys_(system) {}

  // ---- Shell folders
  std::string ProfilesFallback(bool withBackslash);
  std::string DocumentsAndSettingsDir(bool withBackslash);
  std::string UserDir(bool withBackslash);
  std::string AllUsersDir(bool withBackslash);
  std::string UserAppDataDir(bool withBackslash);
  std::string UserLocalAppDataDir(bool withBackslash);
  std::string AllUsersAppDataDir(bool withBackslash);
  std::string MyDocumentsDir(bool withBackslash);
  std::string AllUsersDocumentsDir(bool withBackslash);
  std::string UserStartMenuDir(bool withBackslash);
  std::string UserStartProgramMenuDir(bool withBackslash);
  std::string UserDesktopDir(bool withBackslash);
  std::string AllUsersStartMenuDir(bool withBackslash);
  std::string AllUsersStartProgramMenuDir(bool withBackslash);
  std::string AllUsersDesktopDir(bool withBackslash);

  // ---- Program and system folders
  // With bareName only the file name without folder and last extension.
  std::string OwnExePath(bool bareName);
  std::string SrcDir(bool withBackslash);
  std::string WinDir(bool withBackslash);
  std::string WinSysDir(bool withBackslash);
  std::string TempDir(bool withBackslash);
  std::string WinSys16Dir();
  std::string FontDir();
  std::string ProgramFilesDir();
  std::string CommonFilesDir();
  std::string StartMenuDir();
  std::string OriginExe();
  std::string OriginDir();

 private:
  bool Existing(const std::string& folder);
  // The parent of a folder that exists; any other value unchanged.
  std::string ParentIfExisting(const std::string& folder);
  // A shell folder: the answer when it is an existing folder, else first under the user's
  // folder, and when that is missing too the same under the all-users folder.
  std::string UserOrAllUsers(const std::string& answer, const std::string& below);

  FolderSystem& sys_;
  std::string originExe_;
  std::string originDir_;
};
