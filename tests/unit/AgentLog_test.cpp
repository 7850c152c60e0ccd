// Tests for the agent log's line shape and file name.
#include "util/AgentLog.h"

#include <gtest/gtest.h>

namespace {

// The rows pin the line layout. It begins with the timestamp and one space. The thread id follows,
// right-aligned in five characters, so 42 becomes "   42". Then come the prefix and the text, and
// the line ends in CR LF. An id of five digits or more is written whole, so 1234567 widens the
// line instead of being cut. An empty text still leaves the prefix and CR LF.
TEST(AgentLog, LineShape) {
  struct Case {
    const char* what;
    std::uint32_t thread;
    const char* prefix;
    const char* text;
    const char* want;
  } cases[] = {
      {"short id padded", 42, "   ", "=== START === C:\\a.exe",
       "09/12/26 14:05:07    42   === START === C:\\a.exe\r\n"},
      {"working copy prefix", 1234, " X ", "WinMain", "09/12/26 14:05:07  1234 X WinMain\r\n"},
      {"empty message", 7, "   ", "", "09/12/26 14:05:07     7   \r\n"},
      {"long id stays whole", 1234567, "   ", "m", "09/12/26 14:05:07 1234567   m\r\n"},
      {"five digits", 12345, "   ", "m", "09/12/26 14:05:07 12345   m\r\n"},
  };
  // Streaming the row's name into each expectation shows which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(AgentLogLine("09/12/26 14:05:07", c.thread, c.prefix, c.text), c.want) << c.what;
}

// The log path keeps the program's folder and replaces only the last extension with .log, so
// "Foo.AutoUpdate.exe" keeps its inner dot. It puts X_ before the name unless the name already
// begins with an upper-case "X_"; a lower-case "x_" gets a second prefix. A name without an
// extension just gains ".log".
TEST(AgentLog, FileName) {
  struct Case {
    const char* path;
    const char* want;
  } cases[] = {
      {"C:\\App\\Foo.AutoUpdate.exe", "C:\\App\\X_Foo.AutoUpdate.log"},
      {"C:\\App\\X_Foo.AutoUpdate.exe", "C:\\App\\X_Foo.AutoUpdate.log"},
      {"C:\\App\\x_foo.exe", "C:\\App\\X_x_foo.log"},
      {"C:\\App\\agent", "C:\\App\\X_agent.log"},
      {"C:\\agent.exe", "C:\\X_agent.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(AgentLogFileNameFor(c.path), c.want) << c.path;
}

// ResetAgentLog puts logging back to disabled at the start and again at the end, so tests that run
// afterwards see the same off state. LogMsg while disabled must do nothing at all.
TEST(AgentLog, SilentUntilEnabled) {
  ResetAgentLog();
  EXPECT_FALSE(LogEnabled());
  LogMsg("nothing happens");  // must not create a file or fail
  SetLogEnabled(true);
  EXPECT_TRUE(LogEnabled());
  ResetAgentLog();
  EXPECT_FALSE(LogEnabled());
}

}  // namespace
