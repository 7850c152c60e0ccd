// AgentCommands: the commands other programs send the working copy ("wm_AgentMsg"): read and write
// the schedule keys, set the transient settings, ask for a stop, a check or an INFO fetch.
#pragma once

#include <cstdint>

#include "agent/AgentSettings.h"
#include "agent/AgentState.h"

namespace agent {

// Runs one command with its value and returns its result; an unknown command does nothing and
// gives 0. The files are read afresh by every read command.
std::int32_t RunCommand(AgentState& state, const IniSource& source, IniSink& sink,
                        const SettingsPaths& files, std::int32_t command, std::int32_t value);

}  // namespace agent
