// AgentCycle: one tick of the working copy.
#include "agent/AgentCycle.h"

namespace agent {
namespace {

// Steps 5 and 6: the manual check's mode and the stop countdown; true when the agent is to quit.
bool AdvanceModeAndCountdown(AgentState& state) {
  // A requested manual check becomes running here. A running one zeroes the counter, so the raise
  // that follows makes it 1 and the due test runs.
  if (state.checkMode == kCheckRequested) state.checkMode = kCheckRunning;
  if (state.checkMode == kCheckRunning) state.timerCount = 0;
  // A negative countdown never reaches 0 and is left alone. A countdown of 2 sees ticks at 2, 1
  // and 0; the third tick quits and leaves it at -1.
  const bool quit = state.stopCountdown == 0;
  if (state.stopCountdown >= 0) --state.stopCountdown;
  return quit;
}

void CheckIfDue(AgentState& state, AgentCycleSteps& steps) {
  steps.CheckTestMode();
  ShotStatus status = steps.ShotTimeStatus(state);
  // The forced flag is cleared right after the status is taken, so a forced check counts for one
  // tick only.
  state.forcedCheck = false;
  steps.TraceShotStatus(status);
  if (status == ShotStatus::SingleCheck) state.automaticChecks = false;
  const std::uint8_t ask = state.transient[kAskBeforeEachCheck];
  if (NeedsConfirmation(status, state.checkMode, ask) && !steps.ConfirmCheck(status))
    status = ShotStatus::None;
  if (status != ShotStatus::None) steps.PerformShot();
  if (state.checkMode == kCheckRunning) state.checkMode = kCheckScheduled;
}

}  // namespace

void RunAgentTick(AgentState& state, AgentCycleSteps& steps) {
  if (state.busy) return;
  state.busy = true;
  bool quit = false;
  if (state.justDownloadInfoFile) {
    state.justDownloadInfoFile = false;
    steps.JustDownloadInfoFile();
  } else {
    steps.SetBoxFont();
    state.stage = kStageIdle;
    quit = AdvanceModeAndCountdown(state);
    ++state.timerCount;
    steps.TraceTimerCount(state.timerCount);
    if (state.timerCount > 0) CheckIfDue(state, steps);
  }
  state.stage = kStageIdle;
  state.busy = false;
  if (quit) steps.PostQuit();
}

}  // namespace agent
