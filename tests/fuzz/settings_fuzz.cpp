// Fuzz target over the numbers of the ORIGINAL and INFO files: a settings text is read through
// the agent's reading rules, the values go through the schedule and the update decision, and
// what the agent writes back is read again. The arithmetic is held against a plain computation
// in 128 bits, so a wrap anywhere shows as a mismatch (and as a UBSan report).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "agent/AgentDecision.h"
#include "agent/AgentSchedule.h"
#include "agent/AgentSettings.h"
#include "util/Text.h"

namespace {

using agent::OriginalWrite;

// Passes every byte through fuzz::FoldAscii, so two names that differ only in case give the same
// map key, as the reading rules ask.
std::string Folded(const std::string& text) {
  std::string r = text;
  for (char& c : r) c = fuzz::FoldAscii(c);
  return r;
}

// The settings text read the way the system's profile reader reads it: "[Section]" lines and
// "key=value" lines, names ignoring case, the first key of a section counting, blanks trimmed.
// One text serves both files: their sections differ.
class TextIni : public agent::IniSource, public agent::IniSink {
 public:
  // Splits the text at '\n' and trims each line; text before any "[...]" line is filed under the
  // empty section name.
  explicit TextIni(const std::string& text) {
    std::string section;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = Trim(text.substr(at, end - at));
      at = end + 1;
      // Needs two characters, so "[]" opens a section with an empty name while a lone "[" falls
      // through to the key test.
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        section = Folded(Trim(line.substr(1, line.size() - 2)));
        continue;
      }
      const std::size_t equals = line.find('=');
      // A line with no '=' or starting with "=x" has no key and is dropped.
      if (equals == std::string::npos || equals == 0) continue;
      // emplace never overwrites, so for "a=1" then "A=2" in one section the fold gives the same
      // key and "1" stays: the first key counts.
      values_.emplace(Key(section, Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)));
    }
  }
  // The file name is ignored: both files live in one text and are kept apart only by their
  // sections. A key stored with an empty value reads as the default.
  std::string Read(const std::string&, const std::string& section, const std::string& key,
                   const std::string& def) const override {
    const auto it = values_.find(Key(Folded(section), key));
    return it == values_.end() || it->second.empty() ? def : it->second;
  }
  // Unlike the constructor, a write replaces an existing value, and it reports success every time.
  bool Write(const std::string&, const std::string& section, const std::string& key,
             const std::string& value) override {
    values_[Key(Folded(section), key)] = value;
    return true;
  }

 private:
  // Folds only the key; the callers have folded the section already.
  static std::pair<std::string, std::string> Key(const std::string& section,
                                                 const std::string& key) {
    return {section, Folded(key)};
  }
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

using Wide = __int128;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Clamps a 128-bit result into the int64 range, so kMax + 1 gives kMax instead of wrapping to
// kMin.
std::int64_t Held(Wide v) {
  return v > kMax ? kMax : v < kMin ? kMin : static_cast<std::int64_t>(v);
}

// Keeps the low 32 bits as a signed value: 2^32 + 1 gives 1 and 0xFFFFFFFF gives -1.
std::int32_t Low32(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v & 0xFFFFFFFF));
}

// A zero or negative interval is never due. The sum is clamped, so with last = now and interval =
// kMax the limit is kMax, which now can never pass.
bool ReferenceReAskDue(std::int64_t now, std::int64_t last, std::int64_t interval) {
  return interval > 0 && static_cast<Wide>(now) > static_cast<Wide>(Held(Wide{last} + interval));
}

// An empty list lets any installed version through.
bool ReferenceValidVersions(const std::string& list, std::int64_t versionOriginal) {
  if (list.empty()) return true;
  // Fields are compared as exact text with the decimal form of the low 32 bits, so the field "
  // 100" does not match version 100.
  const std::string version = std::to_string(Low32(versionOriginal));
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = list.find(',', from);
    // The last field, with no comma after it, runs to the end of the list.
    if (list.substr(from, comma == std::string::npos ? std::string::npos : comma - from) == version)
      return true;
    if (comma == std::string::npos) return false;
    from = comma + 1;
  }
}

// Returns the code of the first test that fails, in the same order as the decision under test, so
// the order of these tests matters as much as the tests themselves.
int ReferenceCode(const agent::DecisionInput& in, std::int64_t expected, std::int64_t actual) {
  if (!in.infoFetched) return agent::kAUInfoNotFetched;
  // An installed version of 2^32 counts as 0 and is unusable.
  if (Low32(in.versionOriginal) <= 0) return agent::kAUOriginalUnusable;
  // Equal stamps stop the check unless the re-ask time is over or the check mode is 1.
  if (Low32(in.infoStamp) == Low32(in.originalStamp) &&
      !ReferenceReAskDue(in.now, in.reAskSecondsLast, in.reAskSecondsInterval) && in.checkMode != 1)
    return agent::kAUTooEarly;
  // The new version must lie in 1..0x7FFFFFFF as a full 64-bit value. So 2^32 + 101 fails even
  // though its low 32 bits, 101, are above an installed 100.
  if (in.versionNew < 1 || in.versionNew > 0x7FFFFFFF ||
      Low32(in.versionNew) <= Low32(in.versionOriginal))
    return agent::kAUVersionNotHigher;
  if (!ReferenceValidVersions(in.validVersions, in.versionOriginal))
    return agent::kAUValidVersionMismatch;
  // The difference is taken in 128 bits, so expected kMin against actual kMax does not overflow.
  // Any distance from -99 to 99 passes.
  const Wide distance = Wide{actual} - Wide{expected};
  return distance > -100 && distance < 100 ? agent::kAUOk : agent::kAUSizeMismatch;
}

// The clock, the in-memory last check and the flags come from a [Fuzz] section of the same text.
// Missing flags default to 1, which means automatic checks are on.
void CheckSchedule(const agent::OriginalSettings& o, const TextIni& ini) {
  agent::ScheduleInput in;
  in.now = agent::ReadInteger(ini, "fuzz", {"Fuzz", "Now", agent::SettingKind::kInteger, "0"});
  in.probeSecondsInterval = o.probeSecondsInterval;
  in.probeSecondsLast = o.probeSecondsLast;
  in.lastCheckInMemory =
      agent::ReadInteger(ini, "fuzz", {"Fuzz", "InMemory", agent::SettingKind::kInteger, "0"});
  const std::int64_t flags =
      agent::ReadInteger(ini, "fuzz", {"Fuzz", "Flags", agent::SettingKind::kInteger, "1"});
  in.automaticChecksEnabled = (flags & 1) != 0;
  in.forcedCheck = (flags & 2) != 0;
  in.testMode = (flags & 4) != 0;

  // The later of the file's last probe and the run's own last check is the one that counts.
  const std::int64_t last = std::max(in.probeSecondsLast, in.lastCheckInMemory);
  // Test mode replaces the file's interval with kTestModeInterval. Either way the sum is clamped.
  const std::int64_t next =
      Held(Wide{last} + (in.testMode ? agent::kTestModeInterval : in.probeSecondsInterval));
  fuzz::Require(agent::NextCheckTime(in) == next, "the next check time is held, not wrapped");
  const agent::ShotStatus status = agent::ShotTimeStatus(in);
  // A forced check is due even when automatic checks are off. After that come the off cases, then
  // the one-check-per-run interval, which makes a single check.
  if (in.forcedCheck)
    fuzz::Require(status == agent::ShotStatus::Check, "a forced check is due");
  else if (!in.automaticChecksEnabled || in.probeSecondsInterval == agent::kNoAutomaticChecks ||
           in.now < next)
    fuzz::Require(status == agent::ShotStatus::None, "no check before its time");
  else
    fuzz::Require(status == (in.probeSecondsInterval == agent::kOneCheckPerRun
                                 ? agent::ShotStatus::SingleCheck
                                 : agent::ShotStatus::Check),
                  "a due check");
}

void CheckDecision(const agent::OriginalSettings& o, const agent::InfoSettings& i,
                   const TextIni& ini) {
  // The input comes from both files. The INFO file is taken as fetched so that the later tests are
  // reached, and the check mode is cut to 0..3.
  agent::DecisionInput in = agent::DecisionInputFrom(o, i);
  in.infoFetched = true;
  in.now = agent::ReadInteger(ini, "fuzz", {"Fuzz", "Now", agent::SettingKind::kInteger, "0"});
  in.checkMode = static_cast<int>(
      agent::ReadInteger(ini, "fuzz", {"Fuzz", "CheckMode", agent::SettingKind::kInteger, "0"}) &
      3);
  const agent::SizeTarget target = agent::SizeTestTarget(
      i.autoInform, i.sizeOfUpdateFile, i.nameOfUpdateFile, i.sizeOfInformFile, i.nameOfInformFile);
  // AutoInform 1 measures the inform file; any other value measures the update file.
  fuzz::Require(target.expected == (i.autoInform == 1 ? i.sizeOfInformFile : i.sizeOfUpdateFile),
                "the size test measures the file the INFO file names");
  // With no Fuzz key the measured size is -1, as when the file cannot be reached.
  const std::int64_t actual =
      agent::ReadInteger(ini, "fuzz", {"Fuzz", "Actual", agent::SettingKind::kInteger, "-1"});
  // Counts how often the decision calls back for the size.
  int asked = 0;
  const agent::AUDecision d = agent::GetOkToPerformAU(in, target.expected, [&] {
    ++asked;
    return actual;
  });
  fuzz::Require(d.code == ReferenceCode(in, target.expected, actual),
                "the decision agrees with the plain tests");
  fuzz::Require(d.ok == (d.code == agent::kAUOk) && d.reason == agent::AUReasonText(d.code),
                "the decision's answer and reason");
  // The size must be measured exactly once when everything before the size test has passed, and
  // never when an earlier test already decided.
  fuzz::Require(asked == (agent::CodeBeforeSizeTest(in) == agent::kAUSizeMismatch ? 1 : 0),
                "the size is asked only when every other test passed");
  // ReAskDue is held against the reference directly, so a wrap is caught even when an earlier test
  // hides it in the code.
  fuzz::Require(agent::ReAskDue(in.now, in.reAskSecondsLast, in.reAskSecondsInterval) ==
                    ReferenceReAskDue(in.now, in.reAskSecondsLast, in.reAskSecondsInterval),
                "the re-ask time is held, not wrapped");
}

// What the agent writes back reads back as the value (versions and stamps by their low 32 bits).
void CheckWriteBack(OriginalWrite which, std::int64_t value, const agent::SettingKey& key,
                    bool low32) {
  // A fresh, empty file for each write, so values from the fuzz text cannot answer the read.
  TextIni file("");
  fuzz::Require(agent::WriteOriginal(file, "App.original", which, value), "the write succeeds");
  const std::int64_t read = agent::ReadInteger(file, "App.original", key);
  // For versions and stamps, a value of 2^32 + 5 reads back as 5.
  fuzz::Require(read == (low32 ? Low32(value) : value), "a written value reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The whole input is the settings text, and both files read their own sections from it.
  const TextIni ini(std::string(reinterpret_cast<const char*>(data), size));
  const agent::OriginalSettings o = agent::ReadOriginalSettings(ini, "App.original");
  const agent::InfoSettings i = agent::ReadInfoSettings(ini, "App.info");
  // Each version is kept twice: as read, and cut to its low 32 bits.
  fuzz::Require(
      o.versionOriginal == Low32(o.versionOriginalRead) && i.versionNew == Low32(i.versionNewRead),
      "versions count by their low 32 bits");

  CheckSchedule(o, ini);
  CheckDecision(o, i, ini);

  namespace k = agent::original;
  CheckWriteBack(OriginalWrite::kProbeSecondsInterval, o.probeSecondsInterval,
                 k::kProbeSecondsInterval, false);
  CheckWriteBack(OriginalWrite::kReAskSecondsInterval, o.reAskSecondsInterval,
                 k::kReAskSecondsInterval, false);
  CheckWriteBack(OriginalWrite::kProbeSecondsLast, o.probeSecondsLast, k::kProbeSecondsLast, false);
  CheckWriteBack(OriginalWrite::kReAskSecondsLast, o.reAskSecondsLast, k::kReAskSecondsLast, false);
  CheckWriteBack(OriginalWrite::kVersionOriginal, o.versionOriginalRead, k::kVersionOriginal, true);
  // The stamp is fed probeSecondsLast only as an arbitrary 64-bit number, so that the low-32 path
  // is exercised.
  CheckWriteBack(OriginalWrite::kStamp, o.probeSecondsLast, k::kStamp, true);
  return 0;
}
