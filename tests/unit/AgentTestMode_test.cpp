// Tests of the agent's test mode: the day rule and the 30-second rule on the tick count.
#include "agent/AgentTestMode.h"

#include <gtest/gtest.h>

namespace {

using agent::TestModeState;
using agent::TestModeValues;

// The day text that the stored test-mode date must match exactly.
const std::string kToday = "09-DEC-2026";

// Test mode is on only when the switch is exactly "1" and the stored date equals today's text
// character for character, case included. An empty date, or an empty today, never turns it on.
TEST(AgentTestMode, OnForOneDay) {
  struct {
    const char* what;
    TestModeValues values;
    bool want;
  } const cases[] = {
      {"on today", {"1", kToday, "C:\\t"}, true},
      {"yesterday's date", {"1", "08-DEC-2026", "C:\\t"}, false},
      {"switched off", {"0", kToday, "C:\\t"}, false},
      {"only the one character 1 is on", {"01", kToday, ""}, false},
      {"a blank before the 1", {" 1", kToday, ""}, false},
      {"the date compared exactly", {"1", "09-dec-2026", ""}, false},
      {"no date", {"1", "", ""}, false},
      {"defaults", {}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(agent::TestModeOn(c.values, kToday), c.want) << c.what;
  EXPECT_FALSE(agent::TestModeOn({"1", "", ""}, "")) << "a day that could not be written";
}

// A forced read is always due. Otherwise a read is due only when more than 30000 ticks have
// passed: 30000 is not enough, 30001 is. The difference is taken in unsigned 32-bit arithmetic, so
// it survives the counter wrapping. From 0xFFFFFF00, now 30000 is 30256 ticks later and due, while
// now 29000 is only 29256 later.
TEST(AgentTestMode, ReadDue) {
  struct {
    bool forced;
    std::uint32_t now, last;
    bool want;
  } const cases[] = {
      {true, 1000, 1000, true},          {false, 31000, 1000, false},
      {false, 31001, 1000, true},        {false, 29000, 0xFFFFFF00u, false},
      {false, 30000, 0xFFFFFF00u, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(agent::TestModeReadDue(c.forced, c.now, c.last), c.want)
        << "forced " << c.forced << " now " << c.now << " last " << c.last;
}

// Every call, whether it reads or not, moves lastReadTicks to now. Calls less than 30 s apart
// therefore keep the cached result, even though the passed values are off. Only a 30001-tick gap,
// or a forced call, reads again; reading "off" clears the URL.
TEST(AgentTestMode, QuietChecksPushTheNextReadOut) {
  TestModeState state;
  const TestModeValues on{"1", kToday, "\\\\srv\\test"};
  const TestModeValues off{"0", "", ""};
  EXPECT_TRUE(agent::CheckTestModeAt(state, true, 100000, on, kToday));
  EXPECT_EQ(state.testModeURL, "\\\\srv\\test");
  EXPECT_TRUE(agent::CheckTestModeAt(state, false, 120000, off, kToday)) << "20 s later";
  EXPECT_TRUE(agent::CheckTestModeAt(state, false, 145000, off, kToday))
      << "45 s after the read, 25 s after the last check";
  EXPECT_EQ(state.lastReadTicks, 145000u);
  EXPECT_FALSE(agent::CheckTestModeAt(state, false, 175001, off, kToday));
  EXPECT_EQ(state.testModeURL, "");
  EXPECT_TRUE(agent::CheckTestModeAt(state, true, 175002, on, kToday)) << "forced reads at once";
}

}  // namespace
