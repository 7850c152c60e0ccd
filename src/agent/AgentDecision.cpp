/*
 * Runs the release tests in a fixed order and stops at the first one that fails.
 * CodeBeforeSizeTest returns that test's code, and GetOkToPerformAU measures the real size only
 * when the code has reached the size step. The remaining helpers pick the file to measure, build
 * its locations and copy the files' values into the input.
 */
#include "agent/AgentDecision.h"

#include "agent/AgentSettings.h"

#include "agent/AgentSchedule.h"
#include "agent/AgentSettings.h"
#include "util/KSUB.h"
#include "util/PathText.h"
#include "util/Text.h"

namespace agent {

namespace {

// The list holds one reason per AUCode, in code order, separated by "|".
const char kReasons[] =
    "|Error downloading .INFO file|Error reading .ORIGINAL file|Too early for retesting"
    "|New version is not higher then old version|\"Valid for version\" mismatch"
    "|Download file size error|OK|";

constexpr std::int64_t kLargestVersion = 0x7FFFFFFF;
constexpr std::uint64_t kSizeTolerance = 100;

}  // namespace

std::string AUReasonText(int code) {
  if (code < kAUInfoNotFetched || code > kAUOk) return "";
  return SUB::Field(kReasons, code, "");
}

SizeTarget SizeTestTarget(std::int64_t autoInform, std::int64_t sizeOfUpdateFile,
                          const std::string& nameOfUpdateFile, std::int64_t sizeOfInformFile,
                          const std::string& nameOfInformFile) {
  if (autoInform == 1) return {sizeOfInformFile, FileNamePart(nameOfInformFile)};
  return {sizeOfUpdateFile, FileNamePart(nameOfUpdateFile)};
}

std::string SizeTestFileLocation(const std::string& base, const std::string& name) {
  return base + "\\" + name;
}

std::string SizeTestHttpLocation(const std::string& base, const std::string& name) {
  return base + "/" + name;
}

// Both sides go to unsigned, so the difference cannot overflow. Against an expected 1000, actual
// sizes 901 to 1099 pass, and -1 gives a distance of 1001 and fails.
bool SizeTestPasses(std::int64_t expected, std::int64_t actual) {
  const auto e = static_cast<std::uint64_t>(expected);
  const auto a = static_cast<std::uint64_t>(actual);
  const std::uint64_t distance = actual >= expected ? a - e : e - a;
  return distance < kSizeTolerance;
}

bool ReAskDue(std::int64_t now, std::int64_t reAskSecondsLast, std::int64_t reAskSecondsInterval) {
  return reAskSecondsInterval > 0 && now > SaturatingAdd(reAskSecondsLast, reAskSecondsInterval);
}

bool VersionTestPasses(std::int64_t versionNew, std::int64_t versionOriginal) {
  // The bound is checked on the value as read. So 4294967297, whose low 32 bits are 1, is rejected
  // rather than compared as 1.
  if (versionNew < 1 || versionNew > kLargestVersion) return false;
  return Low32(versionNew) > Low32(versionOriginal);
}

bool ValidVersionsTestPasses(const std::string& validVersions, std::int64_t versionOriginal) {
  if (validVersions.empty()) return true;
  // The entry and the list are both wrapped in commas so only whole entries match. With list
  // "10,12" and installed version 1, ",1," is looked for in ",10,12," and is not found.
  const std::string entry = "," + std::to_string(Low32(versionOriginal)) + ",";
  return PosStr(entry, "," + validVersions + ",") != 0;
}

int CodeBeforeSizeTest(const DecisionInput& input) {
  if (!input.infoFetched) return kAUInfoNotFetched;
  if (Low32(input.versionOriginal) <= 0) return kAUOriginalUnusable;
  const bool newToUser = Low32(input.infoStamp) != Low32(input.originalStamp) ||
                         ReAskDue(input.now, input.reAskSecondsLast, input.reAskSecondsInterval) ||
                         input.checkMode == 1;
  if (!newToUser) return kAUTooEarly;
  if (!VersionTestPasses(input.versionNew, input.versionOriginal)) return kAUVersionNotHigher;
  if (!ValidVersionsTestPasses(input.validVersions, input.versionOriginal))
    return kAUValidVersionMismatch;
  // Every earlier test passed. The size code here means the size test is still to come, and
  // GetOkToPerformAU lifts it to OK when the size matches.
  return kAUSizeMismatch;
}

AUDecision GetOkToPerformAU(const DecisionInput& input, std::int64_t expectedSize,
                            const std::function<std::int64_t()>& actualSize) {
  int code = CodeBeforeSizeTest(input);
  if (code == kAUSizeMismatch) {
    // An empty function counts as a size that could not be had.
    const std::int64_t actual = actualSize ? actualSize() : -1;
    if (SizeTestPasses(expectedSize, actual)) code = kAUOk;
  }
  return {code == kAUOk, code, AUReasonText(code)};
}

DecisionInput DecisionInputFrom(const OriginalSettings& original, const InfoSettings& info) {
  DecisionInput in;
  in.versionOriginal = original.versionOriginalRead;
  in.originalStamp = original.stamp;
  in.reAskSecondsInterval = original.reAskSecondsInterval;
  in.reAskSecondsLast = original.reAskSecondsLast;
  in.versionNew = info.versionNewRead;
  in.infoStamp = info.stamp;
  in.validVersions = info.validVersions;
  return in;
}

}  // namespace agent
