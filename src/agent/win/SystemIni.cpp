// SystemIni: ReadIniString and WriteIniString behind the settings seams.
#include "agent/win/SystemIni.h"

#include "util/win/IniFiles.h"

namespace agent {

// Passes the call straight on. The file is named on each call, so one SystemIni serves every
// settings file.
std::string SystemIni::Read(const std::string& file, const std::string& section,
                            const std::string& key, const std::string& def) const {
  return ReadIniString(file, section, key, def);
}

// The result of WriteIniString goes back to the settings rules unchanged.
bool SystemIni::Write(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) {
  return WriteIniString(file, section, key, value);
}

}  // namespace agent
