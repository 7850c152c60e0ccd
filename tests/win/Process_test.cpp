// Process control under Wine against the product stand-in, started from copies of its program
// file under chosen names in scratch folders.
#include "agent/win/Process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/Numbers.h"
#include "util/win/ProcessStart.h"
#include "util/win/WinHandles.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace {

constexpr DWORD kStartMs = 15000;
constexpr DWORD kEndMs = 15000;

std::string ReadAll(const std::string& path) {
  std::string bytes;
  const win::UniqueFile h(CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return bytes;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(h.get(), chunk, sizeof(chunk), &got, nullptr) && got > 0)
    bytes.append(chunk, got);
  return bytes;
}

// A zero-timeout wait that never blocks: true only if the process has already ended when called.
bool Ended(HANDLE process) {
  return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

// Lowers a copy in place through the system's own case mapping, so a test can pass a differently
// cased name.
std::string Lower(std::string text) {
  CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

struct StandIn {
  std::string path;
  std::string log;
  std::string windowClass;
  HANDLE process = nullptr;
  DWORD id = 0;
  HWND window = nullptr;
};

class ProcessControl : public ::testing::Test {
 protected:
  // Ends every process the test started and waits up to kEndMs for each. This runs before the
  // fixture's folders are destroyed, so no copy is still running from them.
  void TearDown() override {
    for (const win::UniqueHandle& h : started_) {
      TerminateProcess(h.get(), 0);
      WaitForSingleObject(h.get(), kEndMs);
    }
  }

  // The stand-in's program copied into folder under a name no other test run uses.
  static std::string Place(const wintest::TempFolder& folder) {
    // The process id keeps concurrent runs apart, but within one run a_ and b_ get the same file
    // name, which FindsByFullPathAndByName relies on.
    const std::string path =
        folder.File("Product" + std::to_string(GetCurrentProcessId()) + ".exe");
    // FALSE lets an existing copy be overwritten; the copy's result is not checked here.
    CopyFileA(wintest::BesideTests("product_standin.exe").c_str(), path.c_str(), FALSE);
    return path;
  }

  // Starts the program at path with the switches; waits until its window takes messages
  // (a hidden stand-in has one too).
  StandIn Start(const std::string& path, const std::string& switches) {
    // The counter lasts across all tests in the run, so each start gets its own class and log. For
    // example, the third start in process 1234 uses "TarvoProductTest1234_3" and
    // "TarvoProductTest1234_3.log".
    static int counter = 0;
    StandIn s;
    s.path = path;
    s.windowClass = "TarvoProductTest" + std::to_string(GetCurrentProcessId()) + "_" +
                    std::to_string(++counter);
    s.log = a_.File(s.windowClass + ".log");
    ProcessStart start;
    start.program = path;
    // The program path is quoted first; any extra switches follow after one blank.
    start.commandLine = "\"" + path + "\" /P_class=" + s.windowClass + " /P_log=" + s.log +
                        (switches.empty() ? "" : " " + switches);
    DWORD error = 0;
    win::UniqueHandle process = StartProgram(start, "Process_test", error);
    EXPECT_TRUE(process) << "start failed: " << error;
    // On a failed start the returned StandIn has a null process and window and id 0, so the
    // calling test fails on its own checks instead of waiting.
    if (!process) return s;
    s.process = process.get();
    s.id = GetProcessId(process.get());
    started_.push_back(std::move(process));
    // The lambda stores the window it finds in s.window as it polls, so the handle stays available
    // after the wait.
    EXPECT_TRUE(wintest::WaitUntil(
        [&] { return (s.window = FindWindowA(s.windowClass.c_str(), nullptr)) != nullptr; },
        kStartMs));
    if (s.window != nullptr) {
      EXPECT_TRUE(wintest::WaitUntilAnswering(s.window, kStartMs));
    }
    return s;
  }

  // Polls the log for the whole line plus CRLF, so "WM_USER 7 9" matches a logged "WM_USER 7 9"
  // but not "WM_USER 7 99".
  bool LogHas(const StandIn& s, const std::string& line) {
    return wintest::WaitUntil(
        [&] { return ReadAll(s.log).find(line + "\r\n") != std::string::npos; }, kEndMs);
  }

  // a_ holds the running copies and every log; b_ only receives same-named copies that are never
  // started.
  wintest::TempFolder a_;
  wintest::TempFolder b_;
  std::vector<win::UniqueHandle> started_;
};

TEST_F(ProcessControl, FindsByFullPathAndByName) {
  const StandIn s = Start(Place(a_), "");
  const std::string elsewhere = Place(b_);  // the same file name, not running from here
  const std::string fileName = s.path.substr(s.path.find_last_of('\\') + 1);
  struct Row {
    const char* what;
    std::string name;
    bool fullPathOnly;
    bool found;
  };
  // In the blanks row, leading and trailing blanks plus lower case still match the full path. The
  // elsewhere rows show that a full path in another folder never matches, even when only the file
  // name is compared.
  const Row rows[] = {
      {"full path", s.path, true, true},
      {"other case, blanks", "  " + Lower(s.path) + " ", true, true},
      {"file name", fileName, false, true},
      {"file name, full-path-only", fileName, true, false},
      {"same name in another folder, full-path-only", elsewhere, true, false},
      {"same name in another folder", elsewhere, false, false},
      {"empty name", "", false, false},
  };
  for (const Row& r : rows) {
    for (const bool firstMatch : {false, true}) {
      const DWORD id = FindProcessId(r.name, r.fullPathOnly, firstMatch);
      EXPECT_EQ(id, r.found ? s.id : 0u) << r.what << (firstMatch ? ", first match" : "");
    }
  }
  // A name wrapped in double quotes is accepted.
  EXPECT_TRUE(IsProcessRunning("\"" + s.path + "\""));
  EXPECT_FALSE(IsProcessRunning(b_.File("NotThere.exe")));
  EXPECT_TRUE(IsProcessIdAlive(s.id));
  // The test's own process must count as alive.
  EXPECT_TRUE(IsProcessIdAlive(GetCurrentProcessId()));
}

// On NT-family systems the snapshot names a process by its file name only, so here the tool-help
// listing can find by name, never by a full path.
TEST_F(ProcessControl, ToolHelpListingFindsByName) {
  const StandIn s = Start(Place(a_), "");
  const std::string fileName = s.path.substr(s.path.find_last_of('\\') + 1);
  EXPECT_EQ(FindProcessId(fileName, false, false, ProcessLister::kToolHelp), s.id);
  EXPECT_EQ(FindProcessId(fileName, false, true, ProcessLister::kToolHelp), s.id);
  EXPECT_EQ(FindProcessId(Place(b_), false, false, ProcessLister::kToolHelp), 0u);
  EXPECT_TRUE(IsProcessRunning(fileName, ProcessLister::kToolHelp));
  EXPECT_FALSE(IsProcessRunning("NotThere.exe", ProcessLister::kToolHelp));
}

TEST_F(ProcessControl, TwoFromOnePathFirstAndLastListed) {
  const std::string path = Place(a_);
  const StandIn one = Start(path, "");
  const StandIn two = Start(path, "");
  const DWORD last = FindProcessId(path, true, false);
  const DWORD first = FindProcessId(path, true, true);
  EXPECT_NE(first, last);
  EXPECT_TRUE(first == one.id || first == two.id);
  EXPECT_TRUE(last == one.id || last == two.id);
}

TEST_F(ProcessControl, MainWindowIsTheTitledVisibleOne) {
  const StandIn s = Start(Place(a_), "");
  EXPECT_EQ(FindMainWindow(s.path, true, false), s.window);
  EXPECT_EQ(RootOwner(s.window), nullptr);
}

// The system gives every thread with windows a hidden "Default IME" window with a title, so the
// hidden untitled window loses to it here; a process without one gets no main window (see the
// native scoring table).
TEST_F(ProcessControl, HiddenUntitledWindowIsNeverTheMainWindow) {
  const StandIn s = Start(Place(a_), "/P_hidden");
  // The process itself is still found by path; only the choice of main window differs.
  EXPECT_EQ(FindProcessId(s.path, true, false), s.id);
  EXPECT_NE(FindMainWindow(s.path, true, false), s.window);
}

TEST_F(ProcessControl, MessagesReachTheMainWindow) {
  struct Row {
    const char* what;
    bool (*send)(const std::string& name);
    const char* switches;
    const char* logLine;
    bool ends;
  };
  const Row rows[] = {
      {"close", [](const std::string& n) { return CloseProcessWindow(n, true); }, "",
       "WM_CLOSE 15 255", true},
      {"quit", [](const std::string& n) { return QuitProcessWindow(n, true); }, "",
       "WM_QUIT 15 255", true},
      {"user message",
       [](const std::string& n) { return PostToProcess(n, false, WM_USER + 5, 7, 9); }, "",
       "WM_USER 7 9", false},
      {"close ignored", [](const std::string& n) { return CloseProcessWindow(n, true); },
       "/P_ignore", "WM_CLOSE 15 255", false},
      {"quit ignored", [](const std::string& n) { return QuitProcessWindow(n, true); }, "/P_ignore",
       "WM_QUIT 15 255", false},
  };
  for (const Row& r : rows) {
    const StandIn s = Start(Place(a_), r.switches);
    EXPECT_TRUE(r.send(s.path)) << r.what;
    EXPECT_TRUE(LogHas(s, r.logLine)) << r.what << ": " << ReadAll(s.log);
    if (r.ends) {
      EXPECT_EQ(WaitForSingleObject(s.process, kEndMs), WAIT_OBJECT_0) << r.what;
    } else {
      // Still answering after the message was handled: it did not end.
      EXPECT_TRUE(wintest::WaitUntilAnswering(s.window, kStartMs)) << r.what;
      EXPECT_FALSE(Ended(s.process)) << r.what;
      // Ending it by name also exercises TerminateProcessByName on a process that ignores close
      // and quit.
      EXPECT_TRUE(TerminateProcessByName(s.path, true)) << r.what;
      EXPECT_EQ(WaitForSingleObject(s.process, kEndMs), WAIT_OBJECT_0) << r.what;
    }
  }
}

TEST_F(ProcessControl, TerminateEndsTheMatchingProcessOnly) {
  const StandIn s = Start(Place(a_), "/P_ignore");
  EXPECT_FALSE(TerminateProcessByName(Place(b_), true));
  EXPECT_FALSE(Ended(s.process));
  EXPECT_TRUE(TerminateProcessByName(s.path, true));
  EXPECT_EQ(WaitForSingleObject(s.process, kEndMs), WAIT_OBJECT_0);
  // Seeded with 1 so the expected 0 must come from GetExitCodeProcess: the terminated process ends
  // with exit code 0.
  DWORD code = 1;
  EXPECT_TRUE(GetExitCodeProcess(s.process, &code));
  EXPECT_EQ(code, 0u);
  // Once the process has ended, every call by that name finds nothing and returns false.
  EXPECT_FALSE(TerminateProcessByName(s.path, true));
  EXPECT_FALSE(CloseProcessWindow(s.path, true));
  EXPECT_FALSE(QuitProcessWindow(s.path, true));
}

TEST_F(ProcessControl, WaitForProcessEndWithNothingRunning) {
  struct Row {
    const char* what;
    ProcessLister lister;
    std::int64_t atLeastMs;
  };
  // Even with nothing to wait for and a limit of 0, each lister spends at least its own minimum
  // time. The upper bound adds 8000 ms of slack for a loaded machine.
  const Row rows[] = {{"process-status listing", ProcessLister::kProcessStatus, 900},
                      {"tool-help listing", ProcessLister::kToolHelp, 1900}};
  for (const Row& r : rows) {
    const std::int64_t start = MillisecondClock();
    WaitForProcessEnd(b_.File("NotThere.exe"), 0, r.lister);
    const std::int64_t took = MillisecondClock() - start;
    EXPECT_GE(took, r.atLeastMs) << r.what;
    EXPECT_LT(took, r.atLeastMs + 8000) << r.what;
  }
}

TEST_F(ProcessControl, WaitForProcessEndFollowsTheProcess) {
  // The process is expected to end by itself, long before the 60000 ms limit. Ending within 30000
  // ms shows the wait followed the process rather than running out its limit.
  const StandIn lasting = Start(Place(a_), "/P_life=1500");
  const std::int64_t start = MillisecondClock();
  WaitForProcessEnd("\"" + lasting.path + "\"", 60000);
  EXPECT_TRUE(Ended(lasting.process));
  EXPECT_LT(MillisecondClock() - start, 30000);
}

TEST_F(ProcessControl, WaitForProcessEndStopsAtItsLimit) {
  // /P_ignore keeps it running, so the wait has to stop at its own 1500 ms limit, and the process
  // must still be alive afterwards.
  const StandIn s = Start(Place(a_), "/P_ignore");
  const std::int64_t start = MillisecondClock();
  WaitForProcessEnd(s.path, 1500);
  const std::int64_t took = MillisecondClock() - start;
  EXPECT_GE(took, 1500);
  EXPECT_LT(took, 12000);
  EXPECT_FALSE(Ended(s.process));
}

TEST_F(ProcessControl, WaitWhileWindowExistsReturnsWhenItCloses) {
  const StandIn s = Start(Place(a_), "/P_life=1000");
  WaitWhileWindowExists(s.windowClass.c_str(), nullptr);
  EXPECT_EQ(FindWindowA(s.windowClass.c_str(), nullptr), nullptr);
  EXPECT_EQ(WaitForSingleObject(s.process, kEndMs), WAIT_OBJECT_0);
}

}  // namespace
