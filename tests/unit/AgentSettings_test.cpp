// Tests for the agent's settings files: keys, defaults, reading and writing rules, file paths and
// the transient settings.
#include "agent/AgentSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "CaseTable.h"
#include "FakeIni.h"

namespace {

using agent::IniWriteStep;
using agent::OriginalWrite;
using agent::SettingKey;
using agent::TransientSettings;

// A non-empty settings path. With an empty path the readers return defaults without asking the
// fake file (see AnEmptyPathReadsDefaultsWithoutAsking).
const std::string kFile = "C:\\Prog\\Product.original";

// The helpers put one value into a fresh fake file and read it back through the real reader, so
// each row tests how a single value is parsed.
std::string Text(const std::string& value, const SettingKey& key) {
  FakeIni ini{kFile};
  ini.Set(key, value);
  return agent::ReadText(ini, kFile, key);
}
std::int64_t Integer(const std::string& value, const SettingKey& key) {
  FakeIni ini{kFile};
  ini.Set(key, value);
  return agent::ReadInteger(ini, kFile, key);
}
// InformFinish serves as the sample switch key for the switch-parsing rows.
bool Switch(const std::string& value) {
  FakeIni ini{kFile};
  ini.Set(agent::info::kInformFinish, value);
  return agent::ReadSwitch(ini, kFile, agent::info::kInformFinish);
}

// Only the field's last path component is used, and it is placed in the program's folder. Drive
// letters, "..", "\" and "/" parts are dropped. The .original name cuts the name at its first dot:
// "My.Product.info" gives "My.original" and ".hidden" gives ".original". A name without a dot
// gains ".original". A field that is empty, "." or "..", or that ends in a separator or "..",
// gives two empty paths.
TEST(AgentSettings, FilePathsStayInTheProgramFolder) {
  const std::string prog = "C:\\Prog\\agent.exe";
  struct Row {
    const char* field;
    const char* info;
    const char* original;
  } rows[] = {
      {"Product.info", "C:\\Prog\\Product.info", "C:\\Prog\\Product.original"},
      {"My.Product.info", "C:\\Prog\\My.Product.info", "C:\\Prog\\My.original"},
      {"A.B.info", "C:\\Prog\\A.B.info", "C:\\Prog\\A.original"},
      {"Product", "C:\\Prog\\Product", "C:\\Prog\\Product.original"},
      {"D:\\other\\P.info", "C:\\Prog\\P.info", "C:\\Prog\\P.original"},
      {"..\\..\\Windows\\P.info", "C:\\Prog\\P.info", "C:\\Prog\\P.original"},
      {"../up/P.info", "C:\\Prog\\P.info", "C:\\Prog\\P.original"},
      {"D:P.info", "C:\\Prog\\P.info", "C:\\Prog\\P.original"},
      {".hidden", "C:\\Prog\\.hidden", "C:\\Prog\\.original"},
      {"", "", ""},
      {".", "", ""},
      {"..", "", ""},
      {"sub\\..", "", ""},
      {"sub\\", "", ""},
  };
  for (const Row& r : rows) {
    // One call yields both paths, so each row checks the info and original names together.
    const agent::SettingsPaths p = agent::SettingsFilePaths(prog, r.field);
    EXPECT_EQ(p.info, r.info) << r.field;
    EXPECT_EQ(p.original, r.original) << r.field;
  }
}

// A fake file with no keys makes every field fall back to its default. Most defaults are 0, an
// empty text or false. The exceptions are FontSize 8, AutoInformW and AutoInformH 360, the
// message-box texts and the font name.
TEST(AgentSettings, EveryKeyReadsItsDefaultFromAMissingFile) {
  namespace o = agent::original;
  namespace i = agent::info;
  const FakeIni none{kFile};
  const agent::OriginalSettings os = agent::ReadOriginalSettings(none, kFile);
  const agent::InfoSettings is = agent::ReadInfoSettings(none, kFile);
  // Each row gives a name, the value read and the value expected; the integer fields come first.
  Check<std::int64_t>({
      {"ProbeSecondsInterval", os.probeSecondsInterval, 0},
      {"ProbeSecondsLast", os.probeSecondsLast, 0},
      {"ReAskSecondsInterval", os.reAskSecondsInterval, 0},
      {"ReAskSecondsLast", os.reAskSecondsLast, 0},
      {"VersionOriginal", os.versionOriginal, 0},
      {"Stamp (ORIGINAL)", os.stamp, 0},
      {"CharSet", os.charSet, 0},
      {"FontSize", os.fontSize, 8},
      {"SizeOfUpdateFile", is.sizeOfUpdateFile, 0},
      {"VersionNew", is.versionNew, 0},
      {"Stamp (INFO)", is.stamp, 0},
      {"AutoInform", is.autoInform, 0},
      {"SizeOfInformFile", is.sizeOfInformFile, 0},
      {"AutoInformW", is.autoInformW, 360},
      {"AutoInformH", is.autoInformH, 360},
  });
  Check<std::string>({
      {"ProgramName (ORIGINAL)", os.programName, ""},
      {"TargetDir", os.targetDir, ""},
      {"SharedDir", os.sharedDir, ""},
      {"AuxiliaryDir", os.auxiliaryDir, ""},
      {"StartUpLink", os.startUpLink, ""},
      {"CheckforNewUpdateLink", os.checkforNewUpdateLink, ""},
      {"BtnText", os.btnText, "|&OK|&Cancel|&Yes|&No|&Abort|&Retry|&Ignore|"},
      {"Error", os.error, "Error"},
      {"Confirm", os.confirm, "Confirm"},
      {"Attention", os.attention, "Attention"},
      {"FontName", os.fontName, "Tahoma"},
      {"DownloadURL_UPDATE", is.downloadURL_UPDATE, ""},
      {"NameOfUpdateFile", is.nameOfUpdateFile, ""},
      {"ShutDownMethod", is.shutDownMethod, ""},
      {"RunningProcess", is.runningProcess, ""},
      {"ProgramName (INFO)", is.programName, ""},
      {"ValidVersions", is.validVersions, ""},
      {"DownloadURL_INFORM", is.downloadURL_INFORM, ""},
      {"NameOfInformFile", is.nameOfInformFile, ""},
  });
  // Every switch is off when the key is missing.
  Check<bool>({
      {"RequestConfirmationBeforeDownload", is.requestConfirmationBeforeDownload, false},
      {"RequestConfirmationBeforeDownloadForce", is.requestConfirmationBeforeDownloadForce, false},
      {"RequestConfirmationBeforeInstall", is.requestConfirmationBeforeInstall, false},
      {"RequestConfirmationBeforeInstallForce", is.requestConfirmationBeforeInstallForce, false},
      {"BackgroundUpdate", is.backgroundUpdate, false},
      {"RestartProcess", is.restartProcess, false},
      {"InformFinish", is.informFinish, false},
      {"RemoveStartUpShortcut", is.removeStartUpShortcut, false},
      {"RemoveCheckForNewUpdateShortcut", is.removeCheckForNewUpdateShortcut, false},
  });
  // The defaults the readers hand to the system, as text.
  Check<std::string>({
      {"FontSize def", o::kFontSize.def, "8"},
      {"AutoInformW def", i::kAutoInformW.def, "360"},
      {"switch def", i::kBackgroundUpdate.def, "0"},
  });
}

// Each SettingKey carries its section and key name as C strings, and these must match the files'
// spelling exactly. The original keys fall into OriginalSetup, Directories, UnInstall and MsgBox.
// All info keys sit in NewSetup except AutoInform, which lies in General while its companions lie
// in a section named AutoInform.
TEST(AgentSettings, KeysLieInTheirSections) {
  namespace o = agent::original;
  namespace i = agent::info;
  struct Row {
    SettingKey key;
    const char* section;
    const char* name;
  } rows[] = {
      {o::kProbeSecondsInterval, "OriginalSetup", "ProbeSecondsInterval"},
      {o::kProbeSecondsLast, "OriginalSetup", "ProbeSecondsLast"},
      {o::kReAskSecondsInterval, "OriginalSetup", "ReAskSecondsInterval"},
      {o::kReAskSecondsLast, "OriginalSetup", "ReAskSecondsLast"},
      {o::kVersionOriginal, "OriginalSetup", "VersionOriginal"},
      {o::kStamp, "OriginalSetup", "Stamp"},
      {o::kProgramName, "OriginalSetup", "ProgramName"},
      {o::kTargetDir, "Directories", "TargetDir"},
      {o::kSharedDir, "Directories", "SharedDir"},
      {o::kAuxiliaryDir, "Directories", "AuxiliaryDir"},
      {o::kStartUpLink, "UnInstall", "StartUpLink"},
      {o::kCheckforNewUpdateLink, "UnInstall", "CheckforNewUpdateLink"},
      {o::kBtnText, "MsgBox", "BtnText"},
      {o::kError, "MsgBox", "Error"},
      {o::kConfirm, "MsgBox", "Confirm"},
      {o::kAttention, "MsgBox", "Attention"},
      {o::kCharSet, "MsgBox", "CharSet"},
      {o::kFontName, "MsgBox", "FontName"},
      {o::kFontSize, "MsgBox", "FontSize"},
      {i::kDownloadURL_UPDATE, "NewSetup", "DownloadURL_UPDATE"},
      {i::kNameOfUpdateFile, "NewSetup", "NameOfUpdateFile"},
      {i::kSizeOfUpdateFile, "NewSetup", "SizeOfUpdateFile"},
      {i::kRequestConfirmationBeforeDownload, "NewSetup", "RequestConfirmationBeforeDownload"},
      {i::kRequestConfirmationBeforeDownloadForce, "NewSetup",
       "RequestConfirmationBeforeDownloadForce"},
      {i::kRequestConfirmationBeforeInstall, "NewSetup", "RequestConfirmationBeforeInstall"},
      {i::kRequestConfirmationBeforeInstallForce, "NewSetup",
       "RequestConfirmationBeforeInstallForce"},
      {i::kBackgroundUpdate, "NewSetup", "BackgroundUpdate"},
      {i::kShutDownMethod, "NewSetup", "ShutDownMethod"},
      {i::kRestartProcess, "NewSetup", "RestartProcess"},
      {i::kInformFinish, "NewSetup", "InformFinish"},
      {i::kRunningProcess, "NewSetup", "RunningProcess"},
      {i::kProgramName, "NewSetup", "ProgramName"},
      {i::kVersionNew, "NewSetup", "VersionNew"},
      {i::kStamp, "NewSetup", "Stamp"},
      {i::kValidVersions, "NewSetup", "ValidVersions"},
      {i::kRemoveStartUpShortcut, "NewSetup", "RemoveStartUpShortcut"},
      {i::kRemoveCheckForNewUpdateShortcut, "NewSetup", "RemoveCheckForNewUpdateShortcut"},
      {i::kAutoInform, "General", "AutoInform"},
      {i::kDownloadURL_INFORM, "AutoInform", "DownloadURL_INFORM"},
      {i::kNameOfInformFile, "AutoInform", "NameOfInformFile"},
      {i::kSizeOfInformFile, "AutoInform", "SizeOfInformFile"},
      {i::kAutoInformW, "AutoInform", "AutoInformW"},
      {i::kAutoInformH, "AutoInform", "AutoInformH"},
  };
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char* would compare only the
  // pointers.
  for (const Row& r : rows) {
    EXPECT_STREQ(r.key.section, r.section) << r.name;
    EXPECT_STREQ(r.key.key, r.name);
  }
}

// A switch is on only for the exact text "1". A blank, a leading zero, a word or any other number
// reads as off.
TEST(AgentSettings, ASwitchIsOnOnlyForTheOneCharacterOne) {
  Check<bool>({
      {"1", Switch("1"), true},
      {"0", Switch("0"), false},
      {"empty", Switch(""), false},
      {"01", Switch("01"), false},
      {"true", Switch("true"), false},
      {"yes", Switch("yes"), false},
      {"blank 1", Switch(" 1"), false},
      {"1 blank", Switch("1 "), false},
      {"2", Switch("2"), false},
      {"-1", Switch("-1"), false},
  });
}

// An integer may carry a sign and surrounding blanks, but the rest must be decimal digits within
// the signed 64-bit range. Overflow, trailing text, hexadecimal, fractions and an empty value all
// give the key's default: 0 for the interval and 360 for the width.
TEST(AgentSettings, IntegersAreSigned64BitWithTheDefaultForAnythingElse) {
  const SettingKey& interval = agent::original::kProbeSecondsInterval;
  const SettingKey& width = agent::info::kAutoInformW;
  Check<std::int64_t>({
      {"plain", Integer("3600", interval), 3600},
      {"negative", Integer("-1", interval), -1},
      {"blanks around", Integer(" 42 ", interval), 42},
      {"largest", Integer("9223372036854775807", interval), INT64_MAX},
      {"smallest", Integer("-9223372036854775808", interval), INT64_MIN},
      {"above 64 bits", Integer("9223372036854775808", interval), 0},
      {"abc", Integer("abc", interval), 0},
      {"abc, default 360", Integer("abc", width), 360},
      {"empty, default 360", Integer("", width), 360},
      {"trailing text", Integer("12abc", interval), 0},
      {"hexadecimal", Integer("0x10", interval), 0},
      {"fraction", Integer("1.5", interval), 0},
      {"long digits", Integer(std::string(5000, '9'), interval), 0},
  });
}

// The version and the stamp are used as the low 32 bits, read as signed. So 2147483648 becomes
// INT32_MIN, 4294967295 becomes -1, 4294967297 becomes 1 and -4294967296 becomes 0. versionNewRead
// keeps the full 64-bit value as read.
TEST(AgentSettings, VersionsAndStampsKeepTheLow32Bits) {
  struct Row {
    const char* value;
    std::int64_t read;
    std::int32_t used;
  } rows[] = {
      {"7", 7, 7},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", 2147483648LL, INT32_MIN},
      {"4294967295", 4294967295LL, -1},
      {"4294967297", 4294967297LL, 1},
      {"-1", -1, -1},
      {"-4294967296", -4294967296LL, 0},
      {"junk", 0, 0},
  };
  // Both keys get the same text, so each row checks both 32-bit truncations at once.
  for (const Row& r : rows) {
    FakeIni ini{kFile};
    ini.Set(agent::info::kVersionNew, r.value);
    ini.Set(agent::info::kStamp, r.value);
    const agent::InfoSettings s = agent::ReadInfoSettings(ini, kFile);
    EXPECT_EQ(s.versionNewRead, r.read) << r.value;
    EXPECT_EQ(s.versionNew, r.used) << r.value;
    EXPECT_EQ(s.stamp, r.used) << r.value;
  }
}

// A missing or empty text gives the default. Any other text is kept exactly, blanks included;
// unlike integers, texts are not trimmed.
TEST(AgentSettings, TextsGiveTheDefaultWhenMissingOrEmpty) {
  const SettingKey& font = agent::original::kFontName;
  Check<std::string>({
      {"missing", agent::ReadText(FakeIni(), kFile, font), "Tahoma"},
      {"empty", Text("", font), "Tahoma"},
      {"set", Text("Arial", font), "Arial"},
      {"kept as written", Text(" Arial ", font), " Arial "},
  });
}

// Only some ids have a built-in default; others give an empty text. The id match is
// case-sensitive, so "S3" has no default.
TEST(AgentSettings, AutoUpdateTextsAndTheirDefaults) {
  Check<std::string>({
      {"s3", agent::AutoUpdateTextDefault("s3"), "File Download Aborted!"},
      {"s4", agent::AutoUpdateTextDefault("s4"), "File not Found!"},
      {"s5", agent::AutoUpdateTextDefault("s5"), "Unable to Download File!"},
      {"s31", agent::AutoUpdateTextDefault("s31"), "Downloading INFO File..."},
      {"s32", agent::AutoUpdateTextDefault("s32"), "Downloading UPDATE File..."},
      {"s33", agent::AutoUpdateTextDefault("s33"), "Downloading INFORM File..."},
      {"s34", agent::AutoUpdateTextDefault("s34"), "New Version"},
      {"s35", agent::AutoUpdateTextDefault("s35"), "Download"},
      {"s2", agent::AutoUpdateTextDefault("s2"), ""},
      {"s11", agent::AutoUpdateTextDefault("s11"), ""},
      {"s24", agent::AutoUpdateTextDefault("s24"), ""},
      {"S3 (exact key)", agent::AutoUpdateTextDefault("S3"), ""},
  });
  // These texts are read from the AutoUpdate section. The reader returns "PROG_NAME" as written
  // and does not replace it.
  FakeIni ini{kFile};
  ini.Set("AutoUpdate", "s21", "No update for PROG_NAME");
  ini.Set("AutoUpdate", "s3", "");
  // An empty value falls back to the built-in default. For an id without one, the caller's default
  // is used, and empty if none is passed.
  Check<std::string>({
      {"set", agent::ReadAutoUpdateText(ini, kFile, "s21"), "No update for PROG_NAME"},
      {"empty gives the default", agent::ReadAutoUpdateText(ini, kFile, "s3"),
       "File Download Aborted!"},
      {"missing, own default", agent::ReadAutoUpdateText(ini, kFile, "s34"), "New Version"},
      {"missing, no default", agent::ReadAutoUpdateText(ini, kFile, "s22"), ""},
      {"caller's default", agent::ReadAutoUpdateText(ini, kFile, "s22", "x"), "x"},
  });
}

// With an empty path, the readers return defaults without asking the fake file anything.
// WriteOriginal returns false without writing.
TEST(AgentSettings, AnEmptyPathReadsDefaultsWithoutAsking) {
  FakeIni ini{kFile};
  const agent::OriginalSettings s = agent::ReadOriginalSettings(ini, "");
  EXPECT_EQ(s.fontName, "Tahoma");
  EXPECT_EQ(agent::ReadAutoUpdateText(ini, "", "s5"), "Unable to Download File!");
  EXPECT_TRUE(ini.asked.empty());
  EXPECT_FALSE(agent::WriteOriginal(ini, "", OriginalWrite::kStamp, 5));
  EXPECT_TRUE(ini.writes.empty());
}

// "yes" does not switch confirmation on. AutoInformW, never set, keeps 360. The negative height
// -20 is taken as it is.
TEST(AgentSettings, AWholeFileReadsIntoItsFields) {
  namespace i = agent::info;
  FakeIni ini{kFile};
  ini.Set(i::kDownloadURL_UPDATE, "http://example.test/up/");
  ini.Set(i::kNameOfUpdateFile, "Setup.exe");
  ini.Set(i::kSizeOfUpdateFile, "123456");
  ini.Set(i::kRequestConfirmationBeforeInstall, "yes");
  ini.Set(i::kBackgroundUpdate, "1");
  ini.Set(i::kShutDownMethod, "Using WM_CLOSE");
  ini.Set(i::kVersionNew, "12");
  ini.Set(i::kAutoInform, "1");
  ini.Set(i::kAutoInformH, "-20");
  const agent::InfoSettings s = agent::ReadInfoSettings(ini, kFile);
  EXPECT_EQ(s.downloadURL_UPDATE, "http://example.test/up/");
  EXPECT_EQ(s.nameOfUpdateFile, "Setup.exe");
  EXPECT_EQ(s.sizeOfUpdateFile, 123456);
  EXPECT_FALSE(s.requestConfirmationBeforeInstall);
  EXPECT_TRUE(s.backgroundUpdate);
  EXPECT_EQ(s.shutDownMethod, "Using WM_CLOSE");
  EXPECT_EQ(s.versionNew, 12);
  EXPECT_EQ(s.autoInform, 1);
  EXPECT_EQ(s.autoInformW, 360);
  EXPECT_EQ(s.autoInformH, -20);
}

// The garbage values are raw bytes (including NUL and bytes above 0x7F), 100000 characters, and
// text shaped like a section header or an assignment. Each is stored as a plain value and read
// back as the key's default. FontSize is an original key stored in the same fake, so
// ReadOriginalSettings on this ini sees the garbage too.
TEST(AgentSettings, GarbageValuesReadAsDefaults) {
  // The length argument keeps the embedded NUL; built from the literal alone, the string would end
  // at it.
  const std::string garbage[] = {std::string("\0\x01\xFF\x80", 4), std::string(100000, 'x'),
                                 "[NewSetup]", "=1", "1=1"};
  for (const std::string& g : garbage) {
    FakeIni ini{kFile};
    for (const SettingKey& k : {agent::info::kVersionNew, agent::info::kInformFinish,
                                agent::info::kSizeOfUpdateFile, agent::original::kFontSize})
      ini.Set(k, g);
    const agent::InfoSettings s = agent::ReadInfoSettings(ini, kFile);
    EXPECT_EQ(s.versionNew, 0);
    EXPECT_FALSE(s.informFinish);
    EXPECT_EQ(s.sizeOfUpdateFile, 0);
    EXPECT_EQ(agent::ReadOriginalSettings(ini, kFile).fontSize, 8);
  }
}

// Every write goes to OriginalSetup. The interval, version and stamp writes make one step each.
// Each Last key is followed by a readable copy under "__" plus its name. The version and stamp are
// stored as their low 32 bits, signed: 4294967297 becomes "1" and 2147483648 becomes
// "-2147483648".
TEST(AgentSettings, WriteStepsForEachWrittenKey) {
  const std::int64_t stamp = 4005965700;  // 09-DEC-2026 08:15:00
  struct Row {
    const char* what;
    OriginalWrite which;
    std::int64_t value;
    std::vector<std::string> keysAndValues;
  } rows[] = {
      {"ProbeSecondsInterval",
       OriginalWrite::kProbeSecondsInterval,
       -1,
       {"ProbeSecondsInterval", "-1"}},
      {"ReAskSecondsInterval",
       OriginalWrite::kReAskSecondsInterval,
       86400 * 400LL,
       {"ReAskSecondsInterval", "34560000"}},
      {"ProbeSecondsLast",
       OriginalWrite::kProbeSecondsLast,
       stamp,
       {"ProbeSecondsLast", "4005965700", "__ProbeSecondsLast", "09-DEC-2026 08:15:00"}},
      {"ReAskSecondsLast",
       OriginalWrite::kReAskSecondsLast,
       stamp + 59,
       {"ReAskSecondsLast", "4005965759", "__ReAskSecondsLast", "09-DEC-2026 08:15:59"}},
      {"VersionOriginal", OriginalWrite::kVersionOriginal, 4294967297LL, {"VersionOriginal", "1"}},
      {"Stamp above 2^31", OriginalWrite::kStamp, 2147483648LL, {"Stamp", "-2147483648"}},
      {"Stamp negative", OriginalWrite::kStamp, -7, {"Stamp", "-7"}},
  };
  // Keys and values are flattened in step order, so a Last key must come before its readable copy.
  for (const Row& r : rows) {
    std::vector<std::string> got;
    for (const IniWriteStep& s : agent::OriginalWriteSteps(r.which, r.value)) {
      EXPECT_EQ(s.section, "OriginalSetup") << r.what;
      got.push_back(s.key);
      got.push_back(s.value);
    }
    EXPECT_EQ(got, r.keysAndValues) << r.what;
  }
}

// Seconds that fall outside the calendar give an empty readable copy rather than a failure. Zero,
// the scale's origin, still formats.
TEST(AgentSettings, AStampOutsideTheCalendarHasAnEmptyCopy) {
  EXPECT_EQ(agent::ReadableTimeStamp(INT64_MAX), "");
  EXPECT_EQ(agent::ReadableTimeStamp(-86400LL * 1000000), "");
  EXPECT_EQ(agent::ReadableTimeStamp(0), "30-DEC-1899 00:00:00");
}

// After writing, the main key reads back as the number written. The readers never ask for a "__"
// key, so the readable copy is only ever written.
TEST(AgentSettings, WrittenStampsReadBackAndTheCopyIsNeverRead) {
  FakeIni ini{kFile};
  EXPECT_TRUE(agent::WriteOriginal(ini, kFile, OriginalWrite::kReAskSecondsLast, 4005965700));
  ASSERT_EQ(ini.writes.size(), 2u);
  EXPECT_EQ(ini.writes[0].key, "ReAskSecondsLast");
  EXPECT_EQ(ini.writes[1].key, "__ReAskSecondsLast");
  const agent::OriginalSettings s = agent::ReadOriginalSettings(ini, kFile);
  EXPECT_EQ(s.reAskSecondsLast, 4005965700);
  // rfind with position 0 can match only at the start, so this tests whether the key begins with
  // "__".
  for (const std::string& key : ini.asked) EXPECT_NE(key.rfind("__", 0), 0u) << key;
}

// With writes failing, both steps are still tried and the call reports false.
TEST(AgentSettings, AFailedWriteStillWritesTheCopyAndReportsFalse) {
  FakeIni ini{kFile};
  ini.failWrites = true;
  EXPECT_FALSE(agent::WriteOriginal(ini, kFile, OriginalWrite::kProbeSecondsLast, 1));
  EXPECT_EQ(ini.writes.size(), 2u);
}

// 255 means not set, and the file's switch is used. 0 forces the switch off and 1 forces it on.
// Any other value, 2 for example, reads as off.
TEST(AgentSettings, TransientSettingsOverrideTheirSwitches) {
  Check<bool>({
      {"not set, file on", agent::Overridden(255, true), true},
      {"not set, file off", agent::Overridden(255, false), false},
      {"0 over file on", agent::Overridden(0, true), false},
      {"1 over file off", agent::Overridden(1, false), true},
      {"2 is off", agent::Overridden(2, true), false},
  });
  // Each transient position is paired with the NewSetup switch key that it overrides.
  struct Row {
    int position;
    const char* key;
  } rows[] = {
      {agent::kTransientConfirmDownload, "RequestConfirmationBeforeDownload"},
      {agent::kTransientConfirmInstall, "RequestConfirmationBeforeInstall"},
      {agent::kTransientBackgroundUpdate, "BackgroundUpdate"},
      {agent::kTransientInformFinish, "InformFinish"},
      {agent::kTransientRestartProcess, "RestartProcess"},
      {agent::kTransientConfirmDownloadForce, "RequestConfirmationBeforeDownloadForce"},
      {agent::kTransientConfirmInstallForce, "RequestConfirmationBeforeInstallForce"},
  };
  // For each position, the file's 1 shows through while the slot is unset. A slot of 0 then turns
  // it off. With the file at 0, a slot of 1 turns it on.
  for (const Row& r : rows) {
    FakeIni ini{kFile};
    ini.Set("NewSetup", r.key, "1");
    TransientSettings t = agent::InitialTransientSettings();
    EXPECT_TRUE(agent::ReadOverridableSwitch(ini, kFile, t, r.position)) << r.key;
    // The positions are ints, while the settings are indexed by std::size_t, so the cast is
    // needed.
    t[static_cast<std::size_t>(r.position)] = 0;
    EXPECT_FALSE(agent::ReadOverridableSwitch(ini, kFile, t, r.position)) << r.key;
    ini.Set("NewSetup", r.key, "0");
    t[static_cast<std::size_t>(r.position)] = 1;
    EXPECT_TRUE(agent::ReadOverridableSwitch(ini, kFile, t, r.position)) << r.key;
  }
}

// The ask-before-each-check slot has no file key. It reads only the transient value, false while
// unset, and asks the fake file nothing. Positions outside the table, such as -1 and
// kTransientCount, read as false. TransientKey gives nullptr for an unknown position.
TEST(AgentSettings, AskBeforeEachCheckHasNoFileKey) {
  FakeIni ini{kFile};
  TransientSettings t = agent::InitialTransientSettings();
  EXPECT_FALSE(agent::ReadOverridableSwitch(ini, kFile, t, agent::kAskBeforeEachCheck));
  EXPECT_TRUE(ini.asked.empty());
  t[agent::kAskBeforeEachCheck] = 1;
  EXPECT_TRUE(agent::ReadOverridableSwitch(ini, kFile, t, agent::kAskBeforeEachCheck));
  EXPECT_FALSE(agent::ReadOverridableSwitch(ini, kFile, t, -1));
  EXPECT_FALSE(agent::ReadOverridableSwitch(ini, kFile, t, agent::kTransientCount));
  EXPECT_EQ(agent::TransientKey(99), nullptr);
}

TEST(AgentSettings, TransientListIsBuiltInPositionOrder) {
  TransientSettings t = agent::InitialTransientSettings();
  // The list is each slot's decimal value, in position order, with a "|" before, between and after
  // them; all eight slots start at 255.
  EXPECT_EQ(agent::BuildTransientList(t), "|255|255|255|255|255|255|255|255|");
  t[agent::kTransientConfirmDownload] = 1;
  t[agent::kTransientInformFinish] = 0;
  // The output places ConfirmDownload at position 1 and InformFinish at position 4.
  EXPECT_EQ(agent::BuildTransientList(t), "|255|1|255|255|0|255|255|255|");
}

// Building a list and then applying it to fresh settings must give back the same values, including
// ones that are not 0, 1 or 255.
TEST(AgentSettings, TransientListRoundTrips) {
  const TransientSettings samples[] = {
      agent::InitialTransientSettings(),
      {0, 1, 2, 3, 4, 5, 6, 7},
      {1, 0, 1, 0, 255, 254, 128, 0},
  };
  for (const TransientSettings& s : samples) {
    const std::string list = agent::BuildTransientList(s);
    EXPECT_EQ(agent::ApplyTransientList(agent::InitialTransientSettings(), list), s) << list;
  }
}

// Field i sets slot i. A field that is empty, not a whole number (blanks around are allowed), too
// long, or not closed by a separator leaves the slot as it was. Values keep their low 8 bits: 256
// gives 0, and -1 and 511 give 255. Fields beyond the eighth are ignored. As "*0*1*" shows, the
// list's first character acts as the separator.
TEST(AgentSettings, TransientListFieldsThatAreMissingOrBadKeepTheCurrentValue) {
  const TransientSettings current = {9, 9, 9, 9, 9, 9, 9, 9};
  struct Row {
    std::string list;
    TransientSettings want;
  } rows[] = {
      {"|1|2|3|", {1, 2, 3, 9, 9, 9, 9, 9}},
      {"", current},
      {"|", current},
      {"||||||||||", current},
      {"garbage", current},
      {"|1|2", {1, 9, 9, 9, 9, 9, 9, 9}},
      {"|abc| 4 |x1|1x|", {9, 4, 9, 9, 9, 9, 9, 9}},
      {"|256|-1|511|", {0, 255, 255, 9, 9, 9, 9, 9}},
      {"|99999999999999999999|0|", {9, 0, 9, 9, 9, 9, 9, 9}},
      {"|1|1|1|1|1|1|1|1|1|1|1|", {1, 1, 1, 1, 1, 1, 1, 1}},
      {"*0*1*", {0, 1, 9, 9, 9, 9, 9, 9}},
      {"|" + std::string(1000000, '7') + "|", current},
      {std::string(1000000, '|'), current},
  };
  // substr keeps failure messages short for the million-character rows.
  for (const Row& r : rows)
    EXPECT_EQ(agent::ApplyTransientList(current, r.list), r.want) << r.list.substr(0, 40);
}

}  // namespace
