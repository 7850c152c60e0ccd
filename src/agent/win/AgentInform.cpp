// AgentInform: PerformAutoInform: the notice of a release, fetched, checked and shown once.
#include <windows.h>

#include "agent/AgentSteps.h"
#include "agent/InformSplit.h"
#include "agent/win/AgentControl.h"
#include "agent/win/AgentDownload.h"
#include "agent/win/AgentUpdate.h"
#include "agent/win/AgentWindow.h"
#include "ui/win/KRichEditBox.h"
#include "util/AgentLog.h"
#include "util/KDebug.h"
#include "util/PathText.h"

namespace agent {
namespace {

void TraceStep(int n) {
  TracePid() << " ==== PerformAutoInform-" << std::to_string(n) << " ====" << EndLine;
}

// Shows the notice of the fetched file; true when it (or its link) was shown.
bool ShowNotice(const AgentWindow& window, const InfoSettings& info) {
  TraceStep(3);
  // The file shown is the one that was fetched and checked: its name part in the program folder.
  const std::string file = ProgramFolderFile(FileNamePart(info.nameOfInformFile));
  const InformText text = SplitInform(ReadInformFile(file));
  const BoxFont font = BoxFontNow();
  const bool shown = ShowRichTextNotice(
      window.mainWindow, UpdateText("s34"), UpdateText("s35"), text.notice,
      info.downloadURL_INFORM, static_cast<int>(Low32(info.autoInformW)),
      static_cast<int>(Low32(info.autoInformH)), font.face, font.points, font.charset);
  if (shown) WriteOriginal(Ini(), Files().original, OriginalWrite::kVersionOriginal, info.versionNew);
  TraceStep(4);
  return shown;
}

}  // namespace

void PerformAutoInform(const AgentWindow& window) {
  LogMsg("PerformAutoInform() - START ");
  TraceStep(1);
  const InfoSettings info = InfoNow();
  bool shown = false;
  if (!info.downloadURL_UPDATE.empty() && !info.nameOfInformFile.empty()) {
    TraceStep(2);
    State().stage = kStageFetchingFile;
    NotifyListener(41, 1);
    std::string error;
    const bool fetched = DownloadFileAU(window, info.downloadURL_UPDATE, info.nameOfInformFile,
                                        DownloadKind::kInform, error);
    NotifyListener(41, 2);
    if (fetched) shown = ShowNotice(window, info);
  }
  LogMsg(std::string("PerformAutoInform() - END ") + (shown ? "TRUE" : "FALSE"));
}

}  // namespace agent
