// Platform: the platform and the registration values.
#include "util/win/Platform.h"

#include <windows.h>

#include "util/SysInfoRules.h"
#include "util/Text.h"
#include "util/win/Accounts.h"
#include "util/win/Registry.h"

// GetVersionExA fills the record only when its size field is set first; false when the call fails
// or the platform id is anything but NT.
bool IsWindowsNT() {
  OSVERSIONINFOA info{};
  static_assert(sizeof(info) == 148, "the version record is passed with its 148-byte size");
  info.dwOSVersionInfoSize = sizeof(info);
  return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// Asks the system version again on every call, and lets CurrentVersionKeyFor pick the registry key
// for that platform.
std::string CurrentVersionKey() {
  return CurrentVersionKeyFor(IsWindowsNT());
}

// The owner and organization are both read from that key in the default registry view.
std::string RegisteredOwner() {
  return Trim(
      ReadRegString(CurrentVersionKey(), "RegisteredOwner", LoggedUserName(), DefaultRegView));
}

std::string RegisteredOrganization() {
  return Trim(ReadRegString(CurrentVersionKey(), "RegisteredOrganization", "", DefaultRegView));
}
