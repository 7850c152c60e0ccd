// End-to-end: the update itself under Wine: a release built and published on the loopback
// server, the offer, the download, the product stand-in shut down by the vendor's method, the
// installer run, the new version recorded, the product and the agent started again; and the
// ways an update fails.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "AgentRun.h"
#include "agent/win/Process.h"
#include "tarvo-pack/Cli.h"
#include "util/Text.h"
#include "util/win/Files.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace {

using agenttest::InfoText;
using e2e::Contains;

constexpr char kSetupName[] = "ProductSetup.exe";

std::string UpdateTexts() {
  return "s11=Download PROG_NAME 101?\r\ns12=\" It installs at once.\"\r\n"
         "s13=\" You are asked before it installs.\"\r\ns14=Install PROG_NAME now?\r\n"
         "s15=Please close PROG_NAME.\r\ns16=PROG_NAME is up to date.\r\ns17=\" Start it again?\"\r\n";
}

class AgentUpdate : public agenttest::AgentScenario {
 protected:
  // The copy runs; the product's folder, the engine's report folder and the release are ready.
  bool Prepare(const std::string& engineArgs = "") {
    if (!Start(agenttest::StandardOriginal(UpdateTexts()))) return false;
    app = agent->At("app");
    report = agent->At("report");
    ForceDirectories(app);
    ForceDirectories(report);
    agent->SetOriginal("Directories", "TargetDir", app);
    release = agent->At("build\\" + std::string(kSetupName));
    const std::string error =
        agenttest::BuildRelease(release, token, "/E_report=" + report + engineArgs);
    EXPECT_EQ(error, "");
    setup = wintest::TempFolder::Read(release);
    site.Set(kSetupName, setup);
    return error.empty() && !setup.empty();
  }

  // The INFO file of release 101 as tarvo-pack publish writes it for the built installer and the
  // agent, with the vendor's settings ("KEY=VALUE" of the release).
  std::string Release(const std::string& stamp, const std::vector<std::string>& settings) {
    std::vector<std::string> args = {"publish", "--installer", release, "--agent", agent->Agent(),
                                     "--info", agent->At("build\\Product.info"),
                                     "--set", "Release.VersionNew=101", "--set",
                                     "Release.Stamp=" + stamp, "--set",
                                     "Release.ProgramName=Product", "--set",
                                     "Release.RunningProcess=<InstallDir>\\Product.exe"};
    for (const std::string& setting : settings) {
      args.push_back("--set");
      args.push_back("Release." + setting);
    }
    std::ostringstream out, err;
    tarvopack::CliContext context{out, err, false, std::nullopt, 7, 1};
    EXPECT_EQ(tarvopack::RunTarvoPack(args, context), 0) << err.str();
    return wintest::TempFolder::Read(agent->At("build\\Product.info"));
  }

  std::string ProductExe() const { return app + "\\Product.exe"; }

  std::string app, report, release, setup;
};

TEST_F(AgentUpdate, FullCycleClosesInstallsRecordsRestartsAndHandsOver) {
  ASSERT_TRUE(Prepare());
  site.Set(agenttest::kInfoName,
           Release("2", {"RequestConfirmationBeforeDownload=1", "RequestConfirmationBeforeInstall=1",
                         "ShutDownMethod=Using WM_CLOSE", "RestartProcess=1", "InformFinish=1"}));
  agenttest::Product product(ProductExe(), agent->At("product.log"));
  ASSERT_TRUE(product.started);

  EXPECT_EQ(ForcedCheck(1, e2e::Press("Yes"), 120000), 6);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(Contains(boxes[0].text, "Download Product 101? You are asked before it installs."))
      << boxes[0].text;
  EXPECT_TRUE(Contains(boxes[1].text, "Install Product now?")) << boxes[1].text;
  EXPECT_TRUE(Contains(boxes[2].text, "Product is up to date. Start it again?")) << boxes[2].text;
  EXPECT_TRUE(Contains(product.Log(), "WM_CLOSE 15 255\r\n")) << product.Log();

  ASSERT_TRUE(e2e::WaitForEngineReport(report, 10000));
  const e2e::EngineReport engine = e2e::ReadEngineReport(report);
  EXPECT_TRUE(Contains(engine.cmdline, "/OriginalInfoFile=\"" + agent->Info() + "\""))
      << engine.cmdline;
  EXPECT_TRUE(Contains(engine.cmdline, "/AutoUpdateProg")) << engine.cmdline;
  EXPECT_EQ(agent->OriginalValue("OriginalSetup", "VersionOriginal"), "101");
  EXPECT_FALSE(FileExists(agent->At(kSetupName))) << "the installer goes after its run";
  for (const auto& note : {wintest::Listener::Note(41, 1), wintest::Listener::Note(41, 2),
                           wintest::Listener::Note(42, 1), wintest::Listener::Note(42, 2)})
    EXPECT_TRUE(listener.Has(note.first, note.second)) << note.first << "," << note.second;

  EXPECT_TRUE(wintest::WaitUntil(
      [&] {
        const DWORD id = FindProcessId(ProductExe(), true, false);
        return id != 0 && id != product.processId;
      },
      20000))
      << "the product runs again as a new process";
  const DWORD oldCopy = copy.processId;
  EXPECT_TRUE(wintest::WaitUntil([&] { return !copy.Running(); }, 20000)) << "the copy closes";
  agenttest::WorkingCopy next;
  EXPECT_TRUE(wintest::WaitUntil(
      [&] {
        next = agenttest::WaitForWorkingCopy(500);
        return next.window != nullptr && next.processId != oldCopy;
      },
      40000))
      << "the restarted agent makes a new working copy";
  const std::string start = e2e::LineStarting(capture.LinesOf(next.processId), " ==== STUB START");
  EXPECT_TRUE(Contains(start, " /TRANSIENTx=|")) << start;
}

}  // namespace

namespace {

// The installer ran in this copy's run: the engine's start lines so far.
int EngineStarts(const std::vector<std::string>& lines) {
  return agenttest::CountStarting(lines, " ==== WinExec(Engine.exe) >>");
}

TEST_F(AgentUpdate, EachShutDownMethod) {
  // The engine leaves the hand-off atom: no install reports success, so every round offers again.
  ASSERT_TRUE(Prepare(" /E_atom=keep"));
  struct Case {
    const char* method;   // as published
    const char* written;  // as the INFO file then says it (a vendor's hand-made mistake)
    const char* productArgs;
    const char* logged;  // a line the product must have received, or "" for none
    bool userEndsIt;     // the agent waits until the test ends the product
    bool ends;           // the product is gone after the shut-down (and is started again)
  } cases[] = {
      {"Using WM_CLOSE", "Using WM_CLOSE", "", "WM_CLOSE 15 255", false, true},
      {"Using WM_QUIT", "Using WM_QUIT", "", "WM_QUIT 15 255", false, true},
      {"Using Terminate Process", "Using Terminate Process", "", "", false, true},
      {"Issue a Message Box", "Issue a Message Box", "", "", true, true},
      {"Using WM_CLOSE", "Using WM_CLOSE", " /P_ignore", "WM_CLOSE 15 255", true, true},
      {"Using WM_CLOSE", "Using WM_Close", "", "", true, true},
      {"Don't Shut Down", "Don't Shut Down", "", "", false, false},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.written) + c.productArgs);
    ++round;
    const std::string published = Release(std::to_string(20 + round),
                                          {std::string("ShutDownMethod=") + c.method,
                                           "RestartProcess=1"});
    site.Set(agenttest::kInfoName, ReplaceAll(published, std::string("ShutDownMethod=") + c.method,
                                              std::string("ShutDownMethod=") + c.written));
    const std::string log = agent->At("product" + std::to_string(round) + ".log");
    agenttest::Product product(ProductExe(), log, c.productArgs);
    ASSERT_TRUE(product.started);
    const int engineRuns = EngineStarts(Lines());
    const int waits = Count(" ==== PerformAutoUpdate-8 ====");
    const auto endProduct = [&] {
      TerminateProcessByName(ProductExe(), true);
      WaitForProcessEnd(ProductExe(), 5000);
    };
    const auto answer = [&](const boxdriver::BoxContents& box) {
      if (Contains(box.text, "Please close Product.exe.")) endProduct();
      return 0;
    };
    const auto meanwhile = [&] {
      // The user ends the product once the agent waits for it.
      if (c.userEndsIt && Count(" ==== PerformAutoUpdate-8 ====") > waits &&
          IsProcessIdAlive(product.processId))
        endProduct();
    };
    EXPECT_EQ(ForcedCheck(1, answer, 60000, meanwhile), 6);
    EXPECT_EQ(EngineStarts(Lines()), engineRuns + 1) << "the installer ran";
    EXPECT_EQ(agent->OriginalValue("OriginalSetup", "VersionOriginal"), "100");
    EXPECT_FALSE(FileExists(agent->At(kSetupName)));
    const std::string received = product.Log();
    if (*c.logged != '\0') {
      EXPECT_TRUE(Contains(received, std::string(c.logged) + "\r\n")) << received;
    } else {
      EXPECT_FALSE(Contains(received, " 15 255")) << "nothing sent: " << received;
    }
    if (c.ends) {
      EXPECT_TRUE(wintest::WaitUntil(
          [&] {
            const DWORD id = FindProcessId(ProductExe(), true, false);
            return id != 0 && id != product.processId;
          },
          20000))
          << "what was ended is started again";
    } else {
      EXPECT_TRUE(IsProcessIdAlive(product.processId)) << "left running";
    }
  }
  EXPECT_EQ(Count(" ==== PerformAutoUpdate-12 ===="), static_cast<int>(std::size(cases)));
}

TEST_F(AgentUpdate, FailuresLeaveTheVersionAndTellTheUser) {
  ASSERT_TRUE(Prepare());
  const std::string published = Release("30", {"RequestConfirmationBeforeDownload=1"});

  // Another product's installer under the release's name.
  const std::string foreign = agent->At("build\\Foreign.exe");
  ASSERT_EQ(agenttest::BuildRelease(foreign, "PRODUCT-TOKEN-2", "/E_report=" + report), "");
  site.Set(kSetupName, wintest::TempFolder::Read(foreign));
  site.Set(agenttest::kInfoName, published);
  EXPECT_EQ(ForcedCheck(1, e2e::Press("Yes")), 6);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(Contains(boxes[1].text, "Bad Secret Token!")) << boxes[1].text;
  EXPECT_FALSE(FileExists(agent->At(kSetupName))) << "the foreign file is deleted";

  // A name the server does not have: its 404 page.
  boxes.clear();
  site.Set(agenttest::kInfoName,
           InfoText({"VersionNew=101", "Stamp=31", "DownloadURL_UPDATE=" + site.Url(),
                     "NameOfUpdateFile=Missing.exe", "RequestConfirmationBeforeDownload=1"}));
  EXPECT_EQ(ForcedCheck(1, e2e::Press("Yes")), 6);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(Contains(boxes[1].text, "404")) << boxes[1].text;
  EXPECT_FALSE(FileExists(agent->At("Missing.exe")));

  // A name that would land on the working copy's file: refused, nothing fetched.
  boxes.clear();
  const std::string copyBytes = wintest::TempFolder::Read(agent->Copy());
  site.Set(agenttest::kCopyName, "not the agent");
  site.Set(agenttest::kInfoName,
           InfoText({"VersionNew=101", "Stamp=32", "DownloadURL_UPDATE=" + site.Url(),
                     std::string("NameOfUpdateFile=..\\") + agenttest::kCopyName}));
  EXPECT_EQ(ForcedCheck(1), 6);
  EXPECT_EQ(Count(std::string(" DownloadFileAU refused: ..\\") + agenttest::kCopyName), 1);
  EXPECT_EQ(wintest::TempFolder::Read(agent->Copy()), copyBytes);

  // The window closed while the installer comes down slowly: "s3".
  boxes.clear();
  site.Set(kSetupName, setup);
  site.Set(agenttest::kInfoName, Release("33", {"RequestConfirmationBeforeDownload=1"}));
  bool closed = false;
  int getsAtOffer = -1;
  const auto answer = [&](const boxdriver::BoxContents& box) {
    if (Contains(box.text, "Download Product 101?")) {
      site.SetPause(50);
      getsAtOffer = site.Gets(kSetupName);
    }
    return e2e::Press("Yes")(box);
  };
  // Closed once the download itself has begun (a close in the half second before it is
  // forgotten, as the download clears the abort flag when it starts).
  const auto meanwhile = [&] {
    if (!closed && getsAtOffer >= 0 && site.Gets(kSetupName) > getsAtOffer && Command(7) == 2) {
      PostMessageA(copy.window, WM_CLOSE, 0, 0);
      closed = true;
    }
  };
  EXPECT_EQ(ForcedCheck(1, answer, 60000, meanwhile), 6);
  site.SetPause(0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(Contains(boxes[1].text, "File Download Aborted!")) << boxes[1].text;
  EXPECT_FALSE(FileExists(agent->At(kSetupName)));

  EXPECT_EQ(EngineStarts(Lines()), 0) << "no installer ran";
  EXPECT_EQ(agent->OriginalValue("OriginalSetup", "VersionOriginal"), "100");
  EXPECT_TRUE(copy.Running());
}

TEST_F(AgentUpdate, FolderSourceAndManualCheck) {
  ASSERT_TRUE(Prepare());
  // The installer lies in a folder: no HTTP request for it. A manual check asks neither the
  // offer nor the install question, but tells the end.
  wintest::ScratchTree share("share");
  CopyFileA(release.c_str(), (share.Path() + "\\" + kSetupName).c_str(), FALSE);
  site.Set(agenttest::kInfoName,
           Release("40", {"DownloadURL_UPDATE=" + share.Path(), "RequestConfirmationBeforeDownload=1",
                          "RequestConfirmationBeforeInstall=1"}));
  EXPECT_EQ(ForcedCheck(2, e2e::Press("Yes"), 60000), 6);
  EXPECT_EQ(site.Gets(kSetupName), 0);
  ASSERT_EQ(boxes.size(), 2u) << "the check question and the finish message";
  EXPECT_TRUE(Contains(boxes[0].text, "Look for a new version of Product")) << boxes[0].text;
  EXPECT_TRUE(Contains(boxes[1].text, "Product is up to date.")) << boxes[1].text;
  EXPECT_EQ(agent->OriginalValue("OriginalSetup", "VersionOriginal"), "101");
  EXPECT_EQ(EngineStarts(Lines()), 1);
}

// Run by signed_installer.sh with an installer signed by a real signing tool (its path and build
// token in the environment): the signature after the recorded end disturbs neither the checksum
// nor the token test.
TEST_F(AgentUpdate, SignedReleaseIsTakenAsAnUpdate) {
  const char* signedRelease = std::getenv("TARVO_SIGNED_RELEASE");
  const char* signedToken = std::getenv("TARVO_SIGNED_TOKEN");
  if (signedRelease == nullptr || signedToken == nullptr)
    GTEST_SKIP() << "run by signed_installer.sh with a signed installer";
  token = signedToken;
  ASSERT_TRUE(Prepare());
  ASSERT_TRUE(CopyFileA(signedRelease, release.c_str(), FALSE));
  setup = wintest::TempFolder::Read(release);
  site.Set(kSetupName, setup);
  site.Set(agenttest::kInfoName, Release("50", {}));
  EXPECT_EQ(ForcedCheck(1, e2e::Press("Yes"), 60000), 6);
  for (const auto& box : boxes) EXPECT_FALSE(Contains(box.text, "Bad Secret Token!"));
  EXPECT_EQ(EngineStarts(Lines()), 1) << "the signed installer ran";
}

}  // namespace
