// Checks the agent log under Wine: which runs write it, its file name, and the stamp, thread id
// and prefix of every line.
#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "payload/ExitCodes.h"
#include "payload/PayloadFormat.h"
#include "TestInstaller.h"
#include "TraceCapture.h"
#include "util/Text.h"
#include "util/win/Files.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace {

using wintest::InstallerRecipe;
using wintest::StubProcess;

// Splits only at CRLF. A final piece without CRLF is kept but marked " <no line end>", so it
// cannot match an expected message. For example, "a\r\nb" gives "a" and "b <no line end>", and a
// text ending in CRLF gives no empty last entry.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  if (at < text.size()) lines.push_back(text.substr(at) + " <no line end>");
  return lines;
}

// Right-aligns the thread id in five columns, as the log does: 42 becomes "   42". Longer ids are
// left unchanged.
std::string PaddedId(DWORD id) {
  std::string s = std::to_string(id);
  return s.size() < 5 ? std::string(5 - s.size(), ' ') + s : s;
}

// Starts the agent build under name; a run with a main window is ended by two close requests.
DWORD RunAgent(const wintest::TempFolder& folder, const std::string& name,
               const InstallerRecipe& recipe, const std::string& marker, DWORD* threadId) {
  const std::string path = folder.File(name);
  // 0xFFFFFFFF is returned when the file cannot be written or started, and when the run is killed.
  if (!wintest::WriteInstaller(path, recipe)) return 0xFFFFFFFF;
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  // The agent's first check is put off for an hour: the run waits for the test's close requests.
  // A plain agent stops the working copy it makes on that copy's first tick.
  std::string line = "\"" + path + "\" /SleepX=3600 /STOP=0";
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return 0xFFFFFFFF;
  *threadId = pi.dwThreadId;
  // Owning both handles closes them on every return path below.
  win::UniqueHandle process(pi.hProcess), thread(pi.hThread);
  if (!marker.empty()) {
    // If the window does not appear within 20 s, nothing is posted and the run is left to the wait
    // below.
    HWND wnd = wintest::WaitForWindowClass(marker, 20000);
    if (wnd != nullptr) {
      PostMessageA(wnd, WM_CLOSE, 0, 0);
      PostMessageA(wnd, WM_CLOSE, 0, 0);
    }
  }
  DWORD code = 0xFFFFFFFF;
  if (WaitForSingleObject(process.get(), 20000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.get(), &code);
    // A plain agent's run (the name equals agentFile ignoring case) also waits for its X_ working
    // copy to vanish. That copy writes to the same log, so the log is read only after it is gone.
    if (SameText(name, recipe.agentFile))
      wintest::WaitUntil([&] { return !FileExists(folder.File("X_" + name)); }, 20000);
  } else {
    // A run that outlives 20 s is killed, and code keeps 0xFFFFFFFF.
    TerminateProcess(process.get(), 0xDEAD);
    WaitForSingleObject(process.get(), 5000);
  }
  return code;
}

// Names with an "X_" prefix, in either case, run as working copies and write " X "; others write
// three blanks. The log is the run's name with ".log", prefixed "X_" unless it already starts with
// upper-case "X_", so "x_foo.exe" logs to "X_x_foo.log".
TEST(AgentLogWin, LinesOfEachKindOfAgentRun) {
  struct Case {
    const char* what;
    const char* name;
    const char* agentFile;
    const char* logName;
    const char* prefix;
    const char* marker;                // the main window's class; empty when the run has no window
    std::vector<std::string> inOrder;  // messages that must appear, in this order
  } cases[] = {
      {"agent under another name",
       "Other.exe",
       "Foo.AutoUpdate.exe",
       "X_Other.log",
       "   ",
       ".AutoUpdate.Other",
       {"", "", "=== START === <path>", "CommandLine=\"<path>\" /SleepX=3600 /STOP=0",
        "Agent Version=1.0.0.1", "DoRunStubWin() --- Start", "X_ExeIsRunning=FALSE",
        "ThisIs_Plain_AutoUpdate_Exe=FALSE", "ThisIs_X_AutoUpdate_Exe=FALSE",
        ".. CloseMainWindow() - Start", ".. CloseMainWindow() - End",
        ".. DestroyMainWindow() - Start", ".. DestroyMainWindow() - End", "DoRunStubWin() --- End",
        "=== EXIT === <path>", ""}},
      {"working copy",
       "X_Foo.AutoUpdate.exe",
       "Foo.AutoUpdate.exe",
       "X_Foo.AutoUpdate.log",
       " X ",
       ".AutoUpdate.X_Foo.AutoUpdate",
       {"=== START === <path>", "ThisIs_X_AutoUpdate_Exe=TRUE", "CheckTestMode", "WinMain",
        "DeleteMySelf", "DoRunStubWin() --- End", "=== EXIT === <path>"}},
      {"lower-case working copy",
       "x_foo.exe",
       "foo.exe",
       "X_x_foo.log",
       " X ",
       ".AutoUpdate.x_foo",
       {"ThisIs_X_AutoUpdate_Exe=TRUE", "WinMain"}},
      {"plain agent",
       "Foo.AutoUpdate.exe",
       "Foo.AutoUpdate.exe",
       "X_Foo.AutoUpdate.log",
       "   ",
       "",
       {"DoRunStubWin() --- Start", "ThisIs_Plain_AutoUpdate_Exe=TRUE",
        "CreateAndRun_X_Exe() --- Start", "Wait 0 SEC", "Create X_ File ",
        "WinExec: <copy>", "CreateAndRun_X_Exe() --- End", "HandleParamOK() --- Start",
        "PostProcessMessage(wm_ShutDown) to: <copy>", "HandleParamOK() --- End",
        "DoRunStubWin() --- End", "=== EXIT === <path>"}},
  };
  // Matches the 18-character stamp: two digit groups of date and time, each followed by a blank.
  // The padded thread id, the three-character prefix and then the message follow it.
  const std::regex stamp(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d )");
  for (const auto& c : cases) {
    wintest::TempFolder folder;
    InstallerRecipe recipe;
    recipe.agent = true;
    recipe.flags = payload::kFlagAgentLog;
    recipe.agentFile = c.agentFile;
    DWORD thread = 0;
    EXPECT_EQ(RunAgent(folder, c.name, recipe, c.marker, &thread), 0u) << c.what;

    const auto lines = SplitCrLf(wintest::TempFolder::Read(folder.File(c.logName)));
    ASSERT_FALSE(lines.empty()) << c.what << ": no " << c.logName;
    const std::string head = PaddedId(thread) + c.prefix;
    std::vector<std::string> messages;
    for (const auto& line : lines) {
      // A line too short to hold the stamp and head fails at once, before substr could throw.
      ASSERT_GE(line.size(), 18u + head.size()) << c.what << ": " << line;
      EXPECT_TRUE(std::regex_match(line.substr(0, 18), stamp)) << c.what << ": " << line;
      // A plain agent's working copy writes to the same log under its own thread.
      if (line.substr(18, head.size()) != head) continue;
      messages.push_back(line.substr(18 + head.size()));
    }
    // Each match restarts the search just past the previous one, so inOrder is found as a
    // subsequence: other messages may lie between, but the order must hold. Empty entries expect
    // blank messages.
    size_t from = 0;
    for (std::string want : c.inOrder) {
      // The six-character tags "<path>" and "<copy>" stand for the full path of the run's file and
      // of its "X_" copy.
      for (size_t p; (p = want.find("<path>")) != std::string::npos;)
        want.replace(p, 6, folder.File(c.name));
      for (size_t p; (p = want.find("<copy>")) != std::string::npos;)
        want.replace(p, 6, folder.File(std::string("X_") + c.name));
      auto at = std::find(messages.begin() + static_cast<long>(from), messages.end(), want);
      EXPECT_NE(at, messages.end()) << c.what << ": missing or out of order: \"" << want << "\"";
      if (at != messages.end()) from = static_cast<size_t>(at - messages.begin()) + 1;
    }
  }
}

// Neither an agent built without kFlagAgentLog nor an installer built with it may leave an
// X_Other.log.
TEST(AgentLogWin, NoLogWithoutTheFlagOrForAnInstaller) {
  struct Case {
    const char* what;
    bool agent;
    std::uint8_t flags;
    const char* marker;
    DWORD exitCode;
  } cases[] = {
      {"agent without the log flag", true, 0, ".AutoUpdate.Other", 0},
      // The test installer carries no engine, which its exit code says.
      {"installer with the log flag", false, payload::kFlagAgentLog, "", exitcode::kNoEngine},
  };
  for (const auto& c : cases) {
    wintest::TempFolder folder;
    InstallerRecipe recipe;
    recipe.agent = c.agent;
    recipe.flags = c.flags;
    recipe.agentFile = "Foo.exe";
    // The installer ends by itself (it carries no engine); only the agent waits for the closes.
    const std::string marker = c.marker;
    DWORD thread = 0;
    EXPECT_EQ(RunAgent(folder, "Other.exe", recipe, marker, &thread), c.exitCode) << c.what;
    // INVALID_FILE_ATTRIBUTES from GetFileAttributesA shows the log file does not exist.
    EXPECT_EQ(GetFileAttributesA(folder.File("X_Other.log").c_str()), INVALID_FILE_ATTRIBUTES)
        << c.what;
  }
}

// TraceCapture collects debug trace lines, read back per process id. Started without /SleepX, the
// plain agent exits 0 on its own without a window.
TEST(AgentLogWin, AgentRunTracesItsKind) {
  wintest::TraceCapture capture;
  wintest::TempFolder folder;
  InstallerRecipe recipe;
  recipe.agent = true;
  recipe.agentFile = "Foo.exe";
  const std::string path = folder.File("Foo.exe");
  ASSERT_TRUE(wintest::WriteInstaller(path, recipe));
  StubProcess plain("\"" + path + "\" /STOP=0");
  ASSERT_EQ(plain.WaitExit(15000), 0u) << "the plain agent has no window of its own";
  const auto lines = capture.LinesOf(plain.Id());
  ASSERT_GE(lines.size(), 2u);
  // Entry 1 is expected to name the run's kind. The expected lines are compared exactly, including
  // the trailing blank in " CreateAndRun_X_Exe-1 ".
  EXPECT_EQ(lines[1], " ==== ThisIs_AutoUpdateProg=TRUE");
  EXPECT_NE(std::find(lines.begin(), lines.end(), " CreateAndRun_X_Exe-1 "), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), " CreateAndRun_X_Exe-2"), lines.end());
  // The working copy outlives the agent, so its file is polled for up to 20 s.
  EXPECT_TRUE(wintest::WaitUntil([&] { return !FileExists(folder.File("X_Foo.exe")); }, 20000))
      << "the copy stops on its first tick and deletes itself";
}

}  // namespace
