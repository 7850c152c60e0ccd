// Tests of releasing an update with tarvo-pack: the INFO file `publish` writes and the sample
// ORIGINAL file `agent` writes, both read back through the agent's own settings reader and
// decision.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ProfileIni.h"
#include "PayloadTestImage.h"
#include "TempDir.h"
#include "agent/AgentDecision.h"
#include "agent/AgentSettings.h"
#include "payload/BuildRandom.h"
#include "tarvo-pack/Cli.h"
#include "tarvo-pack/HostFiles.h"

namespace {

namespace fs = std::filesystem;
using payload_test::ProfileIni;
using payload_test::TempDir;

class TarvoPackRelease : public ::testing::Test {
 protected:
  // The seeded BuildRandom makes Engine.exe and Widget.exe identical on every run. The project
  // starts with no [Release] section.
  void SetUp() override {
    dir_.Write("stub.exe", payload_test::BuilderStub(3000));
    payload::BuildRandom random(3);
    dir_.Write("Engine.exe", random.Bytes(4000));
    dir_.Write("Widget.exe", random.Bytes(6000));
    fs::create_directories(dir_.File("out"));
    WriteProject("");
  }

  // The release text is appended after [Update], so its section and keys end the project file.
  void WriteProject(const std::string& release) {
    dir_.Write("project.ini",
               "[Installer]\nStub = stub.exe\nOutput = out/Setup.exe\nToken = ACME-WIDGET-1\n"
               "[Engine]\nFile = Engine.exe\n"
               "[Product Files]\nFile = Widget.exe\n"
               "[Update]\nServer = http://updates.example.com/widget\nInfoFile = Widget.info\n"
               "AgentFile = WidgetAgent.exe\n" +
                   release);
  }

  int Run(std::vector<std::string> args) {
    // Both streams are cleared so that Out() and Err() reflect only the latest run.
    out_.str("");
    err_.str("");
    tarvopack::CliContext context{out_, err_, false, std::nullopt, 99, 2};
    return tarvopack::RunTarvoPack(args, context);
  }

  // The installer and its agent, as a vendor builds them for every release.
  void BuildBoth() {
    // The fixed seeds make the installer and agent reproducible. --no-original keeps the sample
    // ORIGINAL file out of the output folder.
    ASSERT_EQ(Run({"build", Project(), "--seed", "5", "-q"}), 0) << Err();
    ASSERT_EQ(Run({"agent", Project(), "--seed", "9", "--no-original"}), 0) << Err();
  }

  int Publish(std::vector<std::string> extra = {}) {
    // Publishing always points at the agent BuildBoth produced, so the agent's settings take part
    // in every check.
    std::vector<std::string> args = {"publish", Project(), "--agent", Agent()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }

  std::string Project() const { return dir_.File("project.ini"); }
  std::string Setup() const { return dir_.File("out/Setup.exe"); }
  std::string Agent() const { return dir_.File("out/WidgetAgent.exe"); }
  std::string Info() const { return dir_.File("out/Widget.info"); }
  std::string Original() const { return dir_.File("out/Widget.original"); }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

  std::string ReadAll(const std::string& path) const {
    std::string bytes, error;
    tarvopack::ReadWholeFile(path, bytes, error);
    return bytes;
  }

  TempDir dir_;
  // ini_ is the settings reader handed to the agent's own readers, so the test reads files the way
  // the agent does.
  ProfileIni ini_;
  std::ostringstream out_, err_;
};

TEST_F(TarvoPackRelease, PublishedInfoReadsBackThroughTheAgent) {
  WriteProject(
      "[Release]\nVersionNew = 7\nRequestConfirmationBeforeInstall = yes\n"
      "BackgroundUpdate = no\nShutDownMethod = Using WM_CLOSE\nRestartProcess = 1\n"
      "RunningProcess = <InstallDir>\\Widget.exe\nProgramName = Widget\nValidVersions = 5, 6\n");
  BuildBoth();
  // A signature appended after the recorded end is part of what the server hands out.
  dir_.Write("out/Setup.exe", ReadAll(Setup()) + std::string(300, 'S'));
  ASSERT_EQ(Publish(), 0) << Err();

  const agent::InfoSettings info = agent::ReadInfoSettings(ini_, Info());
  EXPECT_EQ(info.downloadURL_UPDATE, "http://updates.example.com/widget") << "the agent's server";
  EXPECT_EQ(info.nameOfUpdateFile, "Setup.exe");
  // The published size is the file's size after the signature was appended, not the size recorded
  // in the installer.
  EXPECT_EQ(info.sizeOfUpdateFile, static_cast<int64_t>(fs::file_size(Setup())));
  EXPECT_EQ(info.versionNew, 7);
  EXPECT_EQ(info.stamp, 7) << "the stamp defaults to the version";
  EXPECT_TRUE(info.requestConfirmationBeforeInstall) << "yes is written as 1";
  EXPECT_FALSE(info.requestConfirmationBeforeDownload);
  EXPECT_FALSE(info.backgroundUpdate);
  EXPECT_EQ(info.shutDownMethod, "Using WM_CLOSE");
  EXPECT_TRUE(info.restartProcess);
  EXPECT_EQ(info.runningProcess, "<InstallDir>\\Widget.exe");
  EXPECT_EQ(info.programName, "Widget");
  EXPECT_EQ(info.validVersions, "5,6") << "blanks would make the agent's match fail";
  EXPECT_EQ(info.autoInform, 0);
  // Printed upload addresses join the server and file names with '/'.
  EXPECT_NE(Out().find("http://updates.example.com/widget/Widget.info"), std::string::npos)
      << Out();
  EXPECT_NE(Out().find("http://updates.example.com/widget/Setup.exe"), std::string::npos) << Out();

  // The agent of release 6 decides for this release, sizing the file the vendor uploads.
  agent::DecisionInput input;
  input.infoFetched = true;
  input.versionOriginal = 6;
  input.originalStamp = 6;
  input.versionNew = info.versionNew;
  input.infoStamp = info.stamp;
  input.validVersions = info.validVersions;
  const agent::AUDecision decision = agent::GetOkToPerformAU(
      input, info.sizeOfUpdateFile, [&] { return static_cast<int64_t>(fs::file_size(Setup())); });
  EXPECT_TRUE(decision.ok) << decision.code << " " << decision.reason;

  // Stamp and location of the vendor's choosing; without the agent the project says the same.
  ASSERT_EQ(
      Run({"publish", Project(), "--set", "Release.Stamp=70", "--set",
           "Release.DownloadURL_UPDATE=\\\\share\\widget", "--info", dir_.File("staged.info")}),
      0)
      << Err();
  const agent::InfoSettings staged = agent::ReadInfoSettings(ini_, dir_.File("staged.info"));
  EXPECT_EQ(staged.stamp, 70);
  EXPECT_EQ(staged.downloadURL_UPDATE, "\\\\share\\widget");
  EXPECT_EQ(staged.sizeOfUpdateFile, info.sizeOfUpdateFile);
  // For a share path the printed address is joined with a backslash.
  EXPECT_NE(Out().find("\\\\share\\widget\\Setup.exe"), std::string::npos) << Out();
  EXPECT_NE(Err().find("the agent fetches Widget.info"), std::string::npos) << Err();
}

TEST_F(TarvoPackRelease, RefusesAndWritesNothing) {
  BuildBoth();
  // Files that must not be offered: another product's installer, a damaged one, a spanned set,
  // and one named like the agent's own file.
  ASSERT_EQ(Run({"build", Project(), "--seed", "5", "-q", "--token", "OTHER-1", "-o",
                 dir_.File("other/Setup.exe")}),
            0)
      << Err();
  ASSERT_EQ(Run({"build", Project(), "--seed", "5", "-q", "--disk-size", "8K", "-o",
                 dir_.File("span/Setup.exe")}),
            0)
      << Err();
  std::string damaged = ReadAll(Setup());
  // Flipping one bit mid-file keeps the layout readable but breaks verification.
  damaged[damaged.size() / 2] ^= 1;
  fs::create_directories(dir_.File("bad"));
  dir_.Write("bad/Setup.exe", damaged);
  fs::create_directories(dir_.File("named"));
  // The two copies clash by name, ignoring case, with the agent and with its working copy in the
  // same folder.
  fs::copy_file(Setup(), dir_.File("named/WidgetAgent.exe"));
  fs::copy_file(Setup(), dir_.File("named/x_widgetagent.exe"));

  struct Case {
    const char* name;
    std::string release;  // the project's [Release] section
    std::vector<std::string> args;
    const char* message;
  };
  // The minimal valid release; each case adds one fault to it or to the arguments.
  const std::string ok = "[Release]\nVersionNew = 7\n";
  const Case cases[] = {
      {"no version", "", {}, "needs its version"},
      {"version 0", "[Release]\nVersionNew = 0\n", {}, "not a whole number from 1"},
      {"version beyond 31 bits",
       "[Release]\nVersionNew = 2147483648\n",
       {},
       "from 1 to 2147483647"},
      {"size by hand", ok + "SizeOfUpdateFile = 1234\n", {}, "never count bytes by hand"},
      {"name by hand", ok + "NameOfUpdateFile = New.exe\n", {}, "installer's file name"},
      {"misspelt key", ok + "RestartProces = 1\n", {}, "unknown key"},
      {"key twice", ok + "InformFinish = 1\nInformFinish = 0\n", {}, "given twice"},
      {"method in other letter case",
       ok + "ShutDownMethod = Using WM_Close\n",
       {},
       "none of the agent's methods"},
      {"switch neither on nor off", ok + "InformFinish = maybe\n", {}, "is not 0 or 1"},
      {"valid version no number", ok + "ValidVersions = 5, six\n", {}, "\"six\" is not a version"},
      {"blank the reader drops", ok + "ProgramName = \" Widget\"\n", {}, "begins or ends"},
      {"address without server", ok + "DownloadURL_UPDATE = http://\n", {}, "names no server"},
      {"another product's installer",
       ok,
       {"--installer", dir_.File("other/Setup.exe")},
       "carries the build token \"OTHER-1\""},
      {"another product's installer, the agent alone knowing",
       ok,
       {"--installer", dir_.File("other/Setup.exe"), "--set", "Installer.Token="},
       "carries the build token \"OTHER-1\", the agent"},
      {"project token differs", ok, {"--token", "ACME-WIDGET-2"}, "the project \"ACME-WIDGET-2\""},
      {"damaged installer", ok, {"--installer", dir_.File("bad/Setup.exe")}, "does not verify"},
      {"spanned set", ok, {"--installer", dir_.File("span/Setup.exe")}, "spanned launcher"},
      {"the agent itself", ok, {"--installer", Agent()}, "is an update agent, not a single"},
      {"named like the agent",
       ok,
       {"--installer", dir_.File("named/WidgetAgent.exe")},
       "the name of the agent in the agent's folder"},
      {"named like the working copy",
       ok,
       {"--installer", dir_.File("named/x_widgetagent.exe")},
       "the name of the agent's working copy"},
      {"not an agent", ok, {"--agent", Setup()}, "is not an update agent"},
  };
  for (const Case& c : cases) {
    WriteProject(c.release);
    // Each refusal must return 1, print its own message, and leave no Widget.info in any folder,
    // so checks run before anything is written.
    EXPECT_EQ(Publish(c.args), 1) << c.name << "\n" << Err();
    EXPECT_NE(Err().find(c.message), std::string::npos) << c.name << "\n" << Err();
    for (const char* folder : {"out", "other", "bad", "span", "named"})
      EXPECT_FALSE(fs::exists(dir_.File(std::string(folder) + "/Widget.info")))
          << c.name << ": nothing written";
  }

  // Without the agent and without a token nothing proves the installer is the product's.
  WriteProject(ok);
  // An empty token and no --agent leave the installer's build token unchecked, so publish refuses.
  EXPECT_EQ(Run({"publish", Project(), "--set", "Installer.Token="}), 1);
  EXPECT_NE(Err().find("nothing to check the installer's build token against"), std::string::npos)
      << Err();
  EXPECT_FALSE(fs::exists(Info()));
}

TEST_F(TarvoPackRelease, AgentWritesASampleOriginal) {
  WriteProject("[Release]\nVersionNew = 6\nProgramName = Widget Pro\n");
  ASSERT_EQ(Run({"agent", Project(), "--seed", "9"}), 0) << Err();
  EXPECT_NE(Out().find("wrote " + Original() + " (sample ORIGINAL file)"), std::string::npos)
      << Out();

  // The sample's version and stamp come from VersionNew, because this build installs that release.
  const agent::OriginalSettings original = agent::ReadOriginalSettings(ini_, Original());
  EXPECT_EQ(original.versionOriginal, 6) << "the release this build installs";
  EXPECT_EQ(original.stamp, 6);
  EXPECT_EQ(original.programName, "Widget Pro");
  // Both intervals default to 86400 seconds, one day.
  EXPECT_EQ(original.probeSecondsInterval, 86400);
  EXPECT_EQ(original.reAskSecondsInterval, 86400);
  EXPECT_EQ(original.btnText, agent::kDefaultBtnText);
  EXPECT_EQ(original.fontName, "Tahoma");
  // Every text the agent shows is there; the parts joined with a blank keep it.
  for (const char* key :
       {"s2",  "s3",  "s4",  "s5",  "s11", "s12", "s13", "s14", "s15", "s16", "s17", "s18",
        "s19", "s20", "s21", "s22", "s23", "s24", "s31", "s32", "s33", "s34", "s35"})
    EXPECT_FALSE(agent::ReadAutoUpdateText(ini_, Original(), key, "").empty()) << key;
  // s22 through s24 are parts of one sentence, and the blanks at their joins must survive the
  // writer and the reader.
  EXPECT_EQ(agent::ReadAutoUpdateText(ini_, Original(), "s22", "") +
                agent::ReadAutoUpdateText(ini_, Original(), "s23", "") +
                agent::ReadAutoUpdateText(ini_, Original(), "s24", ""),
            "Check for a new version of <B>PROG_NAME</B> on the internet now?");
  EXPECT_EQ(agent::ReadAutoUpdateText(ini_, Original(), "s31", ""), "Downloading INFO File...");

  // The vendor's own file stays; --no-original writes none.
  dir_.Write("out/Widget.original", "[OriginalSetup]\nVersionOriginal=3\n");
  ASSERT_EQ(Run({"agent", Project(), "--seed", "9"}), 0) << Err();
  EXPECT_NE(Out().find("kept " + Original()), std::string::npos) << Out();
  EXPECT_EQ(ReadAll(Original()), "[OriginalSetup]\nVersionOriginal=3\n");
  fs::remove(Original());
  ASSERT_EQ(Run({"agent", Project(), "--seed", "9", "--no-original"}), 0) << Err();
  EXPECT_FALSE(fs::exists(Original()));

  // Without [Release] the sample says release 1 of the product the INFO file is named after.
  WriteProject("");
  ASSERT_EQ(Run({"agent", Project(), "--seed", "9"}), 0) << Err();
  const agent::OriginalSettings plain = agent::ReadOriginalSettings(ini_, Original());
  // With no [Release], the version is 1 and the program name is the INFO file's name,
  // "Widget.info", without its extension.
  EXPECT_EQ(plain.versionOriginal, 1);
  EXPECT_EQ(plain.programName, "Widget");
}

}  // namespace
