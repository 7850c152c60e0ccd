// Tests for the pump step of YieldWait and the stored message-box font.
#include "util/MessagePump.h"

#include <gtest/gtest.h>

#include "ui/KMsgBoxFont.h"

namespace {

// Each row holds a stored step, a duration and the step YieldWaitStep should return. A nonzero
// step comes back unchanged. Step 0 yields a tenth of the duration, kept between 1 and 25, so 100
// gives 10, 259 gives 25 and a negative duration gives 1.
TEST(MessagePump, YieldWaitStep) {
  struct Case {
    std::uint32_t step;
    std::int64_t duration;
    std::uint32_t want;
  } cases[] = {
      {0, 0, 1},    {0, 9, 1},      {0, 10, 1},  {0, 100, 10},  {0, 250, 25},
      {0, 259, 25}, {0, 10000, 25}, {0, -50, 1}, {7, 10000, 7}, {300, 0, 300},
  };
  for (const auto& c : cases)
    EXPECT_EQ(YieldWaitStep(c.step, c.duration), c.want)
        << "step " << c.step << ", duration " << c.duration;
}

TEST(KMsgBoxFont, SizeZeroKeepsTheStoredSize) {
  ResetMessageBoxFont();
  EXPECT_EQ(MessageBoxFont().faceName, "Tahoma");
  EXPECT_EQ(MessageBoxFont().pointSize, 8);
  EXPECT_EQ(MessageBoxFont().charset, 1);
  SetMessageBoxFont("Arial", 10, 178);
  // The empty face name and charset 0 replace the stored ones, but size 0 leaves the earlier 10 in
  // place.
  SetMessageBoxFont("", 0, 0);
  EXPECT_EQ(MessageBoxFont().faceName, "") << "the face name is stored unconditionally";
  EXPECT_EQ(MessageBoxFont().pointSize, 10);
  EXPECT_EQ(MessageBoxFont().charset, 0);
  // Puts the defaults back, since the stored font outlives this test.
  ResetMessageBoxFont();
}

}  // namespace
