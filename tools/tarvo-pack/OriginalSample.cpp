// OriginalSample: a sample ORIGINAL file for a built update agent (see OriginalSample.h).
#include "tarvo-pack/OriginalSample.h"

#include "agent/AgentSettings.h"

namespace tarvopack {

namespace {

namespace original = agent::original;

// One check a day; a declined release is offered again after a day.
constexpr int kDay = 86400;

// The agent's texts in English; "PROG_NAME" becomes the product's name. The system's INI reader
// drops blanks at either end of a value unless it is quoted, so parts that join with a blank are.
struct Text {
  const char* key;
  const char* text;  // nullptr: the agent's own default
};
// The order of kTexts is the order of the lines in the [AutoUpdate] section. Entries whose text is
// nullptr take agent::AutoUpdateTextDefault(key) instead. s23 and s24 are quoted so that their
// leading blank survives the INI reader.
const Text kTexts[] = {
    {"s2", "There is no connection to the internet."},
    {"s3", nullptr},
    {"s4", nullptr},
    {"s5", nullptr},
    {"s11", "A new version of <B>PROG_NAME</B> is available.<P><P>"},
    {"s12", "Download and install it now?"},
    {"s13", "Download it now? You will be asked again before it is installed."},
    {"s14", "The new version of <B>PROG_NAME</B> has been downloaded.<P><P>Install it now?"},
    {"s15", "Please close <B>PROG_NAME</B> so that the new version can be installed."},
    {"s16", "<B>PROG_NAME</B> has been updated."},
    {"s17", "<P><P>Start it again now?"},
    {"s18", "It will now be downloaded and installed."},
    {"s19", "It will now be downloaded; you will be asked before it is installed."},
    {"s20", "The new version of <B>PROG_NAME</B> has been downloaded and will now be installed."},
    {"s21", "No new version is available."},
    {"s22", "Check for a new version of <B>PROG_NAME</B>"},
    {"s23", "\" on the internet\""},
    {"s24", "\" now?\""},
    {"s31", nullptr},
    {"s32", nullptr},
    {"s33", nullptr},
    {"s34", nullptr},
    {"s35", nullptr},
};

// Builds the INI text in memory, ending every line with CRLF.
class Writer {
 public:
  void Comment(const std::string& text) { text_ += "; " + text + "\r\n"; }
  void Section(const char* name) {
    // The first section gets no blank line before it, because text_ is still empty then. For
    // example, Section("A") followed by Section("B") gives "[A]\r\n\r\n[B]\r\n".
    text_ += std::string(text_.empty() ? "" : "\r\n") + "[" + name + "]\r\n";
  }
  void Line(const std::string& key, const std::string& value) {
    text_ += key + "=" + value + "\r\n";
  }
  void Line(const agent::SettingKey& key, const std::string& value) { Line(key.key, value); }
  // Writes the key's own default value from agent::SettingKey, so the sample holds whatever the
  // agent itself would assume.
  void Default(const agent::SettingKey& key) { Line(key.key, key.def); }
  std::string Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

// Only the version, the stamp and the program name come from the sample. Both intervals are fixed
// at one day, and every key in the directory, uninstall and message-box sections is written with
// the agent's default.
std::string OriginalSampleText(const OriginalSample& sample) {
  Writer w;
  // These comment lines come before the first Section call, so they head the file outside any
  // section.
  w.Comment("ORIGINAL file of the update agent, written by tarvo-pack agent as a sample.");
  w.Comment("The product's installer puts it beside the agent, with the installed release's");
  w.Comment("version and the folders and shortcuts it made; the agent writes back time stamps,");
  w.Comment("the stamp of the release it offered and the version after an update.");
  w.Section(agent::kSectionOriginalSetup);
  w.Line(original::kVersionOriginal, std::to_string(sample.versionOriginal));
  w.Line(original::kStamp, std::to_string(sample.stamp));
  w.Line(original::kProgramName, sample.programName);
  w.Line(original::kProbeSecondsInterval, std::to_string(kDay));
  w.Line(original::kReAskSecondsInterval, std::to_string(kDay));
  w.Section(agent::kSectionDirectories);
  w.Default(original::kTargetDir);
  w.Default(original::kSharedDir);
  w.Default(original::kAuxiliaryDir);
  w.Section(agent::kSectionUnInstall);
  w.Default(original::kStartUpLink);
  w.Default(original::kCheckforNewUpdateLink);
  w.Section(agent::kSectionMsgBox);
  // The keys are written in the order of this braced list.
  for (const agent::SettingKey* key :
       {&original::kBtnText, &original::kError, &original::kConfirm, &original::kAttention,
        &original::kCharSet, &original::kFontName, &original::kFontSize})
    w.Default(*key);
  w.Section(agent::kSectionAutoUpdate);
  // A text given here wins over the agent's default for that key. With nullptr, the agent's
  // default is written, so every key in kTexts appears in the file.
  for (const Text& t : kTexts)
    w.Line(t.key, t.text != nullptr ? t.text : agent::AutoUpdateTextDefault(t.key));
  return w.Text();
}

}  // namespace tarvopack
