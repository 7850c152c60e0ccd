// AgentDecision: whether the release that a fetched INFO file describes applies to the installed
// one, as a function of the values of the INFO and ORIGINAL files and of the agent's state. The
// code climbs one step per test passed; the first failed test stops it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace agent {

// The codes GetOkToPerformAU reaches: the test that stopped the check, or OK.
enum AUCode : int {
  kAUInfoNotFetched = 0,
  kAUOriginalUnusable = 1,
  kAUTooEarly = 2,
  kAUVersionNotHigher = 3,
  kAUValidVersionMismatch = 4,
  kAUSizeMismatch = 5,
  kAUOk = 6,
};

// The reason text of a code (empty for a code outside 0 to 6).
std::string AUReasonText(int code);

// Which file the size test measures: the new installer, or the notice file when the INFO file's
// "AutoInform" is 1.
struct SizeTarget {
  std::int64_t expected = 0;
  std::string name;  // the file-name part only
};
SizeTarget SizeTestTarget(std::int64_t autoInform, std::int64_t sizeOfUpdateFile,
                          const std::string& nameOfUpdateFile, std::int64_t sizeOfInformFile,
                          const std::string& nameOfInformFile);
// Where the size is looked for: first the file base "\" name, then (outside test mode, when
// connected) the HTTP location base "/" name. In test mode the base is the test location.
std::string SizeTestFileLocation(const std::string& base, const std::string& name);
std::string SizeTestHttpLocation(const std::string& base, const std::string& name);
// The size test: the real size (-1 when it could not be had) lies within 99 bytes of the
// expected one, computed without any wrap.
bool SizeTestPasses(std::int64_t expected, std::int64_t actual);

struct DecisionInput {
  bool infoFetched = false;
  std::int64_t now = 0;  // seconds since 30 December 1899, local time
  int checkMode = 0;     // 1: a manual check is running
  // ORIGINAL file, as read (64-bit); versions and stamps count by their low 32 bits.
  std::int64_t versionOriginal = 0;
  std::int64_t originalStamp = 0;
  std::int64_t reAskSecondsInterval = 0;
  std::int64_t reAskSecondsLast = 0;
  // INFO file, as read (64-bit).
  std::int64_t versionNew = 0;
  std::int64_t infoStamp = 0;
  std::string validVersions;
};

// Re-ask is due when the interval is above 0 and now is later than the last offer plus the
// interval (the sum held at the top of the range).
bool ReAskDue(std::int64_t now, std::int64_t reAskSecondsLast, std::int64_t reAskSecondsInterval);
// "VersionNew" passes when it lies in 1 .. 2^31-1 as read and is above the installed version.
bool VersionTestPasses(std::int64_t versionNew, std::int64_t versionOriginal);
// Passes for an empty list, otherwise when the installed version is one of its comma-separated
// entries, written exactly (no blanks).
bool ValidVersionsTestPasses(const std::string& validVersions, std::int64_t versionOriginal);

struct OriginalSettings;
struct InfoSettings;
// The files' values of the decision as read (versions and stamps before their cut to 32 bits);
// whether the INFO file was fetched, the time and the check mode are the caller's to set.
DecisionInput DecisionInputFrom(const OriginalSettings& original, const InfoSettings& info);

// The code reached by the tests before the size test: 0 to 5.
int CodeBeforeSizeTest(const DecisionInput& input);

struct AUDecision {
  bool ok = false;
  int code = kAUInfoNotFetched;
  std::string reason;
};

// The whole decision. actualSize gives the real size of the target file (-1 when it cannot be
// had); it is asked only when every other test has passed.
AUDecision GetOkToPerformAU(const DecisionInput& input, std::int64_t expectedSize,
                            const std::function<std::int64_t()>& actualSize);

}  // namespace agent
