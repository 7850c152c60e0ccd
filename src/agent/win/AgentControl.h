// AgentControl: the working copy's state and its two settings files beside the program, and the
// looks and texts its boxes take from the ORIGINAL file.
#pragma once

#include <cstdint>
#include <string>

#include "agent/AgentSettings.h"
#include "agent/AgentState.h"
#include "agent/win/SystemIni.h"

namespace agent {

// The one state of this process.
AgentState& State();
// The INFO and ORIGINAL file paths, derived once from the program's path and parameter block.
const SettingsPaths& Files();
SystemIni& Ini();

OriginalSettings OriginalNow();
InfoSettings InfoNow();
// An "AutoUpdate" text ("s2" .. "s35") of the ORIGINAL file, with its default.
std::string UpdateText(const std::string& key);
// An INFO switch with the run's transient override (position of TransientSetting).
bool InfoSwitch(int position);
// name (a file name) in the program's folder.
std::string ProgramFolderFile(const std::string& name);

// The buttons, character set and captions of the ORIGINAL file's section "MsgBox".
struct BoxLook {
  std::string buttons;
  int charset = 0;
  std::string error, confirm, attention;
};
BoxLook BoxLookNow();
// The face, point size and character set of the ORIGINAL file's section "MsgBox".
struct BoxFont {
  std::string face;
  int points = 0;
  int charset = 0;
};
BoxFont BoxFontNow();

// The test mode as the last check of the registry left it, and its location.
bool InTestMode();
std::string TestModeURL();

}  // namespace agent
