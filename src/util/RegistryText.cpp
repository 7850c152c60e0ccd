// RegistryText: root names, path split and value-to-text rules of the registry reader.
#include "util/RegistryText.h"

#include <array>

#include "util/Text.h"

namespace {

struct RootName {
  const char* full;
  const char* abbreviation;
  RegRoot root;
};

// Searched in this order, and each name is compared against both its full form and its
// abbreviation through SameText.
constexpr std::array<RootName, 6> kRootNames{{
    {"HKEY_CLASSES_ROOT", "HKCR", RegRoot::ClassesRoot},
    {"HKEY_CURRENT_USER", "HKCU", RegRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", "HKLM", RegRoot::LocalMachine},
    {"HKEY_USERS", "HKU", RegRoot::Users},
    {"HKEY_CURRENT_CONFIG", "HKCC", RegRoot::CurrentConfig},
    {"HKEY_DYN_DATA", "HKDD", RegRoot::DynData},
}};

std::string DwordText(const std::string& data) {
  std::uint32_t v = 0;
  // Reads the bytes from index 3 down to 0, so data[0] is the lowest byte: the bytes 01 00 00 00
  // give "1". RegValueText calls this only with exactly four bytes.
  for (std::size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(data[i]);
  return std::to_string(v);
}

std::string MultiStringText(const std::string& data) {
  std::size_t end = data.size();
  while (end > 0 && data[end - 1] == '\0') --end;
  std::string text;
  text.reserve(end);
  for (std::size_t i = 0; i < end; ++i) {
    if (data[i] == '\0')
      text += "<0>";
    else
      text += data[i];
  }
  return text;
}

}  // namespace

RegRoot RegRootFromName(const std::string& name) {
  for (const RootName& r : kRootNames)
    if (SameText(name, r.full) || SameText(name, r.abbreviation)) return r.root;
  // An unknown root name falls back to the current user, the same root a path without "HK" gets.
  return RegRoot::CurrentUser;
}

RegPathParts SplitRegPath(const std::string& path) {
  const std::string p = Trim(path);
  // A path that does not start with "HK" is taken whole as a subkey of the current user, and a
  // bare root such as "HKLM" gives an empty subkey.
  if (!StartsWith("HK", p, true)) return {RegRoot::CurrentUser, p};
  const std::size_t slash = p.find('\\');
  if (slash == std::string::npos) return {RegRootFromName(p), std::string()};
  return {RegRootFromName(p.substr(0, slash)), p.substr(slash + 1)};
}

std::string RegValueText(std::uint32_t type, const std::string& data) {
  if (type == kRegTypeDword && data.size() == 4) return DwordText(data);
  if (type == kRegTypeMultiString && data.size() > 2) return MultiStringText(data);
  // Every other case, including a DWORD of any size but four bytes and a multi-string of two bytes
  // or fewer, gives the text up to the first zero byte, or all of it when there is none.
  return data.substr(0, data.find('\0'));
}
