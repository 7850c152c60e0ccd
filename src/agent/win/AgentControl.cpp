// AgentControl: the working copy's state, its settings files, the test mode from the registry and
// the control messages' entry points.
#include "agent/win/AgentControl.h"

#include <windows.h>

#include "agent/AgentCommands.h"
#include "agent/AgentSteps.h"
#include "agent/AgentTestMode.h"
#include "payload/StubState.h"
#include "util/AgentLog.h"
#include "util/Dates.h"
#include "util/KDebug.h"
#include "util/PathText.h"
#include "util/ProcessFacts.h"
#include "util/RegistryText.h"
#include "util/win/Registry.h"

namespace agent {
namespace {

constexpr char kTestModeKey[] = "HKEY_CURRENT_USER\\Software\\Velmora\\Tarvo\\AutoUpdate";

int Int32Of(std::int64_t value) {
  return static_cast<int>(Low32(value));
}

}  // namespace

AgentState& State() {
  static AgentState state;
  return state;
}

const SettingsPaths& Files() {
  static const SettingsPaths paths =
      SettingsFilePaths(ProgramFullPath(), FileInfo().GetInfoFileName());
  return paths;
}

SystemIni& Ini() {
  static SystemIni ini;
  return ini;
}

OriginalSettings OriginalNow() {
  return ReadOriginalSettings(Ini(), Files().original);
}

InfoSettings InfoNow() {
  return ReadInfoSettings(Ini(), Files().info);
}

std::string UpdateText(const std::string& key) {
  return ReadAutoUpdateText(Ini(), Files().original, key);
}

bool InfoSwitch(int position) {
  return ReadOverridableSwitch(Ini(), Files().info, State().transient, position);
}

std::string ProgramFolderFile(const std::string& name) {
  return JoinPath(FolderPart(ProgramFullPath()), name);
}

BoxLook BoxLookNow() {
  const OriginalSettings o = OriginalNow();
  return BoxLook{o.btnText, Int32Of(o.charSet), o.error, o.confirm, o.attention};
}

BoxFont BoxFontNow() {
  const OriginalSettings o = OriginalNow();
  return BoxFont{o.fontName, Int32Of(o.fontSize), Int32Of(o.charSet)};
}

bool InTestMode() {
  return State().testMode.testMode;
}

std::string TestModeURL() {
  return State().testMode.testModeURL;
}

}  // namespace agent

bool CheckTestMode(bool forced) {
  using agent::State;
  const DWORD now = GetTickCount();
  agent::TestModeValues values;
  if (agent::TestModeReadDue(forced, now, State().testMode.lastReadTicks)) {
    values.testMode = ReadRegString(agent::kTestModeKey, "TestMode", "0", DefaultRegView);
    values.testModeDate = ReadRegString(agent::kTestModeKey, "TestModeDate", "", DefaultRegView);
    values.testModeURL = ReadRegString(agent::kTestModeKey, "TestModeURL", "", DefaultRegView);
  }
  return agent::CheckTestModeAt(State().testMode, forced, now, values, DateDMonY(NowDateTime()));
}

void TakeTransientList(const std::string& list) {
  agent::State().transient = agent::ApplyTransientList(agent::State().transient, list);
}

void SetAutoUpdateTimerCount(std::int32_t count) {
  agent::State().timerCount = count;
}

void SetStopCountdown(std::int32_t ticks) {
  agent::State().stopCountdown = ticks;
}

std::int32_t RunAgentCommand(std::int32_t command, std::int32_t value) {
  TracePid() << " AgentMsg " << command << ' ' << value << EndLine;
  return agent::RunCommand(agent::State(), agent::Ini(), agent::Ini(), agent::Files(), command,
                           value);
}
