// AgentSettings: the keys, reading and writing rules of the agent's two settings files and the
// transient settings over the INFO file's switches.
#include "agent/AgentSettings.h"

#include "util/Dates.h"
#include "util/KSUB.h"
#include "util/PathText.h"
#include "util/Text.h"

namespace agent {

namespace {

// A time stamp in seconds becomes fractional days for the date text; 129600 seconds is 1.5 days.
constexpr std::int64_t kSecondsPerDay = 86400;

struct TextDefault {
  const char* key;
  const char* def;
};

// Looked up linearly by exact key. A key that is not listed has no default and reads as an empty
// text.
constexpr TextDefault kAutoUpdateDefaults[] = {
    {"s3", "File Download Aborted!"},
    {"s4", "File not Found!"},
    {"s5", "Unable to Download File!"},
    {"s31", "Downloading INFO File..."},
    {"s32", "Downloading UPDATE File..."},
    {"s33", "Downloading INFORM File..."},
    {"s34", "New Version"},
    {"s35", "Download"},
};

// Position k of the transient list overrides this INFO key (none for position 0).
constexpr const SettingKey* kTransientKeys[kTransientCount] = {
    nullptr,
    &info::kRequestConfirmationBeforeDownload,
    &info::kRequestConfirmationBeforeInstall,
    &info::kBackgroundUpdate,
    &info::kInformFinish,
    &info::kRestartProcess,
    &info::kRequestConfirmationBeforeDownloadForce,
    &info::kRequestConfirmationBeforeInstallForce,
};

// low32 cuts the value to 32 bits before it is written. readableCopy adds the "__" date text next
// to the number.
struct WriteRule {
  const SettingKey* key;
  bool low32;
  bool readableCopy;
};

WriteRule RuleFor(OriginalWrite which) {
  switch (which) {
    case OriginalWrite::kProbeSecondsInterval:
      return {&original::kProbeSecondsInterval, false, false};
    case OriginalWrite::kReAskSecondsInterval:
      return {&original::kReAskSecondsInterval, false, false};
    case OriginalWrite::kProbeSecondsLast:
      return {&original::kProbeSecondsLast, false, true};
    case OriginalWrite::kReAskSecondsLast:
      return {&original::kReAskSecondsLast, false, true};
    case OriginalWrite::kVersionOriginal:
      return {&original::kVersionOriginal, true, false};
    case OriginalWrite::kStamp:
      return {&original::kStamp, true, false};
  }
  // A value outside the enum gets no key, and OriginalWriteSteps then returns no steps.
  return {nullptr, false, false};
}

std::string ReadRaw(const IniSource& source, const std::string& file, const std::string& section,
                    const std::string& key, const std::string& def) {
  // An empty path gives the default without asking the source. An empty value also gives the
  // default, so a key that is present but blank reads like a missing one.
  if (file.empty()) return def;
  const std::string value = source.Read(file, section, key, def);
  return value.empty() ? def : value;
}

bool IsUnsafeName(const std::string& name) {
  // These are the names that would not stand for a file of their own inside the program folder.
  return name.empty() || name == "." || name == "..";
}

}  // namespace

SettingsPaths SettingsFilePaths(const std::string& programPath, const std::string& infoFileField) {
  const std::string name = FileNamePart(infoFileField);
  if (IsUnsafeName(name)) return {};
  const std::string folder = FolderPart(programPath);
  // Only the file-name part is kept. "product.v2.info" pairs with "product.original", and a name
  // without "." keeps the whole name before ".original".
  return {folder + name, folder + name.substr(0, name.find('.')) + ".original"};
}

std::string ReadText(const IniSource& source, const std::string& file, const SettingKey& key) {
  return ReadRaw(source, file, key.section, key.key, key.def);
}

std::int64_t ReadInteger(const IniSource& source, const std::string& file, const SettingKey& key) {
  // The default is parsed once from the key and handed to the source as text. A value that is no
  // number then falls back to it; a missing FontSize reads as "8", which is 8.
  const std::int64_t def = TextToInt64Def(key.def, 0);
  return TextToInt64Def(ReadRaw(source, file, key.section, key.key, std::to_string(def)), def);
}

std::int32_t Low32(std::int64_t value) {
  // The value goes through unsigned types so that only the low 32 bits survive: 4294967295 becomes
  // -1 and 4294967296 becomes 0.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

std::int32_t ReadLow32(const IniSource& source, const std::string& file, const SettingKey& key) {
  return Low32(ReadInteger(source, file, key));
}

bool ReadSwitch(const IniSource& source, const std::string& file, const SettingKey& key) {
  // The default "0" keeps a missing key off. Only the exact text "1" turns the switch on, so
  // "true" or "2" are off.
  return ReadRaw(source, file, key.section, key.key, "0") == "1";
}

std::string AutoUpdateTextDefault(const std::string& key) {
  for (const TextDefault& d : kAutoUpdateDefaults)
    if (key == d.key) return d.def;
  return std::string();
}

std::string ReadAutoUpdateText(const IniSource& source, const std::string& file,
                               const std::string& key, const std::string& def) {
  return ReadRaw(source, file, kSectionAutoUpdate, key, def);
}

std::string ReadAutoUpdateText(const IniSource& source, const std::string& file,
                               const std::string& key) {
  return ReadAutoUpdateText(source, file, key, AutoUpdateTextDefault(key));
}

OriginalSettings ReadOriginalSettings(const IniSource& source, const std::string& file) {
  namespace o = original;
  OriginalSettings s;
  // Each key is read with its own call to the source. A missing key takes its SettingKey default,
  // which matches the struct's member default.
  s.probeSecondsInterval = ReadInteger(source, file, o::kProbeSecondsInterval);
  s.probeSecondsLast = ReadInteger(source, file, o::kProbeSecondsLast);
  s.reAskSecondsInterval = ReadInteger(source, file, o::kReAskSecondsInterval);
  s.reAskSecondsLast = ReadInteger(source, file, o::kReAskSecondsLast);
  s.versionOriginalRead = ReadInteger(source, file, o::kVersionOriginal);
  // The version is kept both as read, for the range test of the decision, and cut to 32 bits.
  s.versionOriginal = Low32(s.versionOriginalRead);
  s.stamp = ReadLow32(source, file, o::kStamp);
  s.programName = ReadText(source, file, o::kProgramName);
  s.targetDir = ReadText(source, file, o::kTargetDir);
  s.sharedDir = ReadText(source, file, o::kSharedDir);
  s.auxiliaryDir = ReadText(source, file, o::kAuxiliaryDir);
  s.startUpLink = ReadText(source, file, o::kStartUpLink);
  s.checkforNewUpdateLink = ReadText(source, file, o::kCheckforNewUpdateLink);
  s.btnText = ReadText(source, file, o::kBtnText);
  s.error = ReadText(source, file, o::kError);
  s.confirm = ReadText(source, file, o::kConfirm);
  s.attention = ReadText(source, file, o::kAttention);
  s.charSet = ReadInteger(source, file, o::kCharSet);
  s.fontName = ReadText(source, file, o::kFontName);
  s.fontSize = ReadInteger(source, file, o::kFontSize);
  return s;
}

InfoSettings ReadInfoSettings(const IniSource& source, const std::string& file) {
  namespace i = info;
  InfoSettings s;
  s.downloadURL_UPDATE = ReadText(source, file, i::kDownloadURL_UPDATE);
  s.nameOfUpdateFile = ReadText(source, file, i::kNameOfUpdateFile);
  s.sizeOfUpdateFile = ReadInteger(source, file, i::kSizeOfUpdateFile);
  s.requestConfirmationBeforeDownload =
      ReadSwitch(source, file, i::kRequestConfirmationBeforeDownload);
  s.requestConfirmationBeforeDownloadForce =
      ReadSwitch(source, file, i::kRequestConfirmationBeforeDownloadForce);
  s.requestConfirmationBeforeInstall =
      ReadSwitch(source, file, i::kRequestConfirmationBeforeInstall);
  s.requestConfirmationBeforeInstallForce =
      ReadSwitch(source, file, i::kRequestConfirmationBeforeInstallForce);
  s.backgroundUpdate = ReadSwitch(source, file, i::kBackgroundUpdate);
  s.shutDownMethod = ReadText(source, file, i::kShutDownMethod);
  s.restartProcess = ReadSwitch(source, file, i::kRestartProcess);
  s.informFinish = ReadSwitch(source, file, i::kInformFinish);
  s.runningProcess = ReadText(source, file, i::kRunningProcess);
  s.programName = ReadText(source, file, i::kProgramName);
  // VersionNew is kept as read too, because VersionTestPasses checks the range on the uncut value.
  s.versionNewRead = ReadInteger(source, file, i::kVersionNew);
  s.versionNew = Low32(s.versionNewRead);
  s.stamp = ReadLow32(source, file, i::kStamp);
  s.validVersions = ReadText(source, file, i::kValidVersions);
  s.removeStartUpShortcut = ReadSwitch(source, file, i::kRemoveStartUpShortcut);
  s.removeCheckForNewUpdateShortcut = ReadSwitch(source, file, i::kRemoveCheckForNewUpdateShortcut);
  s.autoInform = ReadInteger(source, file, i::kAutoInform);
  s.downloadURL_INFORM = ReadText(source, file, i::kDownloadURL_INFORM);
  s.nameOfInformFile = ReadText(source, file, i::kNameOfInformFile);
  s.sizeOfInformFile = ReadInteger(source, file, i::kSizeOfInformFile);
  s.autoInformW = ReadInteger(source, file, i::kAutoInformW);
  s.autoInformH = ReadInteger(source, file, i::kAutoInformH);
  return s;
}

std::string ReadableTimeStamp(std::int64_t stamp) {
  // The stamp is turned into days, the unit DateTimeDMonY is given.
  return DateTimeDMonY(static_cast<double>(stamp) / static_cast<double>(kSecondsPerDay));
}

std::vector<IniWriteStep> OriginalWriteSteps(OriginalWrite which, std::int64_t value) {
  const WriteRule rule = RuleFor(which);
  std::vector<IniWriteStep> steps;
  if (rule.key == nullptr) return steps;
  // Only the number is cut to 32 bits; the readable copy below formats the uncut value.
  const std::int64_t written = rule.low32 ? Low32(value) : value;
  steps.push_back({rule.key->section, rule.key->key, std::to_string(written)});
  // The readable copy goes under the key name with "__" in front, after the number.
  if (rule.readableCopy)
    steps.push_back({rule.key->section, std::string(kReadableCopyPrefix) + rule.key->key,
                     ReadableTimeStamp(value)});
  return steps;
}

bool WriteOriginal(IniSink& sink, const std::string& file, OriginalWrite which,
                   std::int64_t value) {
  if (file.empty()) return false;
  bool ok = true;
  for (const IniWriteStep& step : OriginalWriteSteps(which, value))
    ok = sink.Write(file, step.section, step.key, step.value) && ok;
  return ok;
}

TransientSettings InitialTransientSettings() {
  TransientSettings settings;
  // 255 everywhere means that every switch comes from the INFO file until a setting is made.
  settings.fill(kTransientNotSet);
  return settings;
}

const SettingKey* TransientKey(int position) {
  // Out-of-range positions give nullptr instead of indexing past the table.
  return position >= 0 && position < kTransientCount ? kTransientKeys[position] : nullptr;
}

bool Overridden(std::uint8_t setting, bool fileValue) {
  return setting == kTransientNotSet ? fileValue : setting == 1;
}

bool ReadOverridableSwitch(const IniSource& source, const std::string& infoFile,
                           const TransientSettings& settings, int position) {
  if (position < 0 || position >= kTransientCount) return false;
  const std::uint8_t setting = settings[static_cast<std::size_t>(position)];
  // Any set value other than 1 is off, without reading the file.
  if (setting != kTransientNotSet) return setting == 1;
  const SettingKey* key = TransientKey(position);
  // Position 0 has no key, so when not set it stays off.
  return key != nullptr && ReadSwitch(source, infoFile, *key);
}

std::string BuildTransientList(const TransientSettings& settings) {
  std::string list;
  // The initial settings give "|255|255|255|255|255|255|255|255|".
  for (const std::uint8_t value : settings) list += "|" + std::to_string(value);
  return list + "|";
}

TransientSettings ApplyTransientList(const TransientSettings& current, const std::string& list) {
  TransientSettings next = current;
  for (int k = 0; k < kTransientCount; ++k) {
    const std::size_t at = static_cast<std::size_t>(k);
    const std::int64_t value = SUB::FieldInt(list, k, current[at]);
    // The low 8 bits of the field are kept: 300 becomes 44, and -1 becomes 255, which clears the
    // setting back to the INFO file.
    next[at] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFF);
  }
  return next;
}

}  // namespace agent
