// Tests of the parameter block: what each stored form reads as, and that a built block reads back.
#include "payload/ParamBlock.h"

#include <gtest/gtest.h>

namespace {

using payload::ParameterFields;

// Fields are separated by '|', with one before the first and one after the last: server, info
// file, agent file, scrambled token and the hidden flag, which is true only for exactly "1". A
// last field without its closing '|' is not read, so "|a|b|c|d" leaves the token empty. Missing
// fields read as empty.
TEST(ParamBlock, ReadsEachField) {
  struct Case {
    const char* name;
    std::string block;
    ParameterFields expected;
  };
  const Case cases[] = {
      {"all fields",
       "|http://u|App.info|AppAgent.exe|bbcc|1|",
       {"http://u", "App.info", "AppAgent.exe", "bbcc", true}},
      {"not hidden", "|http:|.info|.exe|bbcc|0|", {"http:", ".info", ".exe", "bbcc", false}},
      {"hidden is exactly 1", "|a|b|c|d|01|", {"a", "b", "c", "d", false}},
      {"cut after the token", "|a|b|c|d", {"a", "b", "c", "", false}},
      {"empty block", "", {"", "", "", "", false}},
  };
  for (const Case& c : cases) {
    const ParameterFields f = payload::ParseParameterBlock(c.block);
    EXPECT_EQ(f.updateServer, c.expected.updateServer) << c.name;
    EXPECT_EQ(f.infoFile, c.expected.infoFile) << c.name;
    EXPECT_EQ(f.agentFile, c.expected.agentFile) << c.name;
    EXPECT_EQ(f.scrambledToken, c.expected.scrambledToken) << c.name;
    EXPECT_EQ(f.hidden, c.expected.hidden) << c.name;
  }
}

// The same error string is passed to every build, and it must still be empty after both round
// trips.
TEST(ParamBlock, BuiltBlockReadsBack) {
  std::string error;
  for (const bool hidden : {false, true}) {
    const ParameterFields in{"http://u/x", "W.info", "WAgent.exe", "bbccdd", hidden};
    const ParameterFields out =
        payload::ParseParameterBlock(payload::BuildParameterBlock(in, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(out.updateServer, in.updateServer);
    EXPECT_EQ(out.infoFile, in.infoFile);
    EXPECT_EQ(out.agentFile, in.agentFile);
    EXPECT_EQ(out.scrambledToken, in.scrambledToken);
    EXPECT_EQ(out.hidden, hidden);
  }
  // A token holding a zero byte makes the build return an empty string and leave a message
  // mentioning "byte 0" in error.
  EXPECT_EQ(payload::BuildParameterBlock({"a", "b", "c", std::string("t\0k", 3), false}, error),
            "");
  EXPECT_NE(error.find("byte 0"), std::string::npos) << error;
}

}  // namespace
