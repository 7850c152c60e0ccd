// Fuzz target over the transient list of the agent settings: any list, given directly or through
// the working copy's "/TRANSIENTx=" switch, is taken field by field as a plain reading takes it;
// taking it twice changes nothing, and a list the agent writes reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "agent/AgentSettings.h"
#include "util/Switches.h"
#include "util/Text.h"

namespace {

using agent::TransientSettings;

TransientSettings ReferenceApply(const TransientSettings& current, const std::string& list) {
  TransientSettings next = current;
  if (list.empty()) return next;
  std::size_t from = 1;
  for (std::size_t k = 0; k < next.size(); ++k) {
    const std::size_t end = list.find(list[0], from);
    if (end == std::string::npos) break;
    std::int64_t value = 0;
    if (end > from && TryTextToInt64(list.substr(from, end - from), value))
      next[k] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFF);
    from = end + 1;
  }
  return next;
}

// Every INFO switch reads as "1" when its bit in mask is set.
class MaskSource : public agent::IniSource {
 public:
  explicit MaskSource(std::uint8_t mask) : mask_(mask) {}
  std::string Read(const std::string&, const std::string&, const std::string& key,
                   const std::string& def) const override {
    for (int k = 0; k < agent::kTransientCount; ++k) {
      const agent::SettingKey* setting = agent::TransientKey(k);
      if (setting != nullptr && key == setting->key) return (mask_ >> k) & 1 ? "1" : "0";
    }
    return def;
  }

 private:
  std::uint8_t mask_;
};

CommandLine WorkingCopyLine(const std::string& list) {
  return {"\"C:\\Tarvo\\X_Agent.exe\" /TRANSIENTx=" + list, "C:\\Tarvo\\X_Agent.exe"};
}

}  // namespace

// Input: eight bytes of current settings, one byte of INFO switches, the list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TransientSettings current = agent::InitialTransientSettings();
  const std::size_t head = current.size() + 1;
  if (size < head) return 0;
  std::memcpy(current.data(), data, current.size());
  const std::uint8_t mask = data[current.size()];
  const std::string list(reinterpret_cast<const char*>(data) + head, size - head);

  const TransientSettings next = agent::ApplyTransientList(current, list);
  fuzz::Require(next == ReferenceApply(current, list), "the list is read as the plain reading");
  fuzz::Require(agent::ApplyTransientList(next, list) == next,
                "taking a list twice changes nothing");
  const std::string written = agent::BuildTransientList(next);
  fuzz::Require(agent::ApplyTransientList(current, written) == next, "a written list reads back");
  fuzz::Require(agent::ApplyTransientList(
                    current, GetSwitch(WorkingCopyLine(written), "/TRANSIENTx=", "")) == next,
                "a written list passes the working copy's command line");

  const std::string passed = GetSwitch(WorkingCopyLine(list), "/TRANSIENTx=", "");
  const TransientSettings fromLine = agent::ApplyTransientList(current, passed);
  fuzz::Require(fromLine == ReferenceApply(current, passed), "a passed list is read plainly");

  const MaskSource source(mask);
  for (int k = -1; k <= agent::kTransientCount; ++k) {
    const bool on = agent::ReadOverridableSwitch(source, "App.info", next, k);
    bool want = false;
    if (k >= 0 && k < agent::kTransientCount) {
      const std::uint8_t setting = next[static_cast<std::size_t>(k)];
      const bool fileValue = k > 0 && ((mask >> k) & 1) != 0;
      want = setting == agent::kTransientNotSet ? fileValue : setting == 1;
    }
    fuzz::Require(on == want, "a set value overrides the INFO switch");
  }
  return 0;
}
