// SystemMacros: this system's answers for the macro values.
#include "util/win/SystemMacros.h"

#include <windows.h>

#include "util/Dates.h"
#include "util/win/Accounts.h"
#include "util/win/Platform.h"
#include "util/win/ShellDir.h"

namespace {

// GetFullPathNameA into a buffer that grows to the size it asks for, up to the longest path.
std::string SystemFullPath(const std::string& path) {
  // An empty path, or one longer than the macro bound, resolves to an empty string without asking
  // the system.
  if (path.empty() || path.size() > kMaxMacroText) return std::string();
  std::string buf(MAX_PATH + 1, '\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    // GetFullPathNameA returns the length without the terminator when the buffer was big enough,
    // and otherwise the size it needs with the terminator. So an n below the buffer size means the
    // result is complete.
    const DWORD n =
        GetFullPathNameA(path.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    if (n == 0) return std::string();
    if (n < buf.size()) return buf.substr(0, n);
    // A needed size past the bound plus its terminator gives up. Otherwise the buffer takes
    // exactly that size and the call repeats. For example, a 300-character result first reports
    // 301, then fits the 301-byte buffer and returns 300. Three attempts cap the retries if the
    // needed size changes between calls.
    if (n > kMaxMacroText + 1) return std::string();
    buf.assign(n, '\0');
  }
  return std::string();
}

class SystemMacroValues : public MacroSystem {
 public:
  // Each call asks the system for the names afresh; nothing is cached in this object.
  MacroNames Names() override {
    return MacroNames{LoggedUserName(), RegisteredOwner(), RegisteredOrganization(),
                      ComputerName(), CurrentDomainName()};
  }

  MacroFolders Folders() override {
    ShellDirRules& d = ShellDir();
    MacroFolders f;
    f.winDir = d.WinDir(false);
    f.winSysDir = d.WinSysDir(false);
    f.winSys16Dir = d.WinSys16Dir();
    f.startMenuDir = d.StartMenuDir();
    f.programFilesDir = d.ProgramFilesDir();
    f.commonFilesDir = d.CommonFilesDir();
    f.fontDir = d.FontDir();
    f.srcDir = d.SrcDir(false);
    f.originDir = d.OriginDir();
    f.tempDir = d.TempDir(false);
    f.userDir = d.UserDir(false);
    f.userAppDataDir = d.UserAppDataDir(false);
    f.userLocalAppDataDir = d.UserLocalAppDataDir(false);
    f.myDocumentsDir = d.MyDocumentsDir(false);
    f.userStartMenuDir = d.UserStartMenuDir(false);
    f.userStartProgramMenuDir = d.UserStartProgramMenuDir(false);
    f.userDesktopDir = d.UserDesktopDir(false);
    f.documentsAndSettingsDir = d.DocumentsAndSettingsDir(false);
    f.allUsersDir = d.AllUsersDir(false);
    f.allUsersAppDataDir = d.AllUsersAppDataDir(false);
    f.allUsersDocumentsDir = d.AllUsersDocumentsDir(false);
    f.allUsersStartMenuDir = d.AllUsersStartMenuDir(false);
    f.allUsersStartProgramMenuDir = d.AllUsersStartProgramMenuDir(false);
    f.allUsersDesktopDir = d.AllUsersDesktopDir(false);
    return f;
  }

  double Now() override { return NowDateTime(); }
  SysFacts::DateLocale DateLocale() override { return SysFacts::UserDateLocale(); }
  std::string FullPath(const std::string& path) override { return SystemFullPath(path); }
};

}  // namespace

// One instance, built on the first call, serves every caller.
MacroSystem& SystemMacros() {
  static SystemMacroValues values;
  return values;
}

std::string ExpandPathMacros(const std::string& text) {
  return ExpandMacros(text, "\\", true, true, SystemMacros());
}
