// SystemIni: the agent's settings files read and written through the system's private-profile
// functions, the seams the portable settings rules use.
#pragma once

#include <string>

#include "agent/AgentSettings.h"

namespace agent {

// Every read opens the file anew, so another program's change is seen at the next read.
class SystemIni final : public IniSource, public IniSink {
 public:
  std::string Read(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& def) const override;
  bool Write(const std::string& file, const std::string& section, const std::string& key,
             const std::string& value) override;
};

}  // namespace agent
