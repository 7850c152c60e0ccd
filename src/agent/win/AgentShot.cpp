// AgentShot: the due test, the check question and PerformShot.
#include "agent/win/AgentShot.h"

#include <windows.h>

#include "agent/AgentDecision.h"
#include "agent/AgentSteps.h"
#include "agent/win/AgentControl.h"
#include "agent/win/AgentDownload.h"
#include "agent/win/AgentUpdate.h"
#include "agent/win/AgentWindow.h"
#include "net/win/InetHTTP.h"
#include "payload/StubState.h"
#include "ui/KMsgBox.h"
#include "util/AgentLog.h"
#include "util/Dates.h"
#include "util/KDebug.h"
#include "util/MessagePump.h"
#include "util/PathText.h"
#include "util/Text.h"
#include "util/win/DiagnosticMode.h"
#include "util/win/Files.h"

namespace agent {
namespace {

constexpr char kTestModeNote[] =
    "<P><P><T><B>PLEASE NOTE</B> - You are now running in <B>Test Mode</B>!";

// The real size of the file the INFO file announces: in the folder, else over HTTP (outside test
// mode, when connected); -1 when it cannot be had. location: where it was looked for last.
std::int64_t ActualSize(const SizeTarget& target, const std::string& downloadURL,
                        std::string& location) {
  const std::string base = InTestMode() ? TestModeURL() : downloadURL;
  location = SizeTestFileLocation(base, target.name);
  if (FileExists(location)) return FileSizeByName(location);
  std::string why;
  if (InTestMode() || !IsInternetConnected(why)) return -1;
  location = SizeTestHttpLocation(base, target.name);
  return HTTP_GetFileSize(location);
}

AUDecision Decide(bool fetched, std::int64_t now) {
  const InfoSettings i = InfoNow();
  DecisionInput in = DecisionInputFrom(OriginalNow(), i);
  in.infoFetched = fetched;
  in.now = now;
  in.checkMode = State().checkMode;
  const SizeTarget target = SizeTestTarget(i.autoInform, i.sizeOfUpdateFile, i.nameOfUpdateFile,
                                           i.sizeOfInformFile, i.nameOfInformFile);
  std::string location;
  std::int64_t actual = -1;
  const AUDecision d = GetOkToPerformAU(in, target.expected, [&] {
    actual = ActualSize(target, i.downloadURL_UPDATE, location);
    return actual;
  });
  if (d.code == kAUSizeMismatch) {
    LogMsg("  InfoSize=" + std::to_string(target.expected));
    LogMsg("  HttpSize=" + std::to_string(actual));
    LogMsg("  URL=" + location);
  }
  TracePid() << " GetOkToPerformAU=" << d.code << EndLine;
  LogMsg("GetOkToPerformAU = " + std::to_string(d.code) + " - " + d.reason);
  return d;
}

void RecordOffer(std::int64_t now) {
  WriteOriginal(Ini(), Files().original, OriginalWrite::kReAskSecondsLast, now);
  WriteOriginal(Ini(), Files().original, OriginalWrite::kStamp, InfoNow().stamp);
}

void HandOver(const AgentWindow& window) {
  if (InfoNow().autoInform == 1) {
    PerformAutoInform(window);
  } else if (PerformAutoUpdate(window)) {
    ReStartAutoUpdateExe(window);
  }
}

// The end of a manual check that did nothing: why, in a box.
void TellManualResult(const AUDecision& d, const std::string& infoError) {
  std::string connectionError;
  const bool connected = IsInternetConnected(connectionError);
  TracePid() << " TestMode=" << InTestMode() << " InternetConnected=" << connected << EndLine;
  const BoxLook look = BoxLookNow();
  if (!InTestMode() && !connected) {
    std::string text = UpdateText("s2");
    if (!connectionError.empty()) text += "<P><P>" + connectionError;
    ShowErrorBox(0, text, look.error, look.buttons, look.charset);
  } else if (!InTestMode() && !infoError.empty()) {
    ShowErrorBox(0, infoError, look.error, look.buttons, look.charset);
  } else {
    std::string text = UpdateText("s21");
    if (DiagnosticMode())
      text += "<P><P>(" + std::to_string(d.code) + " - " + d.reason + ")   ";
    ShowAttentionBox(1, text, look.attention, look.buttons, look.charset);
  }
}

}  // namespace

ShotStatus ShotTimeStatusNow(const AgentState& state) {
  const OriginalSettings o = OriginalNow();
  ScheduleInput in;
  in.now = NowSeconds();
  in.probeSecondsInterval = o.probeSecondsInterval;
  in.probeSecondsLast = o.probeSecondsLast;
  in.lastCheckInMemory = state.lastCheckInMemory;
  in.automaticChecksEnabled = state.automaticChecks;
  in.forcedCheck = state.forcedCheck;
  in.testMode = state.testMode.testMode;
  return ShotTimeStatus(in);
}

bool ConfirmCheck(ShotStatus) {
  const bool testMode = CheckTestMode(true);
  const std::string source = testMode ? TestModeURL() : FileInfo().GetUpdateServer();
  std::string middle = UpdateText("s23");
  if (source.size() < 2 || source[1] == ':') middle.clear();
  const std::string note = testMode ? kTestModeNote : "";
  const std::string text = ReplaceAll(UpdateText("s22") + middle + UpdateText("s24") + note,
                                      "PROG_NAME", OriginalNow().programName);
  const BoxLook look = BoxLookNow();
  return AskYesNo(1, text, look.confirm, look.buttons, look.charset);
}

void PerformShot(const AgentWindow& window) {
  TracePid() << " Fire  " << DateTimeDMonY(NowDateTime()) << EndLine;
  CheckTestMode(true);
  bool done = false;
  State().stage = kStageFetchingInfo;
  NotifyListener(40, 1);
  std::string infoError;
  const bool fetched = DownloadFileAU(window, FileInfo().GetUpdateServer(), Files().info,
                                      DownloadKind::kInfo, infoError);
  NotifyListener(40, 2);
  const std::int64_t now = NowSeconds();
  WriteOriginal(Ini(), Files().original, OriginalWrite::kProbeSecondsLast, now);
  State().lastCheckInMemory = now;
  const AUDecision d = Decide(fetched, now);
  if (d.ok) {
    TracePid() << " ==== PerformShot-1 ====" << EndLine;
    done = true;
    RecordOffer(now);
    HandOver(window);
    TracePid() << " ==== PerformShot-2 ====" << EndLine;
  }
  if (State().checkMode != kCheckRunning) return;
  YieldWait(0, 1000);
  ShowWindow(window.mainWindow, SW_HIDE);
  if (!done) TellManualResult(d, infoError);
}

}  // namespace agent
