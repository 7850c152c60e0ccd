// End-to-end: the update itself under Wine: a release built and published on the loopback
// server, the offer, the download, the product stand-in shut down by the vendor's method, the
// installer run, the new version recorded, the product and the agent started again; and the
// ways an update fails.
#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AgentRun.h"
#include "agent/win/Process.h"
#include "tarvo-pack/Cli.h"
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
        agenttest::BuildRelease(release, agenttest::kToken, "/E_report=" + report + engineArgs);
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
