// Accounts: user, computer and domain names.
#include "util/win/Accounts.h"

#include <windows.h>

#include <vector>

#include "util/SysInfoRules.h"
#include "util/Text.h"

std::string LoggedUserName() {
  char name[256] = {};
  DWORD size = sizeof(name);
  // Empty when the call fails; the zeroed buffer leaves code-0 bytes after the name.
  if (!GetUserNameA(name, &size)) return std::string();
  return Trim(BufferText(name, sizeof(name)));
}

std::string ComputerName() {
  char name[256] = {};
  DWORD size = sizeof(name);
  if (!GetComputerNameA(name, &size)) return std::string();
  return Trim(BufferText(name, sizeof(name)));
}

std::string AccountDomain(const std::string& accountName) {
  try {
    DWORD sidSize = 0, domainSize = 0;
    SID_NAME_USE use = SidTypeUnknown;
    // The first call only learns the sizes.
    LookupAccountNameA(nullptr, accountName.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
    // A name the system cannot look up leaves sidSize at 0; sizes above these caps are refused
    // before any allocation.
    if (sidSize == 0 || sidSize > 4096 || domainSize > 32768) return std::string();
    std::vector<BYTE> sid(sidSize);
    // One spare byte beyond the reported size, zero-filled by the vector.
    std::vector<char> domain(domainSize + 1);
    DWORD domainLength = static_cast<DWORD>(domain.size());
    if (!LookupAccountNameA(nullptr, accountName.c_str(), sid.data(), &sidSize, domain.data(),
                            &domainLength, &use))
      return std::string();
    return BufferText(domain.data(), domain.size());
  } catch (...) {
    return std::string();
  }
}

std::string CurrentDomainName() {
  // Empty when the domain lookup for that name fails.
  return AccountDomain(LoggedUserName());
}
