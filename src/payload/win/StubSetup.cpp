// StubSetup: RunSetup and the engine hand-off, and the setup folder's removal at the main window's
// teardown.
#include "payload/win/StubSetup.h"

#include <windows.h>

#include "payload/EngineCommand.h"
#include "payload/ExitCodes.h"
#include "payload/LangDefaults.h"
#include "payload/SetupSteps.h"
#include "payload/StubState.h"
#include "payload/TGFileInfo.h"
#include "payload/UnPackRules.h"
#include "payload/win/SetupContext.h"
#include "payload/win/SetupFolder.h"
#include "payload/win/Spanned.h"
#include "payload/win/UnPack.h"
#include "ui/KMsgBox.h"
#include "ui/KProgBar.h"
#include "ui/win/ProgressCaption.h"
#include "util/KDebug.h"
#include "util/MessagePump.h"
#include "util/PathText.h"
#include "util/ProcessFacts.h"
#include "util/win/Files.h"
#include "util/win/IniFiles.h"
#include "util/win/ProcessStart.h"
#include "util/win/WinHandles.h"

namespace {

// The product's shortcuts named by the agent's settings files beside the program.
struct Shortcuts {
  std::string startUp;
  std::string checkForUpdate;
};

std::string ProgramFolder() {
  return FolderPart(ProgramFullPath());
}

Shortcuts RememberShortcuts(const TGFileInfo& own) {
  const std::string original = ProgramFolder() + own.GetOriginalFileName();
  return {ReadIniString(original, "UnInstall", "StartUpLink", ""),
          ReadIniString(original, "UnInstall", "CheckforNewUpdateLink", "")};
}

void RemoveShortcut(const std::string& info, const char* key, const std::string& link) {
  if (ReadIniString(info, "NewSetup", key, "0") == "1" && !link.empty() && FileExists(link))
    DeleteFileA(link.c_str());
}

void RemoveShortcuts(const TGFileInfo& own, const Shortcuts& links) {
  const std::string info = ProgramFolder() + own.GetInfoFileName();
  RemoveShortcut(info, "RemoveStartUpShortcut", links.startUp);
  RemoveShortcut(info, "RemoveCheckForNewUpdateShortcut", links.checkForUpdate);
}

// In the foreground the progress window stays at least this long, so that it does not flash by
// on a small installer; a hidden run never waits for it.
constexpr DWORD kProgressShownAtLeastMs = 500;

// Starts the engine shown or hidden; the process handle, or none with the system's error code.
win::UniqueHandle StartEngine(const std::string& program, const std::string& commandLine,
                              bool foreground, DWORD& error) {
  ProcessStart start;
  start.program = program;
  start.commandLine = commandLine;
  start.showCommand = foreground ? SW_SHOW : SW_HIDE;
  return StartProgram(start, "RunSetup", error);
}

// Starts the engine, waits for it and its dialogs, takes over its exit code; true when it deleted
// the hand-off atom.
bool RunEngine(const SetupContext& ctx, const std::string& folder, const std::string& engineEntry,
               const std::string& extraArgs) {
  const bool foreground = !ctx.hide;
  const std::string tag = ThreadTag(GetCurrentThreadId());
  const EngineLaunch launch{folder, engineEntry,       extraArgs,
                            tag,    ProgramFullPath(), ThisIs_AutoUpdateProg()};
  const Shortcuts links = RememberShortcuts(ctx.own);
  const std::string cmd = EngineCommandLine(launch);
  TracePid() << " ==== WinExec(Engine.exe) >>" << cmd << "<<" << EndLine;
  const std::string atomName = HandOffAtomName(tag);
  GlobalAddAtomA(atomName.c_str());
  DWORD startError = 0;
  const win::UniqueHandle process =
      StartEngine(SetTrailingBackslash(folder, true) + EngineFileName(engineEntry), cmd, foreground,
                  startError);
  ShowWindow(ctx.mainWindow, SW_HIDE);
  // The handle is waited for, not the exit code: an engine that ends with 259 (the code of a
  // running process) must not keep the stub waiting for ever.
  PumpUntilSignalled(process.get());
  DWORD code = 0;
  if (process && GetExitCodeProcess(process.get(), &code)) {
    SetStubExitCode(static_cast<int>(code));
  } else {
    SetStubExitCode(startError != 0 ? static_cast<int>(startError) : 1);
  }
  const std::string dialogClass = EngineDialogClass(tag);
  while (FindWindowA(dialogClass.c_str(), nullptr) != nullptr) YieldX(100);
  const ATOM atom = GlobalFindAtomA(atomName.c_str());
  const bool result = atom == 0;
  if (!result) GlobalDeleteAtom(atom);
  if (result) RemoveShortcuts(ctx.own, links);
  return result;
}

// The exit code of a run whose extraction started no engine.
int NoEngineExitCode(const UnPackResult& unpacked) {
  if (unpacked.engineNameRefused) return exitcode::kEngineNameRefused;
  if (!unpacked.checksumOK || !unpacked.intact) return exitcode::kDamagedSetup;
  if (unpacked.diskCancelled) return exitcode::kDiskCancelled;
  return exitcode::kNoEngine;
}

}  // namespace

bool RunSetup(const SetupContext& ctx, const std::string& folder, const std::string& sourceFile,
              const std::string& agentName, const std::string& extraArgs) {
  const bool foreground = !ctx.hide;
  bool result = false;
  const TGFileInfo reader(sourceFile);
  std::string target = folder;
  if (reader.ShowActivityBar()) ShowWindow(ctx.activityBar, SW_SHOW);
  SetProgressCaption(ctx.captionLabel, reader.GetLangString("s1", payload::kLangExtracting),
                     reader.GetLangFontName(), reader.GetLangCharset(), reader.GetLangFontSize());
  if (!EnoughTempSpace(target, sourceFile) && FindRoomierDrive()) {
    const std::string alternative = AlternativeFolder();
    if (!alternative.empty()) target = alternative;
  }
  Trace() << "========= ForegroundOp=" << foreground << " ==========" << EndLine;
  if (foreground && !ConfirmTempSpace(target, sourceFile, reader)) {
    SetStubExitCode(exitcode::kSpaceDeclined);
    RemoveAlternativeFolder();
    return false;
  }
  const std::string buttons = reader.GetLangString("BtnText", payload::kLangButtons);
  const DiskPrompt prompt{reader.GetLangString("s8", payload::kLangInsertDisk),
                          reader.GetLangString("Attention", payload::kLangAttention), buttons,
                          reader.GetLangCharset()};
  const bool forcePrompt = IsForcePrompt();
  if (foreground) {
    ShowWindow(ctx.mainWindow, SW_SHOW);
    YieldX(0);  // painted before the work starts
  }
  const DWORD shownAt = GetTickCount();
  const UnPackResult unpacked =
      UnPackSetup(sourceFile, target, agentName, &ProgressProc, prompt, forcePrompt);
  const DWORD shown = GetTickCount() - shownAt;
  if (foreground && shown < kProgressShownAtLeastMs) YieldWait(0, kProgressShownAtLeastMs - shown);
  if (!unpacked.engineEntry.empty() && unpacked.checksumOK) {
    result = RunEngine(ctx, target, unpacked.engineEntry, extraArgs);
  } else {
    SetStubExitCode(NoEngineExitCode(unpacked));
  }
  if (!unpacked.checksumOK) {
    ShowErrorBox(0, reader.GetLangString("s7", payload::kLangBadCrc),
                 reader.GetLangString("Error", payload::kLangError), buttons,
                 reader.GetLangCharset());
  }
  RemoveAlternativeFolder();
  return result;
}

void RemoveSetupFolder() {
  RemoveTree(SetupFolder(), false);
}
