// AgentUpdate: PerformAutoUpdate: the offer, the download, the shut-down of the product, the
// installer run, the record of the new version, the finish message and the product's restart.
#include "agent/win/AgentUpdate.h"

#include <windows.h>

#include "agent/AgentSteps.h"
#include "agent/AgentUpdateRules.h"
#include "agent/win/AgentControl.h"
#include "agent/win/AgentDownload.h"
#include "agent/win/AgentWindow.h"
#include "agent/win/Process.h"
#include "payload/StubState.h"
#include "payload/TGFileInfo.h"
#include "payload/win/SetupContext.h"
#include "payload/win/SetupFolder.h"
#include "payload/win/StubSetup.h"
#include "ui/KMsgBox.h"
#include "util/AgentLog.h"
#include "util/KDebug.h"
#include "util/MessagePump.h"
#include "util/PathMacros.h"
#include "util/PathText.h"
#include "util/Text.h"
#include "util/win/Files.h"
#include "util/win/ProcessStart.h"
#include "util/win/SystemMacros.h"

namespace agent {
namespace {

void TraceStep(int n) {
  TracePid() << " ==== PerformAutoUpdate-" << std::to_string(n) << " ====" << EndLine;
}

std::string WithProgramName(const std::string& key, const InfoSettings& info) {
  return ReplaceAll(UpdateText(key), "PROG_NAME", info.programName);
}

// A question the user answers, or with forced an attention box that cannot be closed and says
// what will happen; true when the step may go ahead. The pause lets the box's window go first.
bool AskOrTell(const std::string& text, bool forced, const BoxLook& look, std::uint32_t pauseMs) {
  bool go = true;
  if (forced) {
    ShowAttentionBox(2, text, look.attention, look.buttons, look.charset);
  } else {
    go = AskYesNo(0, text, look.confirm, look.buttons, look.charset);
  }
  YieldWait(0, pauseMs);
  return go;
}

// The download offer; true when the download may go ahead.
bool OfferDownload(const InfoSettings& info, const BoxLook& look) {
  if (!InfoSwitch(kTransientConfirmDownload) || State().checkMode == kCheckRunning) return true;
  const bool forced = InfoSwitch(kTransientConfirmDownloadForce);
  const OfferTexts texts{UpdateText("s11"), UpdateText("s12"), UpdateText("s13"),
                         UpdateText("s18"), UpdateText("s19")};
  const std::string text = ReplaceAll(
      DownloadOfferText(texts, InfoSwitch(kTransientConfirmInstall), forced), "PROG_NAME",
      info.programName);
  return AskOrTell(text, forced, look, 500);
}

// The install question after the download; true when the install may go ahead.
bool ConfirmInstall(const InfoSettings& info, const BoxLook& look) {
  if (!InfoSwitch(kTransientConfirmInstall) || State().checkMode == kCheckRunning) return true;
  const bool forced = InfoSwitch(kTransientConfirmInstallForce);
  return AskOrTell(WithProgramName(forced ? "s20" : "s14", info), forced, look, 100);
}

void ApplyShutDown(ShutDownMethod method, const std::string& product) {
  switch (method) {
    case ShutDownMethod::kClose: CloseProcessWindow(product, true); break;
    case ShutDownMethod::kQuit: QuitProcessWindow(product, true); break;
    case ShutDownMethod::kTerminate: TerminateProcessByName(product, true); break;
    default: break;
  }
  if (WaitsForEnd(method)) WaitForProcessEnd(product, 0);
}

// Ends the product by the vendor's method; true when it ran before and does not run now.
bool ShutDownProduct(const InfoSettings& info, const std::string& product, const BoxLook& look) {
  const bool wasRunning = IsProcessRunning(product);
  LogMsg("Shut Down Process() - START  (" + product + ")  Method: " + info.shutDownMethod);
  const ShutDownMethod method = ShutDownMethodOf(info.shutDownMethod);
  if (method == ShutDownMethod::kMessageBox) {
    const std::string text = ReplaceAll(UpdateText("s15"), "PROG_NAME", FileNamePart(product));
    Trace() << "s1=" << text << '<' << EndLine;
    while (IsProcessRunning(product))
      ShowAttentionBox(0, text, look.attention, look.buttons, look.charset);
  }
  TraceStep(8);
  ApplyShutDown(method, product);
  TraceStep(9);
  LogMsg("Shut Down Process() - END");
  return wasRunning && !IsProcessRunning(product);
}

// Runs the fetched installer through the setup launch; true when it reported success.
bool RunInstaller(const AgentWindow& window, const std::string& installer) {
  const std::string switches = "/OriginalInfoFile=\"" + Files().info + "\"";
  State().stage = kStageInstalling;
  NotifyListener(42, 1);
  TraceStep(10);
  const SetupContext ctx{FileInfo(), InfoSwitch(kTransientBackgroundUpdate), window.mainWindow,
                         window.captionLabel, window.activityBar};
  // The folder goes after every run; a second install of the same run needs it again.
  ForceDirectories(SetupFolder());
  const bool ok = RunSetup(ctx, SetupFolder(), installer, FileInfo().GetAgentFileName(), switches);
  RemoveTree(SetupFolder(), false);
  TraceStep(11);
  NotifyListener(42, 2);
  return ok;
}

// The finish message; false when the user does not want the product started again.
bool TellFinish(bool ok, bool restart, const InfoSettings& info, const BoxLook& look) {
  if (!ok || !(InfoSwitch(kTransientInformFinish) || State().checkMode == kCheckRunning))
    return true;
  const std::string first = WithProgramName("s16", info);
  if (restart) return AskYesNo(1, first + UpdateText("s17"), look.confirm, look.buttons, look.charset);
  ShowAttentionBox(1, first, look.attention, look.buttons, look.charset);
  return true;
}

void RestartProduct(const std::string& product) {
  const std::string program = UnquoteTrimmed(product, false);
  DWORD error = 0;
  StartProgram(ProcessStart{program, "\"" + program + "\"", SW_SHOWNORMAL, 0, ""},
               "RestartProcess", error);
}

// The product's program as "RunningProcess" names it, with the path macros over the ORIGINAL
// file's folders expanded.
std::string ProductPath() {
  const OriginalSettings o = OriginalNow();
  SetInstallFolders(o.targetDir, o.sharedDir, o.auxiliaryDir);
  return ExpandPathMacros(Trim(InfoNow().runningProcess));
}

// The steps after the download offer was accepted; true when the installer reported success.
bool FetchAndInstall(const AgentWindow& window, const InfoSettings& info, const BoxLook& look) {
  State().stage = kStageFetchingFile;
  NotifyListener(41, 1);
  std::string error;
  bool fetched = DownloadFileAU(window, info.downloadURL_UPDATE, info.nameOfUpdateFile,
                                DownloadKind::kUpdate, error);
  NotifyListener(41, 2);
  if (fetched) fetched = ConfirmInstall(info, look);
  if (!fetched) return false;
  TraceStep(7);
  const std::string product = ProductPath();
  const bool restart = ShutDownProduct(info, product, look) && InfoSwitch(kTransientRestartProcess);
  // The file that was fetched and checked is the one that runs and goes.
  const std::string installer = ProgramFolderFile(FileNamePart(info.nameOfUpdateFile));
  const bool ok = RunInstaller(window, installer);
  if (ok) WriteOriginal(Ini(), Files().original, OriginalWrite::kVersionOriginal, info.versionNew);
  DeleteFileA(installer.c_str());
  const bool answer = TellFinish(ok, restart, info, look);
  TraceStep(12);
  TracePid() << ' ' << restart << ' ' << answer << " >" << product << '<' << EndLine;
  if (restart && answer) RestartProduct(product);
  return ok;
}

}  // namespace

bool PerformAutoUpdate(const AgentWindow& window) {
  LogMsg("PerformAutoUpdate() - START");
  TraceStep(4);
  const InfoSettings info = InfoNow();
  const BoxLook look = BoxLookNow();
  bool ok = false;
  if (!info.downloadURL_UPDATE.empty() && !info.nameOfUpdateFile.empty()) {
    TraceStep(5);
    if (OfferDownload(info, look)) {
      TraceStep(6);
      ok = FetchAndInstall(window, info, look);
    }
  }
  TraceStep(13);
  LogMsg(std::string("PerformAutoUpdate() - END    Result=") + (ok ? "TRUE" : "FALSE"));
  return ok;
}

}  // namespace agent
