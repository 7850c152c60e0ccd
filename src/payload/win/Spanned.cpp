// Spanned: StartSpanCopy (the launcher's whole work) and the ForcePrompt registry switch.
#include "payload/win/Spanned.h"

#include <windows.h>

#include "payload/SetupSteps.h"
#include "payload/SpanRules.h"
#include "payload/win/SetupFolder.h"
#include "util/KDebug.h"
#include "util/ProcessFacts.h"
#include "util/RegistryText.h"
#include "util/win/ProcessStart.h"
#include "util/win/ProcessSwitches.h"
#include "util/win/Registry.h"

bool IsForcePrompt() {
  return ReadRegString("HKEY_CURRENT_USER\\Software\\Velmora\\Tarvo\\SpanDisk", "ForcePrompt", "0",
                       DefaultRegView) == "1";
}

void StartSpanCopy() {
  const std::string program = ProgramFullPath();
  const std::string copy = SpanCopyPath(SetupFolder(), program);
  // The copy keeps the file time, so it computes the same setup folder.
  if (!CopyFileA(program.c_str(), copy.c_str(), FALSE)) {
    TracePid() << " StartSpanCopy: cannot copy to " << copy << " (error " << GetLastError() << ")"
               << EndLine;
    return;
  }
  const std::string line =
      SpanCopyCommandLine(copy, SpanCopyArguments(CommandArguments(), program));
  TracePid() << " StartSpanCopy: " << line << EndLine;
  ProcessStart start;
  start.program = copy;
  start.commandLine = line;
  start.showCommand = SW_HIDE;
  DWORD error = 0;
  StartProgram(start, "StartSpanCopy", error);
}
