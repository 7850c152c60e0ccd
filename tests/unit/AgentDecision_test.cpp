// Tests of the update decision: each code it reaches, its reason texts and the size test.
#include "agent/AgentDecision.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using agent::AUDecision;
using agent::DecisionInput;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
// A fixed clock in seconds, so the re-ask cases can be set relative to it.
constexpr std::int64_t kNow = 46365LL * 86400 + 8 * 3600 + 15 * 60;
// 2^31 and 2^32 are the edges where 32-bit reading and 64-bit reading part.
constexpr std::int64_t k2Pow31 = 0x80000000LL;
constexpr std::int64_t k2Pow32 = 0x100000000LL;
constexpr std::int64_t kExpected = 5000;

// A check that passes every test: version 100 installed, 101 offered with a new stamp.
struct Check {
  // expected and actual are equal by default, so the size test passes at distance 0.
  DecisionInput in;
  std::int64_t expected = kExpected;
  std::int64_t actual = kExpected;
};

// Stamps 7 and 8 differ, so the too-early test never applies unless a case makes them equal.
Check Passing() {
  Check c;
  c.in.infoFetched = true;
  c.in.now = kNow;
  c.in.versionOriginal = 100;
  c.in.originalStamp = 7;
  c.in.versionNew = 101;
  c.in.infoStamp = 8;
  return c;
}

// A label, one change to the passing check, and the code the decision must return.
struct DecisionCase {
  const char* what;
  std::function<void(Check&)> change;
  int want;
};

TEST(AgentDecision, CodesReached) {
  // Each case changes only what it names, so the code reached shows which test stopped the check;
  // the codes run from 0 to 6 in test order.
  const DecisionCase cases[] = {
      {"everything passes", [](Check&) {}, 6},
      {"INFO file not fetched", [](Check& c) { c.in.infoFetched = false; }, 0},
      {"ORIGINAL file missing (version 0)", [](Check& c) { c.in.versionOriginal = 0; }, 1},
      {"installed version negative", [](Check& c) { c.in.versionOriginal = -5; }, 1},
      {"installed version 2^32 counts as 0", [](Check& c) { c.in.versionOriginal = k2Pow32; }, 1},
      {"same stamp, re-ask never", [](Check& c) { c.in.infoStamp = 7; }, 2},
      {"same stamp, re-ask interval not yet over",
       [](Check& c) {
         c.in.infoStamp = 7, c.in.reAskSecondsInterval = 3600, c.in.reAskSecondsLast = kNow - 3600;
       },
       2},
      {"same stamp, re-ask interval over",
       [](Check& c) {
         // The last offer is 3601 seconds ago, one second past the interval, so the offer is due
         // again.
         c.in.infoStamp = 7, c.in.reAskSecondsInterval = 3600, c.in.reAskSecondsLast = kNow - 3601;
       },
       6},
      {"same stamp, a huge re-ask interval does not wrap into due",
       [](Check& c) {
         // last + kMax is clamped rather than wrapped negative, so the offer is not due.
         c.in.infoStamp = 7, c.in.reAskSecondsInterval = kMax, c.in.reAskSecondsLast = kNow;
       },
       2},
      {"same stamp, last offer in the future",
       [](Check& c) {
         c.in.infoStamp = 7, c.in.reAskSecondsInterval = 60, c.in.reAskSecondsLast = kNow + 600;
       },
       2},
      {"same stamp, manual check", [](Check& c) { c.in.infoStamp = 7, c.in.checkMode = 1; }, 6},
      {"same stamp, manual check only requested",
       [](Check& c) { c.in.infoStamp = 7, c.in.checkMode = 2; }, 2},
      {"stamps equal in their low 32 bits", [](Check& c) { c.in.infoStamp = 7 + k2Pow32; }, 2},
      {"same version", [](Check& c) { c.in.versionNew = 100; }, 3},
      {"lower version", [](Check& c) { c.in.versionNew = 99; }, 3},
      {"new version 0 (INFO file without keys)", [](Check& c) { c.in.versionNew = 0; }, 3},
      {"new version negative", [](Check& c) { c.in.versionNew = -1; }, 3},
      {"new version 2^31-1", [](Check& c) { c.in.versionNew = k2Pow31 - 1; }, 6},
      {"new version 2^31", [](Check& c) { c.in.versionNew = k2Pow31; }, 3},
      {"new version 2^32 + 101 (low bits above the installed one)",
       [](Check& c) { c.in.versionNew = k2Pow32 + 101; }, 3},
      {"installed 2^31-1 is the top",
       [](Check& c) { c.in.versionOriginal = k2Pow31 - 1, c.in.versionNew = k2Pow31 - 1; }, 3},
      {"valid versions list the installed one", [](Check& c) { c.in.validVersions = "99,100"; }, 6},
      {"valid versions with a blank after the comma",
       [](Check& c) { c.in.validVersions = "99, 100"; }, 4},
      {"valid versions without the installed one", [](Check& c) { c.in.validVersions = "1000,10"; },
       4},
      {"size unreachable", [](Check& c) { c.actual = -1; }, 5},
      {"size 99 bytes off", [](Check& c) { c.actual = kExpected + 99; }, 6},
      {"size 100 bytes off", [](Check& c) { c.actual = kExpected - 100; }, 5},
      {"size missing (0) and unreachable (-1): distance 1",
       [](Check& c) { c.expected = 0, c.actual = -1; }, 6},
      {"a size of 2^32-1 does not wrap onto -1",
       [](Check& c) { c.expected = k2Pow32 - 1, c.actual = -1; }, 5},
      {"a huge size against -1", [](Check& c) { c.expected = kMax, c.actual = -1; }, 5},
      {"the ends of the range", [](Check& c) { c.expected = kMin, c.actual = kMax; }, 5},
  };
  // Each case starts from a fresh passing check.
  for (const auto& c : cases) {
    Check check = Passing();
    c.change(check);
    const AUDecision got =
        agent::GetOkToPerformAU(check.in, check.expected, [&] { return check.actual; });
    EXPECT_EQ(got.code, c.want) << c.what;
    EXPECT_EQ(got.ok, c.want == agent::kAUOk) << c.what;
    EXPECT_EQ(got.reason, agent::AUReasonText(c.want)) << c.what;
  }
}

// A failed version test stops the decision before the size is asked. A passing check asks once,
// and with no callback the size is taken as -1, which fails.
TEST(AgentDecision, SizeIsAskedOnlyWhenTheOtherTestsPass) {
  int asked = 0;
  const auto size = [&] { return ++asked, kExpected; };
  Check check = Passing();
  check.in.versionNew = 100;
  EXPECT_EQ(agent::GetOkToPerformAU(check.in, kExpected, size).code, 3);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(agent::GetOkToPerformAU(Passing().in, kExpected, size).ok);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(agent::GetOkToPerformAU(Passing().in, kExpected, nullptr).code, 5)
      << "no way to measure: the size is -1";
}

// Codes 0 to 6 index the texts. Any code outside that range gives an empty text.
TEST(AgentDecision, ReasonTexts) {
  const char* const texts[] = {"Error downloading .INFO file",
                               "Error reading .ORIGINAL file",
                               "Too early for retesting",
                               "New version is not higher then old version",
                               "\"Valid for version\" mismatch",
                               "Download file size error",
                               "OK"};
  for (int code = 0; code <= 6; ++code) EXPECT_EQ(agent::AUReasonText(code), texts[code]);
  EXPECT_EQ(agent::AUReasonText(-1), "");
  EXPECT_EQ(agent::AUReasonText(7), "");
}

TEST(AgentDecision, SizeTestTargetAndLocations) {
  // The file name is cut after the last backslash or slash of the path.
  const agent::SizeTarget update =
      agent::SizeTestTarget(0, 5000, "sub\\New Setup.exe", 300, "News.txt");
  EXPECT_EQ(update.expected, 5000);
  EXPECT_EQ(update.name, "New Setup.exe");
  const agent::SizeTarget inform = agent::SizeTestTarget(1, 5000, "Setup.exe", 300, "a/News.txt");
  EXPECT_EQ(inform.expected, 300);
  EXPECT_EQ(inform.name, "News.txt");
  // Only AutoInform 1 picks the inform file; 2 measures the update file.
  EXPECT_EQ(agent::SizeTestTarget(2, 5000, "Setup.exe", 300, "News.txt").name, "Setup.exe")
      << "only \"AutoInform\" 1 is a notice";
  // A file location is joined with a backslash, an HTTP location with a slash.
  EXPECT_EQ(agent::SizeTestFileLocation("\\\\srv\\share", "Setup.exe"),
            "\\\\srv\\share\\Setup.exe");
  EXPECT_EQ(agent::SizeTestHttpLocation("http://example.test/rel", "Setup.exe"),
            "http://example.test/rel/Setup.exe");
}

}  // namespace
