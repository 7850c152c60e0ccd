// ProfileIni: INI files on disk read the way the system's private-profile reader reads them, so
// the agent's own settings reader can be pointed at files tarvo-pack wrote: sections and keys
// ignore letter case, the first of a repeated key counts, blanks around a value and one pair of
// matching quotes around it are dropped, lines starting with ";" are comments.
#pragma once

#include <cctype>
#include <fstream>
#include <string>

#include "agent/AgentSettings.h"

namespace payload_test {

class ProfileIni final : public agent::IniSource {
 public:
  std::string Read(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& def) const override {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
      line = Trim(line);
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        const size_t close = line.find(']');
        inSection = close != std::string::npos && Same(Trim(line.substr(1, close - 1)), section);
        continue;
      }
      const size_t equals = line.find('=');
      if (!inSection || equals == std::string::npos || !Same(Trim(line.substr(0, equals)), key))
        continue;
      std::string value = Trim(line.substr(equals + 1));
      if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
      return value.empty() ? def : value;
    }
    return def;
  }

 private:
  static std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  }
  static bool Same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }
};

}  // namespace payload_test
