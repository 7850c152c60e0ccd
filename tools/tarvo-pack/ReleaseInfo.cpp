// ReleaseInfo: the INFO file of a release (see ReleaseInfo.h).
#include "tarvo-pack/ReleaseInfo.h"

#include <cstdlib>

#include "tarvo-pack/Project.h"
#include "util/Text.h"

namespace tarvopack {

namespace {

namespace info = agent::info;

// What a [Release] value must be, and how it is written.
enum class Rule {
  kFromInstaller,  // never given by hand
  kLocation,       // an http(s) address or a folder
  kSwitch,         // written "0" or "1"
  kMethod,         // one of the agent's shut-down methods, exactly
  // Any value that CheckIniValue accepts, written unchanged.
  kText,
  kVersion,      // 1..2147483647
  kVersionList,  // versions separated by "," without blanks
};

// Pairs a key of the agent with the rule its [Release] value must follow.
struct ReleaseKey {
  const agent::SettingKey* key;
  Rule rule;
};

// The index in this table is the index into ReleaseChoices::values. It is also the order of the
// lines in the INFO file.
const ReleaseKey kReleaseKeys[] = {
    {&info::kDownloadURL_UPDATE, Rule::kLocation},
    {&info::kNameOfUpdateFile, Rule::kFromInstaller},
    {&info::kSizeOfUpdateFile, Rule::kFromInstaller},
    {&info::kRequestConfirmationBeforeDownload, Rule::kSwitch},
    {&info::kRequestConfirmationBeforeDownloadForce, Rule::kSwitch},
    {&info::kRequestConfirmationBeforeInstall, Rule::kSwitch},
    {&info::kRequestConfirmationBeforeInstallForce, Rule::kSwitch},
    {&info::kBackgroundUpdate, Rule::kSwitch},
    {&info::kShutDownMethod, Rule::kMethod},
    {&info::kRestartProcess, Rule::kSwitch},
    {&info::kInformFinish, Rule::kSwitch},
    {&info::kRunningProcess, Rule::kText},
    {&info::kProgramName, Rule::kText},
    {&info::kVersionNew, Rule::kVersion},
    {&info::kStamp, Rule::kVersion},
    {&info::kValidVersions, Rule::kVersionList},
    {&info::kRemoveStartUpShortcut, Rule::kSwitch},
    {&info::kRemoveCheckForNewUpdateShortcut, Rule::kSwitch},
};
constexpr size_t kKeyCount = sizeof kReleaseKeys / sizeof kReleaseKeys[0];

// The agent reads at most this many characters of a value.
constexpr size_t kMaxValue = 10240;
// The largest value of an int32_t.
constexpr int64_t kMaxVersion = 2147483647;

// Matches by address, not by name. A key missing from the table gives kKeyCount. The
// values[IndexOf(...)] uses in BuildInfoFile rely on those keys being in the table.
size_t IndexOf(const agent::SettingKey& key) {
  for (size_t i = 0; i < kKeyCount; ++i)
    if (kReleaseKeys[i].key == &key) return i;
  return kKeyCount;
}

// Leaves out the kFromInstaller keys, since they may never be given.
std::string KnownKeys() {
  std::string list;
  for (const ReleaseKey& k : kReleaseKeys)
    if (k.rule != Rule::kFromInstaller)
      list += (list.empty() ? "" : ", ") + std::string(k.key->key);
  return list;
}

bool IsWebAddress(const std::string& location) {
  return StartsWith("http://", location, true) || StartsWith("https://", location, true);
}

// Empty when the system's INI reader gives value back unchanged: it drops the blanks around a
// value and a pair of quotes around it, and a line ends a value.
std::string CheckIniValue(const std::string& value) {
  // An empty value passes.
  if (value.empty()) return "";
  if (value.size() > kMaxValue)
    return "longer than the " + std::to_string(kMaxValue) + " characters the agent reads";
  for (const char c : value)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return "holds a control character";
  if (value.front() == ' ' || value.back() == ' ')
    return "begins or ends with a blank, which the agent's INI reader drops";
  // Only a matching pair of quotes fails. For example, "'abc'" fails, while "\"abc" passes because
  // its ends differ.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return "is wrapped in quotes, which the agent's INI reader drops";
  return "";
}

// An http(s) address names a server; a folder is taken as it is.
std::string CheckLocation(const std::string& location) {
  if (StartsWith("http:", location, true) || StartsWith("https:", location, true)) {
    const size_t slashes = location.find("://");
    if (slashes == std::string::npos || slashes + 3 == location.size()) return "names no server";
  }
  return CheckIniValue(location);
}

// Plain decimal digits from 1 to 2147483647; written gets the number without leading zeros.
bool ParseVersion(const std::string& text, std::string& written) {
  // At most ten digits, so the value cannot overflow int64_t before the range check. "0" fails,
  // and "007" is written as "7".
  if (text.empty() || text.size() > 10) return false;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMaxVersion) return false;
  written = std::to_string(value);
  return true;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The items of a "," list; none for an empty text.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  size_t at = 0;
  // Empty items are kept. "1,,2" gives "1", "", "2", and a trailing comma gives an empty last
  // item, which ParseVersion then rejects.
  for (size_t comma; (comma = text.find(',', at)) != std::string::npos; at = comma + 1)
    items.push_back(text.substr(at, comma - at));
  items.push_back(text.substr(at));
  return items;
}

// The agent matches ",<installed version>," inside "," + list + ",", so blanks must go.
bool ParseVersionList(const std::string& text, std::string& written, std::string& why) {
  // For example, " 3, 05 ,7" is written as "3,5,7". An empty text gives an empty written value and
  // true.
  written.clear();
  for (const std::string& raw : SplitCommas(text)) {
    const std::string item = TrimBlanks(raw);
    std::string version;
    if (!ParseVersion(item, version)) {
      why = "\"" + item + "\" is not a version from 1 to " + std::to_string(kMaxVersion) +
            " (list versions separated by \",\")";
      return false;
    }
    written += (written.empty() ? "" : ",") + version;
  }
  return true;
}

std::string MethodList() {
  std::string list;
  for (const char* m : info::kShutDownMethods)
    list += (list.empty() ? "\"" : ", \"") + std::string(m) + "\"";
  return list;
}

// The value as the agent is to read it, or the reason it cannot be written.
bool ValueFor(const ReleaseKey& k, const std::string& value, std::string& written,
              std::string& why) {
  switch (k.rule) {
    case Rule::kFromInstaller:
      // Both kFromInstaller keys are refused whatever their value, even an empty one.
      why = k.key == &info::kNameOfUpdateFile
                ? "is taken from the installer's file name; remove it"
                : "is measured from the installer itself; remove it (never count bytes by hand)";
      return false;
    case Rule::kSwitch: {
      bool on = false;
      if (!ParseSwitch(value, on)) {
        why = "\"" + value + "\" is not 0 or 1";
        return false;
      }
      written = on ? "1" : "0";
      return true;
    }
    // Compared byte for byte, so "Kill" and "kill" differ.
    case Rule::kMethod:
      for (const char* m : info::kShutDownMethods) {
        if (value == m) {
          written = value;
          return true;
        }
      }
      why = "\"" + value + "\" is none of the agent's methods " + MethodList() +
            " (compared exactly, letter case included)";
      return false;
    case Rule::kVersion:
      if (ParseVersion(value, written)) return true;
      why = "\"" + value + "\" is not a whole number from 1 to " + std::to_string(kMaxVersion);
      return false;
    case Rule::kVersionList:
      return ParseVersionList(value, written, why);
    // The location is written unchanged. why is empty when it is acceptable.
    case Rule::kLocation:
      why = CheckLocation(value);
      written = value;
      return why.empty();
    case Rule::kText:
      why = CheckIniValue(value);
      written = value;
      return why.empty();
  }
  // Reached only for a rule value outside the enum.
  return false;
}

std::string Where(const IniEntry& e) {
  const std::string at = e.line > 0 ? "line " + std::to_string(e.line) + ", " : "";
  return at + "[" + kSecRelease + "] " + e.key;
}

}  // namespace

// Returns the shared empty optional when values was never filled or the key is not in the table,
// so callers can always test the result.
const std::optional<std::string>& ReleaseChoices::Given(const agent::SettingKey& key) const {
  static const std::optional<std::string> none;
  const size_t i = IndexOf(key);
  return i < values.size() ? values[i] : none;
}

bool ReadReleaseSection(const IniFile& ini, ReleaseChoices& choices, std::string& error) {
  // values always gets one slot per table key, even when [Release] is missing.
  choices.values.assign(kKeyCount, std::nullopt);
  const IniSection* section = ini.Find(kSecRelease);
  if (section == nullptr) return true;
  std::vector<bool> seen(kKeyCount, false);
  for (const IniEntry& e : section->entries) {
    size_t i = 0;
    while (i < kKeyCount && !SameName(kReleaseKeys[i].key->key, e.key)) ++i;
    if (i == kKeyCount) {
      error = Where(e) + ": unknown key (known here: " + KnownKeys() + ")";
      return false;
    }
    // A repeated key fails even if its first value was empty.
    if (seen[i]) {
      error = Where(e) + ": given twice (the agent would read only the first)";
      return false;
    }
    seen[i] = true;
    // An empty value leaves the slot empty, so the agent's default applies later. An empty
    // kFromInstaller key still reaches ValueFor and fails.
    if (e.value.empty() && kReleaseKeys[i].rule != Rule::kFromInstaller) continue;
    std::string written, why;
    if (!ValueFor(kReleaseKeys[i], e.value, written, why)) {
      error = Where(e) + ": " + why;
      return false;
    }
    choices.values[i] = written;
  }
  return true;
}

std::string LocationOf(const std::string& location, const std::string& name) {
  return location + (IsWebAddress(location) ? "/" : "\\") + name;
}

// VersionNew is required. The location comes from DownloadURL_UPDATE or else from defaultLocation.
// Every other key takes its given value or the agent's default. Warnings are collected in
// file.warnings without failing the build.
bool BuildInfoFile(const ReleaseChoices& choices, const ReleaseInstaller& installer,
                   const std::string& defaultLocation, InfoFile& file, std::string& error) {
  file = InfoFile{};
  std::vector<std::string>& warnings = file.warnings;
  const auto& version = choices.Given(info::kVersionNew);
  if (!version) {
    error = std::string("[") + kSecRelease +
            "] VersionNew: the release needs its version (a whole number above the installed "
            "one), e.g. --set Release.VersionNew=2";
    return false;
  }
  std::string location = choices.Given(info::kDownloadURL_UPDATE).value_or(defaultLocation);
  if (location.empty()) {
    error = std::string("[") + kSecRelease +
            "] DownloadURL_UPDATE: no location for the installer (and no update server to take "
            "it from)";
    return false;
  }
  if (const std::string why = CheckLocation(location); !why.empty()) {
    error = "DownloadURL_UPDATE \"" + location + "\" " + why;
    return false;
  }
  if (const std::string why = CheckIniValue(installer.name); !why.empty()) {
    error = "the installer's name \"" + installer.name + "\" " + why;
    return false;
  }
  std::vector<std::string> values(kKeyCount);
  for (size_t i = 0; i < kKeyCount; ++i) {
    const agent::SettingKey& key = *kReleaseKeys[i].key;
    // The size check covers a ReleaseChoices that ReadReleaseSection never filled.
    values[i] = choices.values.size() > i && choices.values[i] ? *choices.values[i] : key.def;
  }
  values[IndexOf(info::kDownloadURL_UPDATE)] = location;
  values[IndexOf(info::kNameOfUpdateFile)] = installer.name;
  values[IndexOf(info::kSizeOfUpdateFile)] = std::to_string(installer.size);
  // Stamp defaults to VersionNew. For example, VersionNew=2 with no Stamp gives Stamp=2.
  values[IndexOf(info::kStamp)] = choices.Given(info::kStamp).value_or(*version);

  const std::string& running = values[IndexOf(info::kRunningProcess)];
  const std::string& method = values[IndexOf(info::kShutDownMethod)];
  if (!running.empty() && method.empty())
    warnings.push_back(
        "RunningProcess without ShutDownMethod: the agent waits, without a word to the user, "
        "until the product has ended");
  if (IsWebAddress(location) && location.back() == '/')
    warnings.push_back("DownloadURL_UPDATE ends with \"/\": the agent asks for " +
                       LocationOf(location, installer.name) + ", which not every server takes");
  // The version was already checked by ParseVersion, so strtoll reads it exactly.
  const int64_t versionNew = std::strtoll(version->c_str(), nullptr, 10);
  // For example, VersionNew=5 with ValidVersions "3,5" warns about 5 only.
  for (const std::string& item : SplitCommas(values[IndexOf(info::kValidVersions)])) {
    if (std::strtoll(item.c_str(), nullptr, 10) >= versionNew)
      warnings.push_back("ValidVersions lists " + item + ", not below VersionNew " + *version +
                         ": an installed " + item + " is never offered this release");
  }

  // A comment line, then every table key in table order under the NewSetup section, then
  // AutoInform=0 under General, all with CRLF line ends.
  std::string& text = file.text;
  text = "; INFO file written by tarvo-pack publish; it lies on the update server beside " +
         installer.name + "\r\n[" + agent::kSectionNewSetup + "]\r\n";
  for (size_t i = 0; i < kKeyCount; ++i)
    text += std::string(kReleaseKeys[i].key->key) + "=" + values[i] + "\r\n";
  text += std::string("[") + agent::kSectionGeneral + "]\r\n" + info::kAutoInform.key + "=0\r\n";
  file.location = location;
  file.versionNew = *version;
  // The stamp actually written, which is VersionNew when no Stamp was given.
  file.stamp = values[IndexOf(info::kStamp)];
  return true;
}

}  // namespace tarvopack
