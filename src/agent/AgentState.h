// AgentState: what the working copy of the update agent keeps between its ticks: the tick
// counter, the busy and stop state, the check mode, the transient settings and the test mode.
#pragma once

#include <cstdint>

#include "agent/AgentSettings.h"
#include "agent/AgentTestMode.h"

namespace agent {

// Where the agent is, as agent command 7 reports it.
enum AgentStage : int {
  kStageIdle = 0,
  kStageFetchingInfo = 1,
  kStageFetchingFile = 2,  // the new installer or the notice file
  kStageInstalling = 3,
};

// Check modes: scheduled, a manual check requested, a manual check running.
enum CheckMode : int {
  kCheckScheduled = 0,
  kCheckRunning = 1,
  kCheckRequested = 2,
};

inline constexpr std::int32_t kFirstTimerCount = -3;
inline constexpr std::int32_t kNoStopPending = -1;

struct AgentState {
  std::int32_t timerCount = kFirstTimerCount;  // a check can start once a tick leaves it above 0
  bool busy = false;                           // a tick is running
  bool justDownloadInfoFile = false;           // the next tick only fetches the INFO file
  std::int32_t stopCountdown = kNoStopPending;  // ticks left before the agent quits
  int checkMode = kCheckScheduled;
  bool forcedCheck = false;
  bool automaticChecks = true;
  int stage = kStageIdle;
  TransientSettings transient = InitialTransientSettings();
  // The time of this run's last check (0: none yet), kept because the ORIGINAL file may refuse
  // the write of "ProbeSecondsLast".
  std::int64_t lastCheckInMemory = 0;
  TestModeState testMode;
};

}  // namespace agent
