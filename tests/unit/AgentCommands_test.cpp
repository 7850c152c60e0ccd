// Tests for the agent commands of "wm_AgentMsg", run against settings files in memory.
#include "agent/AgentCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeIni.h"

namespace {

using agent::AgentState;

// The INFO path comes first, then the ORIGINAL path. FakeIni keeps its values per path.
const agent::SettingsPaths kFiles{"C:\\P\\Product.info", "C:\\P\\Product.original"};

// One FakeIni serves as both the source and the sink, so what a command writes, the next command
// reads.
struct Agent {
  AgentState state;
  FakeIni ini;
  std::int32_t Run(std::int32_t command, std::int32_t value = 0) {
    return agent::RunCommand(state, ini, ini, kFiles, command, value);
  }
};

TEST(AgentCommands, ReadCommandsReadTheFilesAfreshAndCutTo32Bits) {
  Agent a;
  a.ini.SetIn(kFiles.original, agent::original::kVersionOriginal, "100");
  a.ini.SetIn(kFiles.info, agent::info::kVersionNew, "101");
  // 2^32 + 1 must come back as 1 when cut to 32 bits.
  a.ini.SetIn(kFiles.original, agent::original::kProbeSecondsInterval, "4294967297");  // 2^32 + 1
  a.ini.SetIn(kFiles.original, agent::original::kReAskSecondsInterval, "-5");
  a.ini.SetIn(kFiles.original, agent::original::kProbeSecondsLast, "46000");
  a.ini.SetIn(kFiles.original, agent::original::kReAskSecondsLast, "garbage");
  a.state.stage = agent::kStageInstalling;
  const struct {
    std::int32_t command, want;
  } cases[] = {{4, 100}, {5, 101}, {7, 3}, {8, 1}, {9, -5}, {10, 46000}, {11, 0}};
  for (const auto& c : cases) EXPECT_EQ(a.Run(c.command), c.want) << "command " << c.command;
  // The file changes after the reads; command 4 must show the new value.
  a.ini.SetIn(kFiles.original, agent::original::kVersionOriginal, "102");
  EXPECT_EQ(a.Run(4), 102) << "read again, not remembered";
}

TEST(AgentCommands, WriteCommandsWriteSignedValuesAndTheReadableCopies) {
  Agent a;
  // Commands 12 to 15 write the probe interval, the re-ask interval, the last probe and the last
  // re-ask, and each answers 0.
  EXPECT_EQ(a.Run(12, -1), 0);
  EXPECT_EQ(a.Run(13, 600), 0);
  EXPECT_EQ(a.Run(14, 46000), 0);
  EXPECT_EQ(a.Run(15, 46001), 0);
  const std::string s = "OriginalSetup";
  EXPECT_EQ(a.ini.Get(kFiles.original, s, "ProbeSecondsInterval"), "-1");
  EXPECT_EQ(a.ini.Get(kFiles.original, s, "ReAskSecondsInterval"), "600");
  EXPECT_EQ(a.ini.Get(kFiles.original, s, "ProbeSecondsLast"), "46000");
  // The "__" keys hold a readable copy of each last time, while the intervals get no copy. Here
  // 46000 seconds is 12:46:40 into the day.
  EXPECT_EQ(a.ini.Get(kFiles.original, s, "__ProbeSecondsLast"), "30-DEC-1899 12:46:40");
  EXPECT_EQ(a.ini.Get(kFiles.original, s, "ReAskSecondsLast"), "46001");
  EXPECT_FALSE(a.ini.Get(kFiles.original, s, "__ReAskSecondsLast").empty());
  EXPECT_TRUE(a.ini.Get(kFiles.original, s, "__ProbeSecondsInterval").empty());
  // Writing the last probe also moves the run's in-memory last check.
  EXPECT_EQ(a.state.lastCheckInMemory, 46000) << "the run's own memory follows the written time";
  EXPECT_EQ(a.Run(10), 46000);
}

TEST(AgentCommands, TransientStateAndUnknownCommands) {
  Agent a;
  // Commands 20 to 25 set transient slots 0 to 5 to the value's low byte: 0x114 gives 20.
  for (std::int32_t c = 20; c <= 25; ++c) EXPECT_EQ(a.Run(c, 0x100 + c), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a.state.transient[static_cast<std::size_t>(i)], 20 + i);
  EXPECT_EQ(a.state.transient[6], agent::kTransientNotSet) << "the force settings have no command";
  // The value 255 stores kTransientNotSet.
  a.Run(21, 255);
  EXPECT_EQ(a.state.transient[1], agent::kTransientNotSet) << "255 hands the switch back to INFO";

  // Command 30 sets the stop countdown, 31 forces a check and 32 asks for the INFO file only.
  a.Run(30, 2);
  EXPECT_EQ(a.state.stopCountdown, 2);
  a.Run(31, 1);
  EXPECT_TRUE(a.state.forcedCheck);
  EXPECT_EQ(a.state.timerCount, 1) << "raised from -3";
  EXPECT_EQ(a.state.checkMode, agent::kCheckScheduled) << "only value 2 is a manual check";
  a.state.timerCount = 7;
  a.Run(31, 2);
  EXPECT_EQ(a.state.timerCount, 7) << "never lowered";
  EXPECT_EQ(a.state.checkMode, agent::kCheckRequested);
  a.Run(32);
  EXPECT_TRUE(a.state.justDownloadInfoFile);

  const AgentState before = a.state;
  // Unknown commands, including negative ones and ones past the table, answer 0, change neither
  // the countdown nor the transient slots, and write nothing.
  for (std::int32_t c : {0, 1, 6, 16, 26, 33, -1, 1125}) EXPECT_EQ(a.Run(c, 9), 0) << c;
  EXPECT_EQ(a.state.stopCountdown, before.stopCountdown);
  EXPECT_EQ(a.state.transient, before.transient);
  EXPECT_TRUE(a.ini.writes.empty());
}

}  // namespace
