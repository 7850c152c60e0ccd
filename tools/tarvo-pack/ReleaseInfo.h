// ReleaseInfo: the INFO file of a release, the file an update agent fetches from the update server
// at every check: where the new installer lies, its name, size, version and stamp, and how the
// vendor wants the user asked and the running product ended. The vendor's choices come from the
// project's [Release] section under the agent's own key names (agent/AgentSettings.h), so what is
// written here is spelt as the agent reads it; the name and size always come from the installer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agent/AgentSettings.h"
#include "tarvo-pack/IniFile.h"

namespace tarvopack {

// The vendor's values for the INFO file's [NewSetup] keys, one slot per key in the agent's order;
// empty slots are not given. Values are already in the form the agent reads:
// switches "0" or "1", numbers in plain decimal, ValidVersions without blanks.
struct ReleaseChoices {
  std::vector<std::optional<std::string>> values;
  const std::optional<std::string>& Given(const agent::SettingKey& key) const;
};

// Reads the project's [Release] section: unknown keys, keys given twice, "NameOfUpdateFile" and
// "SizeOfUpdateFile" (taken from the installer), switches that are not 0/1 (yes/no, ...), a
// "ShutDownMethod" not spelt exactly as the agent compares it, versions outside 1..2147483647 and
// values the agent's INI reader would change are refused with the line and key.
bool ReadReleaseSection(const IniFile& ini, ReleaseChoices& choices, std::string& error);

// The installer the release offers, as measured on disk.
struct ReleaseInstaller {
  std::string name;   // the bare file name
  uint64_t size = 0;  // the physical size, bytes after the recorded end included
};

// The INFO file as written.
struct InfoFile {
  std::string text;
  std::string location;  // "DownloadURL_UPDATE"
  std::string versionNew, stamp;
  std::vector<std::string> warnings;  // choices that are legal but surely not meant
};

// The INFO file's text: [NewSetup] with every key in the agent's order ("VersionNew" required,
// "Stamp" defaulting to it, "DownloadURL_UPDATE" to defaultLocation) and [General] AutoInform=0.
// False with the reason when something the agent needs is missing.
bool BuildInfoFile(const ReleaseChoices& choices, const ReleaseInstaller& installer,
                   const std::string& defaultLocation, InfoFile& file, std::string& error);

// Where the agent looks for a file named name under an update location: location, then "/" for an
// http(s) address or "\" for a folder, then name.
std::string LocationOf(const std::string& location, const std::string& name);

}  // namespace tarvopack
