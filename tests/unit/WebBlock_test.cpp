// Tests of the web block: what each stored form reads as, and that a built block reads back.
#include "payload/WebBlock.h"

#include <gtest/gtest.h>

namespace {

using payload::WebFields;

// All five fields are compared, each failure tagged with the row's name.
void ExpectFields(const WebFields& f, const WebFields& expected, const std::string& name) {
  EXPECT_EQ(f.address, expected.address) << name;
  EXPECT_EQ(f.fileName, expected.fileName) << name;
  EXPECT_EQ(f.alwaysDownload, expected.alwaysDownload) << name;
  EXPECT_EQ(f.scrambledToken, expected.scrambledToken) << name;
  EXPECT_EQ(f.fileSize, expected.fileSize) << name;
}

// Fields sit between '|' characters in this order: address, file name, download flag, token, size.
// Only the exact text "1" sets the flag. Fields missing from a cut or empty block read as empty.
TEST(WebBlock, ReadsEachField) {
  struct Case {
    const char* name;
    std::string block;
    WebFields expected;
  };
  const Case cases[] = {
      {"web installer's block",
       "|http://h/dl|Setup.exe|1|bbcc|123456|",
       {"http://h/dl", "Setup.exe", true, "bbcc", "123456"}},
      {"setup file's own block",
       "|http://h/dl|Setup.exe|0|bbcc||",
       {"http://h/dl", "Setup.exe", false, "bbcc", ""}},
      {"always is exactly 1", "|a|b|yes|t|9|", {"a", "b", false, "t", "9"}},
      {"cut after the name", "|a|b", {"a", "", false, "", ""}},
      {"empty block", "", {"", "", false, "", ""}},
  };
  for (const Case& c : cases) ExpectFields(payload::ParseWebBlock(c.block), c.expected, c.name);
}

// What BuildWebBlock writes, ParseWebBlock must give back field for field.
TEST(WebBlock, BuiltBlockReadsBack) {
  std::string error;
  for (const WebFields& in : {WebFields{"http://h/dl", "Setup.exe", true, "bbcc", "77"},
                              WebFields{"http://h/dl", "S.exe", false, "bbcc", ""}}) {
    ExpectFields(payload::ParseWebBlock(payload::BuildWebBlock(in, error)), in, in.fileName);
    // The same error string is reused across the loop, so it is checked after each build.
    EXPECT_EQ(error, "");
  }
  // A '|' inside the file name would shift the separators, so building refuses: it returns an
  // empty block and an error that mentions the web file name.
  EXPECT_EQ(payload::BuildWebBlock({"a", "b|c", false, "t", ""}, error), "");
  EXPECT_NE(error.find("web file name"), std::string::npos) << error;
}

}  // namespace
