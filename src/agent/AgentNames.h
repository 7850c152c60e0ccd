// AgentNames: how the copies of the update agent are told apart: the plain agent runs under the
// agent file name of its parameter block, the working copy under "X_" and that name, and the
// working copy's main window has a class made from that name.
#pragma once

#include <string>

namespace agent {

// An agent build whose own name is the agent file name (names compared ignoring case and
// surrounding blanks); false for a file that is not an agent build.
bool IsPlainAgentName(bool agent, const std::string& ownFileName, const std::string& agentFileName);
// An agent build whose own name is "X_" followed by the agent file name.
bool IsWorkingCopyName(bool agent, const std::string& ownFileName,
                       const std::string& agentFileName);
// The class name of the working copy's main window for an agent file name.
std::string WorkingCopyWindowClass(const std::string& agentFileName);

}  // namespace agent
