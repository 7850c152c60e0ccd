// SetupFolder: the extraction folder, the roomier-drive fallback and the temporary-drive question.
#include "payload/win/SetupFolder.h"

#include "payload/LangDefaults.h"
#include "payload/TempSpace.h"
#include "payload/TGFileInfo.h"
#include "ui/KMsgBox.h"
#include "ui/KMsgBoxOptions.h"
#include "util/KDebug.h"
#include "util/Numbers.h"
#include "util/Text.h"
#include "util/win/Files.h"

namespace {

// Chosen once per run.
struct TempFolderState {
  // Made on the first SetupFolder call and kept for the rest of the run.
  std::string setupFolder;
  // The root on the roomier drive. It stays empty while no drive beats the temp drive.
  std::string alternativeRoot;
  // The numbered folder under alternativeRoot, made by AlternativeFolder.
  std::string alternativeFolder;
};

// The function-local static is built on first use.
TempFolderState& State() {
  static TempFolderState state;
  return state;
}

// prefix + a random number from 10000 to 100000 naming nothing that exists yet; empty when no
// free name was found.
std::string FreshFolderName(const std::string& prefix) {
  // Any existing file or folder of that name counts as taken, because only the presence of
  // attributes is tested.
  return FreshNumberedName(prefix, RandomInRange(kFolderNumberLow, kFolderNumberHigh),
                           [](const std::string& name) {
                             return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
                           });
}

}  // namespace

std::string SetupFolderFor(const std::string& programFile) {
  // Named from the program file's DOS date-time, so a copy that keeps the file time computes the
  // same folder.
  return SetupFolderName(SystemTempFolder(), FileDosDateTime(programFile));
}

std::string SetupFolder() {
  TempFolderState& state = State();
  if (state.setupFolder.empty()) {
    const std::string folder = SetupFolderFor(ProgramFile());
    // A folder of the same name left from an earlier run is removed first, so its contents do not
    // mix with this extraction.
    if (DirectoryExists(folder)) RemoveTree(folder, true);
    ForceDirectories(folder);
    state.setupFolder = folder;
  }
  return state.setupFolder;
}

bool EnoughTempSpace(const std::string& folder, const std::string& sourceFile) {
  const TGFileInfo source(sourceFile);
  // The requirement comes from the source file's trailer for this folder's cluster size. Free
  // space must exceed it strictly, and the folder must exist.
  return source.GetRequiredSpace(folder) < DiskFreeSpace(folder) && DirectoryExists(folder);
}

double ProbeDriveFreeSpace(char letter) {
  const std::string root = std::string(1, letter) + ":\\";
  // Only fixed drives are probed. Any other drive type counts as 0 free bytes.
  if (GetDriveTypeA(root.c_str()) != DRIVE_FIXED) return 0;
  std::string probe = root + "TEMP";
  // When X:\TEMP already exists, the probe uses a fresh numbered X:\TEMP\TEMPnnnnn instead, so the
  // final removal touches only the folder made here.
  if (GetFileAttributesA(probe.c_str()) != INVALID_FILE_ATTRIBUTES) {
    probe = FreshFolderName(probe + "\\TEMP");
    if (probe.empty()) return 0;
  }
  ForceDirectories(probe);
  const std::string file = probe + "\\~aa.tmp";
  // The two-byte test file shows whether the drive takes writes. If the file is not there
  // afterwards, the drive counts as 0.
  WriteStringToFile(file, "aa", 0, false);
  const double free = FileExists(file) ? DiskFreeSpace(probe) : 0;
  RemoveTree(probe, false);
  return free;
}

bool FindRoomierDrive() {
  TempFolderState& state = State();
  if (state.alternativeRoot.empty()) {
    std::vector<DriveRoom> drives;
    // Only drives C, D and E are candidates.
    for (const char letter : {'C', 'D', 'E'})
      drives.push_back({letter, ProbeDriveFreeSpace(letter)});
    const std::string temp = SystemTempFolder();
    const char current = temp.empty() ? ' ' : UpperCase(temp.substr(0, 1))[0];
    const char best = RoomierDriveLetter(current, drives);
    // When the temp drive has the most room, alternativeRoot stays empty and false is returned. An
    // empty root also means not yet searched, so the next call probes again.
    if (best != current) {
      const std::string tempOnBest = std::string(1, best) + ":\\TEMP";
      state.alternativeRoot = AlternativeRootOn(best, DirectoryExists(tempOnBest));
    }
    TracePid() << " FindRoomierDrive: " << state.alternativeRoot << EndLine;
  }
  return !state.alternativeRoot.empty();
}

std::string AlternativeFolder() {
  TempFolderState& state = State();
  // Returns empty until FindRoomierDrive has set a root. The name is kept once chosen, so later
  // calls return the same folder.
  if (state.alternativeFolder.empty() && !state.alternativeRoot.empty()) {
    // A folder that cannot be made keeps its name: the extraction then reports the failed write.
    state.alternativeFolder = FreshFolderName(state.alternativeRoot + "_");
    if (!state.alternativeFolder.empty()) ForceDirectories(state.alternativeFolder);
  }
  return state.alternativeFolder;
}

void RemoveAlternativeFolder() {
  const std::string& folder = State().alternativeFolder;
  if (!folder.empty()) RemoveTree(folder, false);
}

bool ConfirmTempSpace(const std::string& folder, const std::string& /*sourceFile*/,
                      const TGFileInfo& reader) {
  const LangLookup lang = [&reader](const std::string& key, const std::string& def) {
    return reader.GetLangString(key, def);
  };
  const std::string text = TempNoticeText(reader.ShowTempNotice(), reader.GetRequiredSpace(folder),
                                          DiskFreeSpace(folder), folder, lang);
  // No text means neither the notice nor low space applies, so extraction goes ahead without
  // asking.
  if (text.empty()) return true;
  // Mode 0: no owner of its own; the caption becomes the box's heading.
  return AskYesNo(0, text, lang("Confirm", payload::kLangConfirm),
                  lang("BtnText", payload::kLangButtons), reader.GetLangCharset());
}

void ResetTempFolderState(const std::string& alternativeRoot) {
  // Every chosen folder is forgotten, so later calls choose anew. The given root stands in for
  // FindRoomierDrive's search, and an empty root lets that search run again.
  State() = TempFolderState{};
  State().alternativeRoot = alternativeRoot;
}
