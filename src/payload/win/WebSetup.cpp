// WebSetup: WebSetupTick and WebDownload, the web installer's way to its setup file.
#include "payload/win/WebSetup.h"

#include <windows.h>

#include "net/CommUtils.h"
#include "net/win/InetHTTP.h"
#include "payload/ExitCodes.h"
#include "payload/LangDefaults.h"
#include "payload/StubState.h"
#include "payload/TGFileInfo.h"
#include "payload/WebSetupRules.h"
#include "payload/win/SetupContext.h"
#include "payload/win/SetupFolder.h"
#include "payload/win/StubSetup.h"
#include "ui/KMsgBox.h"
#include "ui/KProgBar.h"
#include "ui/win/ProgressCaption.h"
#include "util/KDebug.h"
#include "util/MessagePump.h"
#include "util/PathText.h"
#include "util/ProcessFacts.h"
#include "util/win/Files.h"
#include "util/win/ProcessSwitches.h"

namespace {

constexpr const char* kBadToken = "Bad Secret Token!";
// The answer No: nothing to show unless something else went wrong too.
constexpr const char* kDeclined = "!";

std::string Buttons(const TGFileInfo& own) {
  return own.GetLangString("BtnText", payload::kLangButtons);
}

// The program file as it is, cut back to its real end when only a little follows it, with the
// agent flag set, beside the extracted files and with the program's date.
void WriteWebAgentCopy(const std::string& agentName) {
  const std::string program = ProgramFullPath();
  const std::string image = ReadFileBytes(program, 0, 0);
  const std::string target = JoinPath(SetupFolder(), agentName);
  if (image.empty() ||
      !WriteStringToFile(target, websetup::WebAgentImage(image), FileDosDateTime(program), false))
    TracePid() << " WebSetupTick: no agent copy written to " << target << EndLine;
}

// The question before a download; false when the user declines.
bool UserAgrees(const TGFileInfo& own) {
  const std::string text = websetup::DownloadQuestion(
      own.GetLangString("s11", payload::kLangDownloadQuestion), own.GetWebFileSize());
  return AskYesNo(0, text, own.GetLangString("Confirm", payload::kLangConfirm), Buttons(own),
                  own.GetLangCharset());
}

// Asks, checks the connection and downloads url into file; the error text ("!" when the user
// declined).
std::string FetchSetupFile(const SetupContext& ctx, const std::string& url,
                           const std::string& file) {
  const TGFileInfo& own = ctx.own;
  std::string error;
  SetProgressCaption(ctx.captionLabel, own.GetLangString("s10", payload::kLangDownloading),
                     own.GetLangFontName(), own.GetLangCharset(), own.GetLangFontSize());
  if (own.AskBeforeDownload() && !ctx.hide && !UserAgrees(own)) error = kDeclined;
  std::string why;
  if (!IsInternetConnected(why)) {
    error = own.GetLangString("s12", payload::kLangNoConnection);
    if (!why.empty()) error += "<P><P>" + why;
  }
  SetDownloadAbort(false);
  TProgBar& relay = ProgBar();
  if (error.empty()) {
    std::string memory;
    HTTP_DownloadFile(ctx.hide ? nullptr : ctx.mainWindow, url, file, memory, &relay, error);
  }
  return error;
}

}  // namespace

void WebSetupTick(const SetupContext& ctx) {
  const TGFileInfo& own = ctx.own;
  std::string address = own.GetWebAddress();
  const std::string agentName = own.MakesAgent() ? own.GetAgentFileName() : "";
  if (!agentName.empty()) WriteWebAgentCopy(agentName);
  if (!own.IsWebAlwaysDownload()) {
    const std::string folder = ParentFolder(ProgramFullPath());
    if (FileExists(websetup::LocalSetupFile(folder, own.GetWebFileName()))) address = folder;
  }
  WebDownload(ctx, SetupFolder(), address, own.GetWebFileName());
}

void WebDownload(const SetupContext& ctx, const std::string& folder, const std::string& address,
                 const std::string& fileName) {
  const TGFileInfo& own = ctx.own;
  const std::string url = address + "/" + fileName;
  std::string error;
  bool deleteAfter = false;
  std::string file = websetup::LocalSetupFile(address, fileName);
  if (!FileExists(file)) {
    file = SystemTempFolder() + fileName;
    error = FetchSetupFile(ctx, url, file);
    deleteAfter = error.empty();
    // The finished bar stays a moment where someone sees it.
    if (!ctx.hide) YieldWait(0, 300);
    ProgressProc(progress::kSet, 0, 10, 0, 1, "");
  }
  int failure = error == kDeclined ? exitcode::kDownloadDeclined : exitcode::kDownloadFailed;
  if (error.empty()) {
    const TGFileInfo setup(file);
    // An HTML error page gets its own text; any other foreign file is refused by its token.
    if (!setup.SameWebToken(own) && !CheckHtmlErrorPage(file, "", url, error, kBadToken))
      failure = exitcode::kDamagedSetup;
  }
  if (error.empty()) {
    RunSetup(ctx, folder, file, "", CommandArguments());
  } else {
    SetStubExitCode(failure);
  }
  if (deleteAfter) DeleteFileA(file.c_str());
  if (!error.empty() && error != kDeclined)
    ShowErrorBox(0, error, own.GetLangString("Error", payload::kLangError), Buttons(own),
                 own.GetLangCharset());
}
