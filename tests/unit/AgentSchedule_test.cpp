// Tests of the agent's due test with a fixed clock.
#include "agent/AgentSchedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using agent::ScheduleInput;
using agent::ShotStatus;

// The extremes of the 64-bit range, used to drive the schedule's sums of last time plus interval
// to their limits.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
// 9 December 2026 08:15:00 on the agent's second scale.
constexpr std::int64_t kNow = 46365LL * 86400 + 8 * 3600 + 15 * 60;

// The base input is hourly checks, with the last one two hours ago, so it is due; each case
// changes only the fields it is about.
ScheduleInput Hourly() {
  ScheduleInput in;
  in.now = kNow;
  in.probeSecondsInterval = 3600;
  in.probeSecondsLast = kNow - 7200;
  return in;
}

// Each row holds a name for failure messages, a change applied to a fresh Hourly input, and the
// status expected afterwards.
struct ScheduleCase {
  const char* what;
  std::function<void(ScheduleInput&)> change;
  ShotStatus want;
};

// The table shows the rules. A check is due once last time plus interval reaches now, so exactly
// one interval is due and 3599 seconds is not. Interval 0 is a single check (SingleCheck) until
// automatic checks are off. Interval -1 is never. A forced check always gives a plain Check. The
// sum saturates, so a huge interval or last time never wraps round into due. A last time in the
// future waits for it. The later of the file's time and the remembered time counts. Test mode
// replaces a positive interval with 5 seconds but keeps 0 and -1.
TEST(AgentSchedule, ShotTimeStatus) {
  const ScheduleCase cases[] = {
      {"an hour and more after the last check", [](ScheduleInput&) {}, ShotStatus::Check},
      {"exactly one interval after", [](ScheduleInput& in) { in.probeSecondsLast = kNow - 3600; },
       ShotStatus::Check},
      {"one second too early", [](ScheduleInput& in) { in.probeSecondsLast = kNow - 3599; },
       ShotStatus::None},
      {"never checked", [](ScheduleInput& in) { in.probeSecondsLast = 0; }, ShotStatus::Check},
      {"interval 0: the single check of the run",
       [](ScheduleInput& in) { in.probeSecondsInterval = 0; }, ShotStatus::SingleCheck},
      {"interval 0, last check this very second",
       [](ScheduleInput& in) { in.probeSecondsInterval = 0, in.probeSecondsLast = kNow; },
       ShotStatus::SingleCheck},
      {"interval 0 after the single check (automatic checks off)",
       [](ScheduleInput& in) { in.probeSecondsInterval = 0, in.automaticChecksEnabled = false; },
       ShotStatus::None},
      {"interval 0, forced: an ordinary check that leaves automatic checks on",
       [](ScheduleInput& in) { in.probeSecondsInterval = 0, in.forcedCheck = true; },
       ShotStatus::Check},
      {"automatic checks off, forced, not due",
       [](ScheduleInput& in) {
         // The comma operator chains the assignments in one expression. With automatic checks off
         // and a check this very second, forcing still gives Check.
         in.automaticChecksEnabled = false, in.forcedCheck = true, in.probeSecondsLast = kNow;
       },
       ShotStatus::Check},
      {"interval -1: never", [](ScheduleInput& in) { in.probeSecondsInterval = -1; },
       ShotStatus::None},
      {"interval -1, forced",
       [](ScheduleInput& in) { in.probeSecondsInterval = -1, in.forcedCheck = true; },
       ShotStatus::Check},
      {"a huge interval meant as never does not wrap into due",
       [](ScheduleInput& in) { in.probeSecondsInterval = kMax; }, ShotStatus::None},
      {"a huge interval, never checked",
       [](ScheduleInput& in) { in.probeSecondsInterval = kMax, in.probeSecondsLast = 0; },
       ShotStatus::None},
      {"a last time at the top of the range", [](ScheduleInput& in) { in.probeSecondsLast = kMax; },
       ShotStatus::None},
      {"a sum below the bottom of the range",
       [](ScheduleInput& in) { in.probeSecondsLast = kMin, in.probeSecondsInterval = -2; },
       ShotStatus::Check},
      {"last time in the future (the clock went back): waits for it",
       [](ScheduleInput& in) { in.probeSecondsLast = kNow + 1000; }, ShotStatus::None},
      {"file not written, the remembered check counts",
       [](ScheduleInput& in) { in.lastCheckInMemory = kNow - 10; }, ShotStatus::None},
      {"the later of file and memory counts (file later)",
       [](ScheduleInput& in) {
         // The file's time, ten seconds ago, is later than the remembered one, so it wins and
         // nothing is due.
         in.probeSecondsLast = kNow - 10, in.lastCheckInMemory = kNow - 7200;
       },
       ShotStatus::None},
      {"both an interval ago", [](ScheduleInput& in) { in.lastCheckInMemory = kNow - 3601; },
       ShotStatus::Check},
      {"test mode: 5 seconds",
       [](ScheduleInput& in) { in.testMode = true, in.probeSecondsLast = kNow - 5; },
       ShotStatus::Check},
      {"test mode: 4 seconds is too early",
       [](ScheduleInput& in) { in.testMode = true, in.probeSecondsLast = kNow - 4; },
       ShotStatus::None},
      {"test mode keeps the file's never",
       [](ScheduleInput& in) { in.testMode = true, in.probeSecondsInterval = -1; },
       ShotStatus::None},
      {"test mode keeps the file's single check",
       [](ScheduleInput& in) { in.testMode = true, in.probeSecondsInterval = 0; },
       ShotStatus::SingleCheck},
      {"test mode ignores a huge file interval",
       [](ScheduleInput& in) {
         // Test mode's 5 seconds replaces kMax, and kNow - 5 plus 5 lands exactly on now, which
         // counts as due.
         in.testMode = true, in.probeSecondsInterval = kMax, in.probeSecondsLast = kNow - 5;
       },
       ShotStatus::Check},
  };
  // Each case starts from a fresh Hourly input, so one row's change cannot leak into the next.
  for (const auto& c : cases) {
    ScheduleInput in = Hourly();
    c.change(in);
    EXPECT_EQ(agent::ShotTimeStatus(in), c.want) << c.what;
  }
}

// SaturatingAdd clamps at either end of the int64 range instead of wrapping: kMax + 1 stays kMax
// and kMin - 1 stays kMin. Operands of opposite sign cannot overflow, so kMax + kMin gives the
// exact -1.
TEST(AgentSchedule, SaturatingAdd) {
  EXPECT_EQ(agent::SaturatingAdd(kNow, 3600), kNow + 3600);
  EXPECT_EQ(agent::SaturatingAdd(kMax, 1), kMax);
  EXPECT_EQ(agent::SaturatingAdd(kMax - 1, kMax), kMax);
  EXPECT_EQ(agent::SaturatingAdd(kMin, -1), kMin);
  EXPECT_EQ(agent::SaturatingAdd(kMax, kMin), -1);
}

// The rows show who asks first. Check mode 1 asks even with askBefore unset (255). In mode 0,
// askBefore 1 asks for both Check and SingleCheck, while 255 and 0 do not. Mode 2 with 255 does
// not ask. None never asks.
TEST(AgentSchedule, NeedsConfirmation) {
  struct {
    ShotStatus status;
    int checkMode;
    std::uint8_t askBefore;
    bool want;
  } const cases[] = {
      {ShotStatus::Check, 1, 255, true},     {ShotStatus::Check, 0, 1, true},
      {ShotStatus::SingleCheck, 0, 1, true}, {ShotStatus::Check, 0, 255, false},
      {ShotStatus::Check, 0, 0, false},      {ShotStatus::Check, 2, 255, false},
      {ShotStatus::None, 1, 1, false},
  };
  // int{} widens the byte so the stream prints it as a number rather than as a character.
  for (const auto& c : cases)
    EXPECT_EQ(agent::NeedsConfirmation(c.status, c.checkMode, c.askBefore), c.want)
        << "status " << static_cast<int>(c.status) << " mode " << c.checkMode << " ask "
        << int{c.askBefore};
}

}  // namespace
