// Tests for the update's portable rules: refused file names, shut-down methods, the offer text.
#include "agent/AgentUpdateRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using agent::ShutDownMethod;

// The fields, in order: the program file, the working copy, the info, original and log file names.
const agent::OwnFileNames kOwn{"Product.AutoUpdate.exe", "X_Product.AutoUpdate.exe",
                               "Product.info", "Product.original", "X_Product.AutoUpdate.log"};

// A non-empty result is the reason for refusal. The rows refuse empty, "." and "..", and any of
// the agent's own names, compared without regard to case. The info name passes only with
// allowInfo, while the original name is refused even with it.
TEST(AgentUpdateRules, NamesThatWouldLandOnTheAgentsOwnFilesAreRefused) {
  const struct {
    const char* name;
    bool allowInfo;
    bool refused;
  } cases[] = {
      {"ProductSetup.exe", false, false},
      {"setup.exe", true, false},
      {"", false, true},
      {".", false, true},
      {"..", false, true},
      {"Product.AutoUpdate.exe", false, true},
      {"product.autoupdate.EXE", false, true},
      {"X_Product.AutoUpdate.exe", false, true},
      {"Product.original", true, true},
      {"X_Product.AutoUpdate.log", false, true},
      {"Product.info", false, true},
      {"Product.info", true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!agent::RefusedFileName(c.name, kOwn, c.allowInfo).empty(), c.refused)
        << '"' << c.name << '"';
  // The working copy's name counts even when the program runs under another one.
  agent::OwnFileNames other = kOwn;
  other.programFile = "Other.exe";
  EXPECT_FALSE(agent::RefusedFileName("X_Product.AutoUpdate.exe", other, false).empty());
  // The program's actual name is refused too.
  EXPECT_FALSE(agent::RefusedFileName("Other.exe", other, false).empty());
}

// A method text must match exactly, including case and leading blanks; anything else is kUnknown.
// WaitsForEnd is true for every method except kNone, kUnknown included.
TEST(AgentUpdateRules, MethodsAreComparedExactlyAndOnlyDontShutDownSkipsTheWait) {
  const struct {
    const char* text;
    ShutDownMethod method;
  } cases[] = {
      {"Issue a Message Box", ShutDownMethod::kMessageBox},
      {"Using WM_CLOSE", ShutDownMethod::kClose},
      {"Using WM_QUIT", ShutDownMethod::kQuit},
      {"Using Terminate Process", ShutDownMethod::kTerminate},
      {"Don't Shut Down", ShutDownMethod::kNone},
      {"Using WM_Close", ShutDownMethod::kUnknown},
      {" Using WM_CLOSE", ShutDownMethod::kUnknown},
      {"", ShutDownMethod::kUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(agent::ShutDownMethodOf(c.text), c.method) << c.text;
    EXPECT_EQ(agent::WaitsForEnd(c.method), c.method != ShutDownMethod::kNone) << c.text;
  }
}

// The offer is the first text followed by one of four second parts, chosen by the two flags.
// Neither flag gives "-12", only the first gives "-13", only the second gives "-18", and both give
// "-19".
TEST(AgentUpdateRules, OfferTextPicksItsSecondPart) {
  const agent::OfferTexts t{"A", "-12", "-13", "-18", "-19"};
  EXPECT_EQ(agent::DownloadOfferText(t, false, false), "A-12");
  EXPECT_EQ(agent::DownloadOfferText(t, true, false), "A-13");
  EXPECT_EQ(agent::DownloadOfferText(t, false, true), "A-18");
  EXPECT_EQ(agent::DownloadOfferText(t, true, true), "A-19");
}

}  // namespace
