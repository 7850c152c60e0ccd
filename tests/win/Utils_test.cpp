// The system facts behind the text, number and date helpers, read from Windows itself.
#include "util/Dates.h"
#include "util/Numbers.h"
#include "util/Text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "util/SysFacts.h"

namespace {

TEST(WinUtils, LocaleFacts) {
  const std::string sep = SysFacts::DecimalSeparator();
  ASSERT_FALSE(sep.empty());
  // The expected text is built from the system's separator, so the check holds under any locale.
  EXPECT_EQ(FixedText(1.5, 1), "1" + sep + "5");
  EXPECT_EQ(FixedText(2.0, 0), "2");
  const SysFacts::DateLocale loc = SysFacts::UserDateLocale();
  EXPECT_FALSE(loc.dateSeparator.empty());
  EXPECT_FALSE(loc.timeSeparator.empty());
  for (const auto& month : loc.longMonthNames) EXPECT_FALSE(month.empty());
  // January and December having different names shows that the table is not filled with one
  // repeated name.
  EXPECT_NE(loc.longMonthNames[0], loc.longMonthNames[11]);
  EXPECT_FALSE(IsLeadByte('A'));
  EXPECT_FALSE(IsLeadByte('\\'));
}

// After a 100 ms sleep the clock must have moved at least 90 and lie within 40 of GetTickCount's
// difference, which shows its unit is milliseconds.
TEST(WinUtils, MillisecondClockRunsInMilliseconds) {
  const std::int64_t a = MillisecondClock();
  const DWORD t0 = GetTickCount();
  Sleep(100);
  const std::int64_t b = MillisecondClock();
  const DWORD t1 = GetTickCount();
  EXPECT_GE(b - a, 90);
  EXPECT_LE(std::llabs((b - a) - static_cast<std::int64_t>(t1 - t0)), 40);
  // The clock never goes back.
  EXPECT_GE(MillisecondClock(), b);
}

TEST(WinUtils, NowMatchesLocalTime) {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  const DateTimeParts p{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, 0};
  double local = 0;
  ASSERT_TRUE(TryEncodeDateTime(p, local));
  // Days are turned into seconds by multiplying by 86400; the two readings may differ by at most 2
  // s.
  EXPECT_LE(std::llabs(NowSeconds() - std::llround(local * 86400.0)), 2);
}

// Two draws within the same tick must be equal. An attempt where the tick changed is retried, up
// to 100 times, and the test is skipped if every attempt saw a change.
TEST(WinUtils, RandomRepeatsWithinOneTick) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const DWORD t0 = GetTickCount();
    const std::int64_t a = RandomInRange(0, 1000000000);
    const std::int64_t b = RandomInRange(0, 1000000000);
    if (GetTickCount() != t0) continue;
    EXPECT_EQ(a, b);
    return;
  }
  GTEST_SKIP() << "the tick changed during every attempt";
}

}  // namespace
