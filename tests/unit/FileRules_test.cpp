// The portable rules of the file helpers: write pieces, drive roots and the self-deletion
// script.
#include "util/FileRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The table pins a tenth of the total, rounded down, kept between 1024 and 1048576 bytes but never
// above the total itself: 10250 gives 1025, 1048577 gives 104857, 5000 gives 1024, 50 MB gives
// 1048576, 500 gives 500 and 0 gives 0.
TEST(Files, WriteChunkSize) {
  struct Case {
    std::int64_t total, expected;
  } cases[] = {
      {0, 0},
      {500, 500},
      {1024, 1024},
      {5000, 1024},
      {10000, 1024},
      {10240, 1024},
      {10250, 1025},
      {1048577, 104857},
      {5 * 1048576, 524288},
      {10 * 1048576, 1048576},
      {50 * 1048576, 1048576},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteChunkSize(c.total), c.expected) << c.total;
}

// The cases pin these results. A bare drive letter, with or without its colon, becomes an
// upper-case root such as "D:\". A forced drive path gives only its root. Forward slashes turn
// into backslashes. A UNC path shrinks to "\\server\share", with or without a trailing backslash.
// "C:\Temp\SETUP_1" stays whole while the file name of "C:\a\b\c\file.txt" is dropped.
TEST(Files, DriveRootOf) {
  struct Case {
    const char* path;
    bool force;
    const char* expected;
  } cases[] = {
      {"", false, ""},
      {"", true, ""},
      {"d:", false, "D:\\"},
      {"e", false, "E:\\"},
      {"c:\\Temp\\SETUP_1", true, "C:\\"},
      {"c:\\Temp\\SETUP_1", false, "c:\\Temp\\SETUP_1"},
      {"C:\\a\\b\\c\\file.txt", false, "C:\\a\\b\\c"},
      {"C:/a/b", false, "C:\\a\\b"},
      {"\\\\server\\share\\folder\\file.exe", false, "\\\\server\\share"},
      {"//server/share/folder/file.exe", false, "\\\\server\\share"},
      {"\\\\server\\share", false, "\\\\server\\share"},
      {"\\\\server\\share\\", false, "\\\\server\\share"},
      {"\\\\server\\share\\folder", true, "\\:\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DriveRootOf(c.path, c.force), c.expected) << c.path << " force=" << c.force;
  }
}

// Splits a script into its lines on CR LF; text with no CR LF at all gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // start reaches the end only when the last line was closed by CR LF, so a trailing unterminated
  // fragment fails here.
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// The script loops on DEL until the program file no longer exists. With the last argument true it
// then removes the folder. In both forms the script's own DEL comes last and every path stands in
// double quotes.
TEST(Files, DeleteMeScript) {
  const std::string program = "C:\\Prog\\X_agent.exe";
  const std::string script = "C:\\Temp\\_DEL_ME_.BAT";
  EXPECT_EQ(Lines(DeleteMeScript(program, "C:\\Prog", script, false)),
            (std::vector<std::string>{":START", "DEL /F \"C:\\Prog\\X_agent.exe\"",
                                      "IF exist \"C:\\Prog\\X_agent.exe\" GOTO START",
                                      "DEL \"C:\\Temp\\_DEL_ME_.BAT\""}));
  EXPECT_EQ(Lines(DeleteMeScript(program, "C:\\Prog", script, true)),
            (std::vector<std::string>{":START", "DEL /F \"C:\\Prog\\X_agent.exe\"",
                                      "IF exist \"C:\\Prog\\X_agent.exe\" GOTO START",
                                      "RD \"C:\\Prog\"", "DEL \"C:\\Temp\\_DEL_ME_.BAT\""}));
}

// Each % is doubled so that a batch file keeps it literally, "%%" becoming "%%%%"; &, ^ and ! stay
// as they are inside the quotes, and an empty path still gets its quotes.
TEST(Files, BatchQuotedKeepsPercentLiteral) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\plain", "\"C:\\plain\""},
      {"C:\\50%PATH%off\\a.exe", "\"C:\\50%%PATH%%off\\a.exe\""},
      {"C:\\%%\\a.exe", "\"C:\\%%%%\\a.exe\""},
      {"C:\\a & b ^c !d!", "\"C:\\a & b ^c !d!\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(BatchQuoted(c.path), c.expected) << c.path;
  // The same quoting must reach all three paths DeleteMeScript writes: program, folder and the
  // script itself.
  const std::string text =
      DeleteMeScript("C:\\100%\\Y_s.exe", "C:\\100%", "C:\\T%\\_DEL_ME_.BAT", true);
  // Only a single % followed by a backslash would match, since the doubled form puts a second %
  // before it.
  EXPECT_EQ(text.find("100%\\"), std::string::npos) << "no single % survives: " << text;
  EXPECT_NE(text.find("RD \"C:\\100%%\""), std::string::npos) << text;
  EXPECT_NE(text.find("DEL \"C:\\T%%\\_DEL_ME_.BAT\""), std::string::npos) << text;
}

}  // namespace
