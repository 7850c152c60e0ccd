// The agent's settings files through the system's private-profile functions: what the agent
// writes, the readable copies beside the time stamps, and names that match ignoring case.
#include "agent/win/SystemIni.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "WinTempFolder.h"

namespace {

// Writes two entries through WriteOriginal. The file then holds the raw seconds plus a readable
// copy under the same key with "__" in front.
TEST(SystemIni, TheOriginalFileIsWrittenAndReadBack) {
  wintest::TempFolder dir;
  const std::string file = dir.File("Product.original");
  agent::SystemIni ini;
  const std::int64_t stamp = 3974429700;  // seconds since 30 December 1899, in 2025
  ASSERT_TRUE(agent::WriteOriginal(ini, file, agent::OriginalWrite::kProbeSecondsLast, stamp));
  // 0xFFFFFFFF is written and then read back as -1, its low 32 bits taken as a signed number.
  ASSERT_TRUE(agent::WriteOriginal(ini, file, agent::OriginalWrite::kVersionOriginal, 0xFFFFFFFF));
  const std::string text = wintest::TempFolder::Read(file);
  EXPECT_NE(text.find("ProbeSecondsLast=" + std::to_string(stamp)), std::string::npos) << text;
  EXPECT_NE(text.find("__ProbeSecondsLast=" + agent::ReadableTimeStamp(stamp)), std::string::npos)
      << text;
  const agent::OriginalSettings read = agent::ReadOriginalSettings(ini, file);
  EXPECT_EQ(read.probeSecondsLast, stamp);
  EXPECT_EQ(read.versionOriginal, -1) << "written and read as its low 32 bits";
}

TEST(SystemIni, SectionsAndKeysMatchIgnoringCase) {
  wintest::TempFolder dir;
  // The file is written by hand with a lower-case section and keys plus an upper-case "STAMP", so
  // reading it tests the case-insensitive match.
  const std::string file =
      dir.Write("Product.original", "[originalsetup]\r\nversionoriginal=7\r\nSTAMP=9\r\n");
  const agent::OriginalSettings read = agent::ReadOriginalSettings(agent::SystemIni(), file);
  EXPECT_EQ(read.versionOriginal, 7);
  EXPECT_EQ(read.stamp, 9);
  const agent::OriginalSettings missing =
      agent::ReadOriginalSettings(agent::SystemIni(), dir.File("none.original"));
  EXPECT_EQ(missing.versionOriginal, 0) << "a missing file reads as the defaults";
}

}  // namespace
