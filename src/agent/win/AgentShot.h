// AgentShot: one check of the working copy: the INFO fetch, the decision, and the hand-over to the
// update or the notice; a manual check ends with a message.
#pragma once

#include "agent/AgentSchedule.h"
#include "agent/AgentState.h"

struct AgentWindow;

namespace agent {

// The due test for the state now, with the ORIGINAL file's schedule values.
ShotStatus ShotTimeStatusNow(const AgentState& state);
// The check question; false when the user declines.
bool ConfirmCheck(ShotStatus status);
void PerformShot(const AgentWindow& window);

}  // namespace agent
