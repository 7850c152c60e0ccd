// SetupTick: the installer path or the web installer's download, run once from the main window.
#include "core/win/SetupTick.h"

#include <windows.h>

#include "core/win/StubWin.h"
#include "payload/StubState.h"
#include "payload/TGFileInfo.h"
#include "payload/win/SetupContext.h"
#include "payload/win/SetupFolder.h"
#include "payload/win/StubSetup.h"
#include "payload/win/WebSetup.h"
#include "ui/MainWindowLayout.h"
#include "util/ProcessFacts.h"
#include "util/win/Files.h"
#include "util/win/ProcessSwitches.h"

void SetupTick() {
  // Any later tick (every timer identifier counts) finds the work done or under way.
  static bool started = false;
  KillTimer(StubWin::MainWindow(), mainwindow::kTimerId);
  if (started) return;
  started = true;
  const TGFileInfo& own = FileInfo();
  const SetupContext ctx{own, HasSwitch("/hide") || own.IsHidden(), StubWin::MainWindow(),
                         StubWin::CaptionLabel(), StubWin::ActivityBar()};
  if (own.IsWebInstaller()) {
    WebSetupTick(ctx);
  } else {
    const std::string agentName = own.MakesAgent() ? own.GetAgentFileName() : "";
    const std::string source = GetSwitch("/SpanDiskFName1=", "");
    RunSetup(ctx, SetupFolder(), source.empty() ? ProgramFullPath() : source, agentName,
             CommandArguments());
  }
  RemoveTree(SetupFolder(), false);
  PostQuitMessage(0);
}
