// RunMode: which of the stub's roles a run takes, and the instance marker.
#include "core/RunMode.h"

#include "agent/AgentNames.h"

#include "util/PathText.h"
#include "util/Text.h"

namespace runmode {

// Level 1 starts a spanned run only when the file's trailer marks it as a first level.
bool IsSpanLauncherLevel(bool spanFirstLevel, std::int64_t spanCdLvl) {
  return spanFirstLevel && spanCdLvl == 1;
}

// Level 2 needs no trailer flag.
bool IsSpanCopyLevel(std::int64_t spanCdLvl) {
  return spanCdLvl == 2;
}

// The name tests come first, so an agent-named program never takes a spanned role, even at level
// 2. A first-level file at level 1 with no agent name becomes SpanLauncher.
RunMode ChooseRunMode(const RunFacts& facts) {
  if (agent::IsPlainAgentName(facts.agent, facts.ownFileName, facts.agentFileName))
    return RunMode::PlainAgent;
  if (agent::IsWorkingCopyName(facts.agent, facts.ownFileName, facts.agentFileName))
    return RunMode::AgentWorkingCopy;
  if (IsSpanLauncherLevel(facts.spanFirstLevel, facts.spanCdLvl)) return RunMode::SpanLauncher;
  if (IsSpanCopyLevel(facts.spanCdLvl)) return RunMode::SpanCopy;
  return RunMode::Installer;
}

// The return after the switch covers a value outside the listed modes.
const char* RunModeName(RunMode mode) {
  switch (mode) {
    case RunMode::PlainAgent:
      return "plain agent";
    case RunMode::AgentWorkingCopy:
      return "agent working copy";
    case RunMode::SpanLauncher:
      return "spanned launcher";
    case RunMode::SpanCopy:
      return "spanned copy";
    case RunMode::Installer:
      return "installer";
  }
  return "installer";
}

// For example, an agent at C:\Tools\Agent.exe gets ".AutoUpdate.Agent", while a non-agent gets its
// full path unchanged.
std::string InstanceMarkerFor(bool agent, const std::string& programFullPath) {
  if (!agent) return programFullPath;
  return ".AutoUpdate." + FileNameNoExt(programFullPath, false);
}

}  // namespace runmode
