// AgentSettings: the agent's two settings files. The ORIGINAL file is put in place with the
// product and describes the installed release, the check schedule, the product's folders and
// shortcuts and the look of the agent's boxes; the INFO file is fetched from the update server at
// every check and describes the newest release. This unit knows every key, its type and default,
// the reading and writing rules and the in-memory overrides of some INFO switches; the files are
// reached through the IniSource and IniSink seams, so the rules stay portable.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/KMsgBoxOptions.h"

namespace agent {

// ---- Seams ----------------------------------------------------------------------------------

// Reads one value: the text, or def when the file, section or key is missing or the value is
// empty.
class IniSource {
 public:
  virtual ~IniSource() = default;
  virtual std::string Read(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& def) const = 0;
};

// Writes key=value into the section, creating what is missing; true on success.
class IniSink {
 public:
  virtual ~IniSink() = default;
  virtual bool Write(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) = 0;
};

// ---- Where the files lie ----------------------------------------------------------------------

struct SettingsPaths {
  std::string info;
  std::string original;
};

// The program's folder (the folder part of its own path) joined with the file-name part of the
// information-file name field, and the same name cut at its first "." with ".original" added.
// Only the part after the last "\", "/" or ":" counts, so no name leaves the program folder; a
// name that is empty, "." or ".." gives empty paths (nothing is read or written).
SettingsPaths SettingsFilePaths(const std::string& programPath, const std::string& infoFileField);

// ---- Keys -------------------------------------------------------------------------------------

enum class SettingKind {
  kText,     // the text; a missing key or an empty value gives the default
  kInteger,  // signed 64-bit decimal; text that is no number gives the default
  kVersion,  // read as kInteger, used as its low 32 bits
  kStamp,    // read as kInteger, used as its low 32 bits
  kSwitch,   // on exactly when the value is the one character "1"
};

struct SettingKey {
  const char* section;
  const char* key;
  SettingKind kind;
  const char* def;  // the default as text, as it is handed to the reader
};

inline constexpr char kSectionOriginalSetup[] = "OriginalSetup";
inline constexpr char kSectionDirectories[] = "Directories";
inline constexpr char kSectionUnInstall[] = "UnInstall";
inline constexpr char kSectionMsgBox[] = "MsgBox";
inline constexpr char kSectionAutoUpdate[] = "AutoUpdate";
inline constexpr char kSectionNewSetup[] = "NewSetup";
inline constexpr char kSectionGeneral[] = "General";
inline constexpr char kSectionAutoInform[] = "AutoInform";

// The button captions the message box falls back to.
inline constexpr const char* kDefaultBtnText = msgbox::kDefaultButtonCaptions;

// Prefix of the readable copy the agent writes next to a time stamp; the agent never reads it.
inline constexpr char kReadableCopyPrefix[] = "__";

// ORIGINAL file.
namespace original {
inline constexpr SettingKey kProbeSecondsInterval{kSectionOriginalSetup, "ProbeSecondsInterval",
                                                  SettingKind::kInteger, "0"};
inline constexpr SettingKey kProbeSecondsLast{kSectionOriginalSetup, "ProbeSecondsLast",
                                              SettingKind::kInteger, "0"};
inline constexpr SettingKey kReAskSecondsInterval{kSectionOriginalSetup, "ReAskSecondsInterval",
                                                  SettingKind::kInteger, "0"};
inline constexpr SettingKey kReAskSecondsLast{kSectionOriginalSetup, "ReAskSecondsLast",
                                              SettingKind::kInteger, "0"};
inline constexpr SettingKey kVersionOriginal{kSectionOriginalSetup, "VersionOriginal",
                                             SettingKind::kVersion, "0"};
inline constexpr SettingKey kStamp{kSectionOriginalSetup, "Stamp", SettingKind::kStamp, "0"};
inline constexpr SettingKey kProgramName{kSectionOriginalSetup, "ProgramName", SettingKind::kText,
                                         ""};
inline constexpr SettingKey kTargetDir{kSectionDirectories, "TargetDir", SettingKind::kText, ""};
inline constexpr SettingKey kSharedDir{kSectionDirectories, "SharedDir", SettingKind::kText, ""};
inline constexpr SettingKey kAuxiliaryDir{kSectionDirectories, "AuxiliaryDir", SettingKind::kText,
                                          ""};
inline constexpr SettingKey kStartUpLink{kSectionUnInstall, "StartUpLink", SettingKind::kText, ""};
inline constexpr SettingKey kCheckforNewUpdateLink{kSectionUnInstall, "CheckforNewUpdateLink",
                                                   SettingKind::kText, ""};
inline constexpr SettingKey kBtnText{kSectionMsgBox, "BtnText", SettingKind::kText,
                                     kDefaultBtnText};
inline constexpr SettingKey kError{kSectionMsgBox, "Error", SettingKind::kText, "Error"};
inline constexpr SettingKey kConfirm{kSectionMsgBox, "Confirm", SettingKind::kText, "Confirm"};
inline constexpr SettingKey kAttention{kSectionMsgBox, "Attention", SettingKind::kText,
                                       "Attention"};
inline constexpr SettingKey kCharSet{kSectionMsgBox, "CharSet", SettingKind::kInteger, "0"};
inline constexpr SettingKey kFontName{kSectionMsgBox, "FontName", SettingKind::kText, "Tahoma"};
inline constexpr SettingKey kFontSize{kSectionMsgBox, "FontSize", SettingKind::kInteger, "8"};
}  // namespace original

// INFO file.
namespace info {
inline constexpr SettingKey kDownloadURL_UPDATE{kSectionNewSetup, "DownloadURL_UPDATE",
                                                SettingKind::kText, ""};
inline constexpr SettingKey kNameOfUpdateFile{kSectionNewSetup, "NameOfUpdateFile",
                                              SettingKind::kText, ""};
inline constexpr SettingKey kSizeOfUpdateFile{kSectionNewSetup, "SizeOfUpdateFile",
                                              SettingKind::kInteger, "0"};
inline constexpr SettingKey kRequestConfirmationBeforeDownload{
    kSectionNewSetup, "RequestConfirmationBeforeDownload", SettingKind::kSwitch, "0"};
inline constexpr SettingKey kRequestConfirmationBeforeDownloadForce{
    kSectionNewSetup, "RequestConfirmationBeforeDownloadForce", SettingKind::kSwitch, "0"};
inline constexpr SettingKey kRequestConfirmationBeforeInstall{
    kSectionNewSetup, "RequestConfirmationBeforeInstall", SettingKind::kSwitch, "0"};
inline constexpr SettingKey kRequestConfirmationBeforeInstallForce{
    kSectionNewSetup, "RequestConfirmationBeforeInstallForce", SettingKind::kSwitch, "0"};
inline constexpr SettingKey kBackgroundUpdate{kSectionNewSetup, "BackgroundUpdate",
                                              SettingKind::kSwitch, "0"};
inline constexpr SettingKey kShutDownMethod{kSectionNewSetup, "ShutDownMethod", SettingKind::kText,
                                            ""};
// The values of "ShutDownMethod" the agent acts on, compared exactly (letter case included); any
// other value, an empty one too, sends nothing and waits until the product has ended.
inline constexpr const char* kShutDownMethods[] = {"Issue a Message Box", "Using WM_CLOSE",
                                                   "Using WM_QUIT", "Using Terminate Process",
                                                   "Don't Shut Down"};
inline constexpr SettingKey kRestartProcess{kSectionNewSetup, "RestartProcess",
                                            SettingKind::kSwitch, "0"};
inline constexpr SettingKey kInformFinish{kSectionNewSetup, "InformFinish", SettingKind::kSwitch,
                                          "0"};
inline constexpr SettingKey kRunningProcess{kSectionNewSetup, "RunningProcess", SettingKind::kText,
                                            ""};
inline constexpr SettingKey kProgramName{kSectionNewSetup, "ProgramName", SettingKind::kText, ""};
inline constexpr SettingKey kVersionNew{kSectionNewSetup, "VersionNew", SettingKind::kVersion, "0"};
inline constexpr SettingKey kStamp{kSectionNewSetup, "Stamp", SettingKind::kStamp, "0"};
inline constexpr SettingKey kValidVersions{kSectionNewSetup, "ValidVersions", SettingKind::kText,
                                           ""};
inline constexpr SettingKey kRemoveStartUpShortcut{kSectionNewSetup, "RemoveStartUpShortcut",
                                                   SettingKind::kSwitch, "0"};
inline constexpr SettingKey kRemoveCheckForNewUpdateShortcut{
    kSectionNewSetup, "RemoveCheckForNewUpdateShortcut", SettingKind::kSwitch, "0"};
inline constexpr SettingKey kAutoInform{kSectionGeneral, "AutoInform", SettingKind::kInteger, "0"};
inline constexpr SettingKey kDownloadURL_INFORM{kSectionAutoInform, "DownloadURL_INFORM",
                                                SettingKind::kText, ""};
inline constexpr SettingKey kNameOfInformFile{kSectionAutoInform, "NameOfInformFile",
                                              SettingKind::kText, ""};
inline constexpr SettingKey kSizeOfInformFile{kSectionAutoInform, "SizeOfInformFile",
                                              SettingKind::kInteger, "0"};
inline constexpr SettingKey kAutoInformW{kSectionAutoInform, "AutoInformW", SettingKind::kInteger,
                                         "360"};
inline constexpr SettingKey kAutoInformH{kSectionAutoInform, "AutoInformH", SettingKind::kInteger,
                                         "360"};
}  // namespace info

// ---- Reading one key --------------------------------------------------------------------------

// Each reader asks the source once; an empty file path reads as the default without asking.
std::string ReadText(const IniSource& source, const std::string& file, const SettingKey& key);
std::int64_t ReadInteger(const IniSource& source, const std::string& file, const SettingKey& key);
// ReadInteger cut to its low 32 bits (versions and stamps).
std::int32_t ReadLow32(const IniSource& source, const std::string& file, const SettingKey& key);
bool ReadSwitch(const IniSource& source, const std::string& file, const SettingKey& key);
// The low 32 bits of a 64-bit value as a signed number.
std::int32_t Low32(std::int64_t value);

// ---- The "AutoUpdate" texts ("s2" .. "s35") ---------------------------------------------------

// The default of a text key: "s3", "s4", "s5" and "s31" .. "s35" have one, every other key reads
// as an empty text.
std::string AutoUpdateTextDefault(const std::string& key);
std::string ReadAutoUpdateText(const IniSource& source, const std::string& file,
                               const std::string& key, const std::string& def);
// The same with the key's own default.
std::string ReadAutoUpdateText(const IniSource& source, const std::string& file,
                               const std::string& key);

// ---- All values of a file ---------------------------------------------------------------------

struct OriginalSettings {
  std::int64_t probeSecondsInterval = 0;
  std::int64_t probeSecondsLast = 0;
  std::int64_t reAskSecondsInterval = 0;
  std::int64_t reAskSecondsLast = 0;
  std::int64_t versionOriginalRead = 0;  // as read, before the cut to 32 bits
  std::int32_t versionOriginal = 0;
  std::int32_t stamp = 0;
  std::string programName;
  std::string targetDir, sharedDir, auxiliaryDir;
  std::string startUpLink, checkforNewUpdateLink;
  std::string btnText = kDefaultBtnText;
  std::string error = "Error", confirm = "Confirm", attention = "Attention";
  std::int64_t charSet = 0;
  std::string fontName = "Tahoma";
  std::int64_t fontSize = 8;
};

// The INFO file's switches as the file has them (before the transient settings).
struct InfoSettings {
  std::string downloadURL_UPDATE;
  std::string nameOfUpdateFile;
  std::int64_t sizeOfUpdateFile = 0;
  bool requestConfirmationBeforeDownload = false;
  bool requestConfirmationBeforeDownloadForce = false;
  bool requestConfirmationBeforeInstall = false;
  bool requestConfirmationBeforeInstallForce = false;
  bool backgroundUpdate = false;
  std::string shutDownMethod;
  bool restartProcess = false;
  bool informFinish = false;
  std::string runningProcess;
  std::string programName;
  std::int64_t versionNewRead = 0;  // as read, before the cut to 32 bits
  std::int32_t versionNew = 0;
  std::int32_t stamp = 0;
  std::string validVersions;
  bool removeStartUpShortcut = false;
  bool removeCheckForNewUpdateShortcut = false;
  std::int64_t autoInform = 0;
  std::string downloadURL_INFORM;
  std::string nameOfInformFile;
  std::int64_t sizeOfInformFile = 0;
  std::int64_t autoInformW = 360;
  std::int64_t autoInformH = 360;
};

OriginalSettings ReadOriginalSettings(const IniSource& source, const std::string& file);
InfoSettings ReadInfoSettings(const IniSource& source, const std::string& file);

// ---- Writing the ORIGINAL file ----------------------------------------------------------------

// The keys the agent writes back, all in section "OriginalSetup".
enum class OriginalWrite {
  kProbeSecondsInterval,
  kReAskSecondsInterval,
  kProbeSecondsLast,  // with its readable copy
  kReAskSecondsLast,  // with its readable copy
  kVersionOriginal,   // written as a signed 32-bit value
  kStamp,             // written as a signed 32-bit value
};

struct IniWriteStep {
  std::string section;
  std::string key;
  std::string value;
};

// The readable copy of a time stamp (seconds since 30 December 1899): its date and time as
// "09-DEC-2026 08:15:00"; empty for a stamp outside the calendar.
std::string ReadableTimeStamp(std::int64_t stamp);
// What writing value to a key puts into the file, in order: the decimal number, then for a time
// stamp the "__" copy under the same key name.
std::vector<IniWriteStep> OriginalWriteSteps(OriginalWrite which, std::int64_t value);
// Carries the steps out in order; true when every write succeeded. An empty path writes nothing.
bool WriteOriginal(IniSink& sink, const std::string& file, OriginalWrite which, std::int64_t value);

// ---- Transient settings -----------------------------------------------------------------------

// Positions in the transient list.
enum TransientSetting : int {
  kAskBeforeEachCheck = 0,  // no INFO key: not set means off
  kTransientConfirmDownload = 1,
  kTransientConfirmInstall = 2,
  kTransientBackgroundUpdate = 3,
  kTransientInformFinish = 4,
  kTransientRestartProcess = 5,
  kTransientConfirmDownloadForce = 6,
  kTransientConfirmInstallForce = 7,
};
inline constexpr int kTransientCount = 8;
// Not set: the INFO file decides. Any other value is on when it is 1 and off otherwise.
inline constexpr std::uint8_t kTransientNotSet = 255;

using TransientSettings = std::array<std::uint8_t, kTransientCount>;

TransientSettings InitialTransientSettings();
// The INFO key a setting overrides; nullptr for kAskBeforeEachCheck and positions out of range.
const SettingKey* TransientKey(int position);
// The setting's value when set, else fileValue.
bool Overridden(std::uint8_t setting, bool fileValue);
// Reads the overridden INFO switch only when its setting is not set; kAskBeforeEachCheck (and a
// position out of range) reads nothing and is off unless set to 1.
bool ReadOverridableSwitch(const IniSource& source, const std::string& infoFile,
                           const TransientSettings& settings, int position);
// "|v0|v1|...|v7|" with the values in decimal.
std::string BuildTransientList(const TransientSettings& settings);
// Each setting takes its field converted as a decimal number, low 8 bits kept; an absent, empty
// or malformed field keeps the current value.
TransientSettings ApplyTransientList(const TransientSettings& current, const std::string& list);

}  // namespace agent
