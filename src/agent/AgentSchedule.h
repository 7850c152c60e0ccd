// AgentSchedule: whether a tick of the working copy starts a check, as a function of the values
// the tick gathers (the clock, the ORIGINAL file's schedule keys and the agent's state).
#pragma once

#include <cstdint>

namespace agent {

// What ShotTimeStatus answers; the numbers are the ones the tick traces.
enum class ShotStatus : int {
  None = 0,         // no check on this tick
  Check = 1,        // a check is due
  SingleCheck = 2,  // a check is due, and it is the single check of a run with interval 0
};

// "ProbeSecondsInterval" values with a meaning of their own.
constexpr std::int64_t kOneCheckPerRun = 0;
constexpr std::int64_t kNoAutomaticChecks = -1;
// The interval in test mode, in seconds.
constexpr std::int64_t kTestModeInterval = 5;

struct ScheduleInput {
  std::int64_t now = 0;                   // seconds since 30 December 1899, local time
  std::int64_t probeSecondsInterval = 0;  // "ProbeSecondsInterval" as read from the file
  std::int64_t probeSecondsLast = 0;      // "ProbeSecondsLast" as read from the file
  // The time of the last check of this run as the agent remembers it (0: none yet). The later of
  // this and the file's value counts, so a time stamp that could not be written still makes the
  // next check wait a full interval.
  std::int64_t lastCheckInMemory = 0;
  bool automaticChecksEnabled = true;
  bool forcedCheck = false;  // a check was asked for by agent command 31
  bool testMode = false;
};

// a + b, held at the ends of the 64-bit range instead of wrapping.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);

// The time from which the next automatic check is due (saturated, so a huge interval is never).
std::int64_t NextCheckTime(const ScheduleInput& input);

// The due test of one tick. The caller clears its forced-check flag after every call, and
// switches automatic checks off when the answer is SingleCheck.
ShotStatus ShotTimeStatus(const ScheduleInput& input);

// Whether the check question comes before the check: a due check that is a manual one (check
// mode 1), or any due check when the transient setting ask-before-each-automatic-check is 1.
bool NeedsConfirmation(ShotStatus status, int checkMode, std::uint8_t askBeforeEachCheck);

}  // namespace agent
