// Tests for the progress display's arithmetic and the relay's forwarding.
#include "ui/KProgBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(KProgBar, MainBarMaximumKeepsTheLow16Bits) {
  struct Case {
    std::int64_t maximum;
    std::uint16_t want;
  } cases[] = {{0, 0}, {10, 10}, {65535, 65535}, {65536, 0}, {70000, 4464}, {-1, 65535}};
  for (const auto& c : cases) EXPECT_EQ(progress::MainBarMaximum(c.maximum), c.want) << c.maximum;
}

// Several steps at once land where as many single steps would, starting over past the end.
TEST(KProgBar, PositionAfterStepsIsWhereSingleStepsLand) {
  struct Case {
    std::int64_t position, steps, stepSize, low, high, want;
  } cases[] = {
      {0, 4, 1, 0, 5, 4},        // within the range
      {3, 6, 2, 0, 100, 15},     // a larger step
      {1, 5, 1, 0, 5, 1},        // one past the end carries over from the low end
      {8, 5, 1, 0, 10, 3},       //
      {98, 7, 1, 0, 100, 5},     // an unknown size's bar going round
      {98, 250, 1, 0, 100, 48},  // several times
      {99, 1, 2, 0, 100, 1},     // a larger step carries its excess
      {0, 0, 1, 0, 5, 0},        // nothing to show
      {2, 3, 0, 0, 5, 2},        // a step of 0 stays
      {0, 3, 1, 0, 0, 0},        // an empty range
      {2, 2, 7, 0, 5, 6},        // a step larger than the range carries over once a step
  };
  for (const Case& c : cases) {
    EXPECT_EQ(progress::PositionAfterSteps(c.position, c.steps, c.stepSize, c.low, c.high), c.want)
        << c.position << " + " << c.steps << " x " << c.stepSize << " in " << c.low << ".."
        << c.high;
    std::int64_t single = c.position;
    for (std::int64_t i = 0; i < c.steps; ++i)
      single = progress::PositionAfterSteps(single, 1, c.stepSize, c.low, c.high);
    EXPECT_EQ(single, c.want) << "one by one from " << c.position;
  }
}

TEST(KProgBar, ActivityCounterCyclesThroughSixPositions) {
  int counter = 0;
  std::vector<int> seen;
  for (int i = 0; i < 7; ++i) seen.push_back(counter = progress::NextActivity(counter));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
  EXPECT_EQ(progress::NextActivity(-3), 0) << "a stray value restarts the cycle";
  EXPECT_EQ(progress::NextActivity(99), 0);
}

struct Call {
  int kind, ignored;
  std::int64_t maximum, position, step;
  std::string text;
  bool operator==(const Call&) const = default;
};
std::vector<Call> calls;

void Record(int kind, int ignored, std::int64_t maximum, std::int64_t position, std::int64_t step,
            const std::string& text) {
  calls.push_back({kind, ignored, maximum, position, step, text});
}

TEST(KProgBar, RelayForwardsToItsProcedure) {
  calls.clear();
  TProgBar relay(&Record);
  relay.SetRange(3, 70000);
  relay.StepIt();
  EXPECT_EQ(calls, (std::vector<Call>{{progress::kSet, 0, 70000, 3, 1, ""},
                                      {progress::kStep, 0, 0, 0, 0, ""}}));
  TProgBar none(nullptr);
  none.SetRange(0, 1);  // nothing to call: nothing happens
  none.StepIt();
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
