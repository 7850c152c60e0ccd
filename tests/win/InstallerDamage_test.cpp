// One verdict on a damaged installer: the stub itself, run as a user runs it, refuses exactly the
// files that `tarvo-pack verify` refuses, and ends with a code that says so.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../unit/DamagedInstaller.h"
#include "InstallerRun.h"
#include "payload/ExitCodes.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace {

bool IsRefusalCode(DWORD code) {
  return code == static_cast<DWORD>(exitcode::kDamagedSetup) ||
         code == static_cast<DWORD>(exitcode::kNoEngine) ||
         code == static_cast<DWORD>(exitcode::kEngineNameRefused);
}

TEST(InstallerDamage, TheStubAndTarvoPackGiveOneVerdict) {
  const std::string stub = wintest::TempFolder::Read(wintest::BesideTests("tarvostub.exe"));
  ASSERT_FALSE(stub.empty());
  for (const payload_test::DamagedInstaller& c : payload_test::DamagedInstallers(stub)) {
    const e2e::Stage stage;
    {
      std::ofstream out(stage.installer, std::ios::binary);
      out << c.bytes;
    }
    std::string report;
    EXPECT_EQ(payload_test::VerifyWithTarvoPack(stage.installer, report), c.refused ? 1 : 0)
        << c.name << "\n"
        << report;
    // Hidden, so that only an error box can come; it is answered.
    const auto run = e2e::RunInstaller(stage.capture, e2e::Quoted(stage.installer) + " /hide", "",
                                       [](const boxdriver::BoxContents&) { return 0; });
    ASSERT_TRUE(run.ended) << c.name;
    // The engine of these files is no program: trying to start it is the stub's "sound".
    const bool started = !e2e::LineStarting(run.lines, " ==== WinExec").empty();
    EXPECT_EQ(!started, c.refused) << c.name << ": exit code " << run.exitCode;
    EXPECT_EQ(IsRefusalCode(run.exitCode), c.refused) << c.name << ": exit code " << run.exitCode;
  }
}

}  // namespace
