// AgentDownload: DownloadFileAU and its build-token check.
#include "agent/win/AgentDownload.h"

#include <windows.h>

#include "agent/AgentSteps.h"
#include "agent/InformSplit.h"
#include "agent/AgentUpdateRules.h"
#include "agent/win/AgentControl.h"
#include "agent/win/AgentWindow.h"
#include "net/CommUtils.h"
#include "net/DownloadAbort.h"
#include "net/win/InetHTTP.h"
#include "payload/StubState.h"
#include "payload/TGFileInfo.h"
#include "ui/KMsgBox.h"
#include "ui/KProgBar.h"
#include "ui/win/ProgressCaption.h"
#include "util/AgentLog.h"
#include "util/KDebug.h"
#include "util/MessagePump.h"
#include "util/PathText.h"
#include "util/ProcessFacts.h"
#include "util/win/Files.h"

namespace agent {
namespace {

// An INFO file read from a folder is read only up to this size (as the HTTP client's memory
// downloads are bounded too).
constexpr std::int64_t kInfoReadLimit = 32 << 20;
// A notice is a short text: a larger file is not read (and so matches no token).
constexpr std::int64_t kInformReadLimit = 1 << 20;

const char* StatusKey(DownloadKind kind) {
  switch (kind) {
    case DownloadKind::kInfo: return "s31";
    case DownloadKind::kUpdate: return "s32";
    default: return "s33";
  }
}

OwnFileNames OwnNames() {
  return OwnFileNames{FileInfo().GetAgentFileName(), FileNamePart(ProgramFullPath()),
                      FileNamePart(Files().info), FileNamePart(Files().original),
                      FileNamePart(LogFileName())};
}

void ShowFolderProgress() {
  ProgressProc(progress::kSet, 0, 10, 0, 1, "");
  for (int i = 0; i < 10; ++i) {
    ProgressProc(progress::kStep, 0, 0, 0, 0, "");
    YieldWait(0, 300);
  }
  ProgressProc(progress::kSet, 0, 0, 0, 0, "");
}

// The folder source: the INFO file's text into content, or the file copied whole into local
// (through a partial file that takes its name only once complete); true when anything came.
bool FetchFromFolder(const std::string& source, DownloadKind kind, const std::string& local,
                     std::string& content) {
  if (kind == DownloadKind::kInfo) {
    content = ReadFileBytes(source, kInfoReadLimit, 0);
    return !content.empty();
  }
  if (FileSizeByName(source) <= 0) return false;
  const std::string part = local + ".part";
  if (CopyFileA(source.c_str(), part.c_str(), FALSE) &&
      MoveFileExA(part.c_str(), local.c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  DeleteFileA(part.c_str());
  return false;
}

void ReportFetchError(const std::string& source) {
  const BoxLook look = BoxLookNow();
  std::string text;
  if (DownloadAborted()) {
    text = UpdateText("s3");
  } else if ((source.size() > 1 && source[1] == ':') || source.rfind("\\\\", 0) == 0) {
    text = source + "<P><P>" + UpdateText("s4");
  } else {
    text = source + "<P><P>" + UpdateText("s5");
  }
  LogMsg("ATTENTION: " + text);
  ShowAttentionBox(0, text, look.attention, look.buttons, look.charset);
}

bool AcceptFetchedFile(const std::string& local, const std::string& source, DownloadKind kind) {
  if (TokenMatches(local, kind)) return true;
  std::string text;
  CheckHtmlErrorPage(local, "", source, text, "Bad Secret Token!");
  DeleteFileA(local.c_str());
  LogMsg("ERROR: " + text);
  const BoxLook look = BoxLookNow();
  ShowErrorBox(0, text, look.error, look.buttons, look.charset);
  return false;
}

}  // namespace

std::string ReadInformFile(const std::string& path) {
  return FileSizeByName(path) <= kInformReadLimit ? ReadFileBytes(path, kInformReadLimit, 0) : "";
}

bool TokenMatches(const std::string& path, DownloadKind kind) {
  if (!FileExists(path)) return false;
  if (kind == DownloadKind::kUpdate) {
    const TGFileInfo other(path);
    return other.GetBuildToken(true) == FileInfo().GetBuildToken(true);
  }
  if (kind == DownloadKind::kInform)
    return SplitInform(ReadInformFile(path)).token == FileInfo().GetBuildToken(true);
  return false;
}

bool DownloadFileAU(const AgentWindow& window, const std::string& locationIn,
                    const std::string& nameIn, DownloadKind kind, std::string& error) {
  error.clear();
  const std::string name = FileNamePart(nameIn);
  const std::string refused = RefusedFileName(name, OwnNames(), kind == DownloadKind::kInfo);
  if (!refused.empty()) {
    LogMsg("Download REFUSED: \"" + nameIn + "\" is " + refused);
    TracePid() << " DownloadFileAU refused: " << nameIn << EndLine;
    return false;
  }
  const bool testMode = InTestMode();
  const std::string location = testMode ? TestModeURL() : locationIn;
  std::string source = location + "\\" + name;
  TracePid() << " DownloadFileAU: " << source << EndLine;
  LogMsg(std::string("TestMode=") + (testMode ? "TRUE" : "FALSE"));
  LogMsg("Download START: " + source);

  const bool show = kind == DownloadKind::kUpdate && InfoSwitch(kTransientConfirmDownload) &&
                    State().checkMode != kCheckRunning;
  if (show) ShowWindow(window.mainWindow, SW_SHOW);
  const BoxFont font = BoxFontNow();
  SetProgressCaption(window.captionLabel, UpdateText(StatusKey(kind)), font.face, font.charset,
                     font.points);

  const std::string local = kind == DownloadKind::kInfo ? "" : ProgramFolderFile(name);
  std::string content;
  std::string why;
  if (FileExists(source)) {
    if (FetchFromFolder(source, kind, local, content) && show) ShowFolderProgress();
  } else if (!testMode && IsInternetConnected(why)) {
    YieldWait(0, 500);
    source = location + "/" + name;
    SetDownloadAbort(false);
    HWND progressWindow = State().checkMode == kCheckRunning ? window.mainWindow : nullptr;
    HTTP_DownloadFile(progressWindow, source, local, content, &ProgBar(), error);
    YieldWait(0, 500);
  }
  if (show) ShowWindow(window.mainWindow, SW_HIDE);
  LogMsg("Download END:   " + source);

  if (kind == DownloadKind::kInfo) {
    if (error.empty() && !content.empty()) CheckHtmlErrorPage("", content, source, error, "");
    const bool result = error.empty() && !content.empty();
    WriteStringToFile(ProgramFolderFile(name), content, 0, false);
    if (!error.empty() && error[0] == '3') error.clear();
    return result;
  }
  if (error.empty()) return AcceptFetchedFile(local, source, kind);
  if (source.size() > 2 && InfoSwitch(kTransientConfirmDownload)) ReportFetchError(source);
  return false;
}

void JustDownloadInfoFile(const AgentWindow& window) {
  TraceLine("-------------- JustDownloadInfoFile ---------------");
  NotifyListener(40, 1);
  std::string error;
  DownloadFileAU(window, FileInfo().GetUpdateServer(), Files().info, DownloadKind::kInfo, error);
  NotifyListener(40, 2);
}

}  // namespace agent
