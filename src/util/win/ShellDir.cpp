// ShellDir: the system's raw folder answers behind the getters.
#include "util/win/ShellDir.h"

#include <windows.h>

#include "util/ProcessFacts.h"
#include "util/SysInfoRules.h"
#include "util/win/Files.h"
#include "util/win/Platform.h"
#include "util/win/ProcessSwitches.h"
#include "util/win/Registry.h"
#include "util/win/SystemLibrary.h"

namespace {

// The shell functions write at most a path; the buffer has room to spare.
constexpr std::size_t kShellBuffer = 1025;
// The classic limit of the folder queries, with the terminator.
constexpr UINT kFolderBuffer = MAX_PATH + 1;

using SHGetSpecialFolderPathAFn = BOOL(WINAPI*)(HWND, LPSTR, int, BOOL);
using SHGetFolderPathAFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

// Asks SHGetFolderPathA for the folder's current path rather than its default one.
constexpr DWORD kCurrentPath = 0;  // SHGFP_TYPE_CURRENT

// The query returns the length without the terminator, or the needed size when the buffer is too
// small: a 300-character path gives 301, which is at least 261, so the answer is empty, as it is
// for 0 on failure.
std::string FolderAnswer(UINT (WINAPI* query)(LPSTR, UINT)) {
  char folder[kFolderBuffer] = {};
  const UINT n = query(folder, kFolderBuffer);
  if (n == 0 || n >= kFolderBuffer) return std::string();
  return std::string(folder, n);
}

// Each override forwards to the system query of the same name; the Windows and system folders go
// through FolderAnswer, the registry text defaults to empty, and the origin switch is read from
// the own command line.
class SystemFolders : public FolderSystem {
 public:
  std::string SpecialFolderPath(int id) override { return ::SpecialFolderPath(id); }
  std::string FolderPath(int id) override { return ::FolderPath(id); }
  bool DirectoryExists(const std::string& folder) override { return ::DirectoryExists(folder); }
  std::string WindowsFolder() override { return FolderAnswer(GetWindowsDirectoryA); }
  std::string SystemFolder() override { return FolderAnswer(GetSystemDirectoryA); }
  std::string TempFolder() override { return SystemTempFolder(); }
  std::string ProgramPath() override { return ProgramFullPath(); }
  std::string RegisteredOwner() override { return ::RegisteredOwner(); }
  std::string RegistryText(const std::string& keyPath, const std::string& valueName) override {
    return ReadRegString(keyPath, valueName, std::string(), DefaultRegView);
  }
  std::string OriginSwitch() override { return GetSwitch("/OriginExe=", std::string()); }
};

}  // namespace

// The function is looked up again on each call, with no owner window; a missing library or export
// gives empty before the buffer is touched.
std::string SpecialFolderPath(int id) {
  const auto query = ProcAs<SHGetSpecialFolderPathAFn>(
      GetProcFromLibrary("shell32.dll", "SHGetSpecialFolderPathA"));
  if (!query) return std::string();
  char path[kShellBuffer] = {};
  if (!query(nullptr, path, id, FALSE)) return std::string();
  return BufferText(path, sizeof(path));
}

// Same pattern as SpecialFolderPath, but SHGetFolderPathA reports failure as an HRESULT, so FAILED
// decides rather than a boolean.
std::string FolderPath(int id) {
  const auto query =
      ProcAs<SHGetFolderPathAFn>(GetProcFromLibrary("SHFolder.dll", "SHGetFolderPathA"));
  if (!query) return std::string();
  char path[kShellBuffer] = {};
  if (FAILED(query(nullptr, id, nullptr, kCurrentPath, path))) return std::string();
  return BufferText(path, sizeof(path));
}

// Both objects are built on the first call only; system is declared first, so it is constructed
// before rules and destroyed after it.
ShellDirRules& ShellDir() {
  static SystemFolders system;
  static ShellDirRules rules(system);
  return rules;
}
