// EngineCommand: the engine's command line and the names of the hand-off atom and dialog class.
#include "payload/EngineCommand.h"

#include "util/PathText.h"
#include "util/Text.h"

// Thread id 1234 gives "_1234". The same tag ends the atom name, the dialog class and the /TH_ID=
// switch.
std::string ThreadTag(std::uint32_t threadId) {
  return "_" + std::to_string(threadId);
}

std::string HandOffAtomName(const std::string& threadTag) {
  return "AutoUpdateAtomTokenByTarvo" + threadTag;
}

std::string EngineDialogClass(const std::string& threadTag) {
  return ".SDialog_Class_Name." + threadTag;
}

// Removes only the first occurrence. "a /SpanCdLvl=2 /X" becomes "a /X": the blank before the
// switch stays, and the blank after it goes with the value.
std::string RemoveSwitch(const std::string& text, const std::string& sw) {
  if (sw.empty()) return text;
  const std::size_t at = text.find(sw);
  if (at == std::string::npos) return text;
  // The switch's own "/" goes first; then everything up to the next switch.
  std::size_t end = at + 1;
  while (end < text.size() && text[end] != '/') ++end;
  return text.substr(0, at) + text.substr(end);
}

// Without a '*' the whole entry is the file name.
std::string EngineFileName(const std::string& engineEntry) {
  return Trim(engineEntry.substr(0, engineEntry.find('*')));
}

// The engine entry's own text after the '*' follows the caller's arguments.
std::string EngineArguments(const std::string& engineEntry, const std::string& arguments) {
  const std::size_t star = engineEntry.find('*');
  if (star == std::string::npos) return Trim(arguments);
  return Trim(arguments + " " + Trim(engineEntry.substr(star + 1)));
}

std::string EngineCommandLine(const EngineLaunch& launch) {
  std::string cmd = SetTrailingBackslash(launch.folder, true) + EngineFileName(launch.engineEntry);
  const std::string arguments = EngineArguments(launch.engineEntry, launch.arguments);
  if (!arguments.empty()) cmd += " " + arguments;
  cmd += " /TH_ID=" + launch.threadTag;
  // Any /OriginExe= already in the arguments or the entry text keeps the quoted program path out.
  if (cmd.find("/OriginExe=") == std::string::npos)
    cmd += " /OriginExe=\"" + launch.programPath + "\"";
  if (launch.autoUpdateProg) cmd += " /AutoUpdateProg";
  // The spanning switches are removed last, so they go even when they came from the arguments or
  // the entry text.
  cmd = RemoveSwitch(cmd, "/SpanCdLvl=");
  return RemoveSwitch(cmd, "/SpanDiskFName1=");
}
