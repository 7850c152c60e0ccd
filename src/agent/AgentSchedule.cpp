/*
 * Decides whether a tick starts a check. The later of the file's and the memory's last check, plus
 * the interval, gives the due time. The file's special intervals and a forced check then adjust
 * that answer.
 */
#include "agent/AgentSchedule.h"

#include <limits>

namespace agent {

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // A sum past either end holds there instead of wrapping. A last check of 100 with the largest
  // interval gives the maximum, which is never reached.
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

std::int64_t NextCheckTime(const ScheduleInput& input) {
  const std::int64_t last = input.probeSecondsLast > input.lastCheckInMemory
                                ? input.probeSecondsLast
                                : input.lastCheckInMemory;
  const std::int64_t interval = input.testMode ? kTestModeInterval : input.probeSecondsInterval;
  return SaturatingAdd(last, interval);
}

ShotStatus ShotTimeStatus(const ScheduleInput& input) {
  if (!input.automaticChecksEnabled && !input.forcedCheck) return ShotStatus::None;
  ShotStatus status = input.now >= NextCheckTime(input) ? ShotStatus::Check : ShotStatus::None;
  // The file's own interval decides the single check and "never", also in test mode.
  if (input.probeSecondsInterval == kOneCheckPerRun && status == ShotStatus::Check)
    status = ShotStatus::SingleCheck;
  if (input.probeSecondsInterval == kNoAutomaticChecks) status = ShotStatus::None;
  // This is checked last, so a forced check runs even when the interval is -1 or automatic checks
  // are off.
  if (input.forcedCheck) status = ShotStatus::Check;
  return status;
}

bool NeedsConfirmation(ShotStatus status, int checkMode, std::uint8_t askBeforeEachCheck) {
  if (status == ShotStatus::None) return false;
  return checkMode == 1 || askBeforeEachCheck == 1;
}

}  // namespace agent
