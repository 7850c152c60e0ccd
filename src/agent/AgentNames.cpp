// AgentNames: the plain agent's and the working copy's names and window class.
#include "agent/AgentNames.h"

#include "util/PathText.h"
#include "util/Text.h"

namespace agent {

bool IsPlainAgentName(bool agent, const std::string& ownFileName,
                      const std::string& agentFileName) {
  return agent && SameTextTrimmed(ownFileName, agentFileName);
}

bool IsWorkingCopyName(bool agent, const std::string& ownFileName,
                       const std::string& agentFileName) {
  return agent && SameTextTrimmed(ownFileName, "X_" + agentFileName);
}

std::string WorkingCopyWindowClass(const std::string& agentFileName) {
  return ".AutoUpdate.X_" + FileNameNoExt(agentFileName, false);
}

}  // namespace agent
