// FakeIni: settings files in memory for the agent's portable units. A missing key or an empty
// value reads as the default, as the system's reader does. Remembers every key asked for and
// every write; writes can be made to fail.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "agent/AgentSettings.h"

class FakeIni : public agent::IniSource, public agent::IniSink {
 public:
  using Key = std::tuple<std::string, std::string, std::string>;

  // Set and Get without a file name use the file given here.
  explicit FakeIni(std::string file = "") : file_(std::move(file)) {}

  void Set(const std::string& section, const std::string& key, const std::string& value) {
    values_[{file_, section, key}] = value;
  }
  void Set(const agent::SettingKey& key, const std::string& value) {
    Set(key.section, key.key, value);
  }
  void SetIn(const std::string& file, const agent::SettingKey& key, const std::string& value) {
    values_[{file, key.section, key.key}] = value;
  }
  std::string Get(const std::string& file, const std::string& section,
                  const std::string& key) const {
    const auto it = values_.find({file, section, key});
    return it == values_.end() ? std::string() : it->second;
  }

  std::string Read(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& def) const override {
    asked.push_back(key);
    const auto it = values_.find({file, section, key});
    return it == values_.end() || it->second.empty() ? def : it->second;
  }
  bool Write(const std::string& file, const std::string& section, const std::string& key,
             const std::string& value) override {
    writes.push_back({section, key, value});
    if (failWrites) return false;
    values_[{file, section, key}] = value;
    return true;
  }

  mutable std::vector<std::string> asked;
  std::vector<agent::IniWriteStep> writes;
  bool failWrites = false;

 private:
  std::string file_;
  std::map<Key, std::string> values_;
};
