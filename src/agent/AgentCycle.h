// AgentCycle: the order of one tick of the working copy's timer: the busy guard, the INFO-only
// tick, the manual check's mode, the stop countdown, the tick counter, the due test, the check
// question and the check itself. The steps that reach the system come through AgentCycleSteps.
#pragma once

#include <cstdint>

#include "agent/AgentSchedule.h"
#include "agent/AgentState.h"

namespace agent {

class AgentCycleSteps {
 public:
  virtual ~AgentCycleSteps() = default;
  // Fetches the INFO file only (agent command 32).
  virtual void JustDownloadInfoFile() = 0;
  // Gives the boxes the ORIGINAL file's font.
  virtual void SetBoxFont() = 0;
  // Asks the main loop to end.
  virtual void PostQuit() = 0;
  // Traces the tick counter after it was raised.
  virtual void TraceTimerCount(std::int32_t count) = 0;
  // The test-mode check (unforced).
  virtual void CheckTestMode() = 0;
  // The due test as the schedule answers it for the state now; traced by the caller.
  virtual ShotStatus ShotTimeStatus(const AgentState& state) = 0;
  virtual void TraceShotStatus(ShotStatus status) = 0;
  // The check question; true when the user wants the check.
  virtual bool ConfirmCheck(ShotStatus status) = 0;
  // One check.
  virtual void PerformShot() = 0;
};

// One tick. A tick that comes while another runs (boxes and downloads pump messages) is lost.
// When the stop countdown is found at 0, the quit is asked for once the tick is over, so that no
// box of this tick can take the quit message out of the main loop's way.
void RunAgentTick(AgentState& state, AgentCycleSteps& steps);

}  // namespace agent
