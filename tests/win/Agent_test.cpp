// End-to-end: the update agent's core under Wine: the plain agent and its working copy, the
// checks against a real INFO file on the loopback server, the control messages, the test mode
// and bad input.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AgentRun.h"
#include "util/Dates.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace {

using agenttest::AgentScenario;
using agenttest::InfoText;
using e2e::Contains;

// Sets an environment variable for the test's life (started programs inherit it).
class ScopedEnvironment {
 public:
  // Keeps the pointer rather than a copy, so name must outlive the object; every use here passes a
  // string literal.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    SetEnvironmentVariableA(name, value);
  }
  // A null value removes the variable from this process's environment, so programs started after
  // the test no longer see it.
  ~ScopedEnvironment() { SetEnvironmentVariableA(name_, nullptr); }

 private:
  const char* name_;
};

// Builds the switch " /WM_MSG=<window handle in decimal>:<message number>"; the leading space lets
// it be appended to other switches, as in " /TEST=2" plus this.
std::string ListenerArgument(const wintest::Listener& listener) {
  return " /WM_MSG=" + std::to_string(reinterpret_cast<std::uintptr_t>(listener.wnd)) + ":" +
         std::to_string(wintest::Listener::kMessage);
}

// Returns notes.size() when no note matches, so in an EXPECT_LT a missing note counts as later
// than any present one.
size_t IndexOf(const std::vector<wintest::Listener::Note>& notes, WPARAM first, LPARAM second) {
  for (size_t i = 0; i < notes.size(); ++i)
    if (notes[i].first == first && notes[i].second == second) return i;
  return notes.size();
}

TEST(Agent, PlainAgentMakesTheCopyWhichChecksAsksTellsAndEnds) {
  // Set before the agent starts, so both the agent and the working copy it starts inherit it.
  const ScopedEnvironment diagnostic("DVX", "679");
  wintest::TraceCapture capture;
  agenttest::UpdateSite site;
  ASSERT_TRUE(site.Ready()) << "the test server listens";
  site.Set(agenttest::kInfoName, InfoText({"VersionNew=100", "Stamp=3"}));
  agenttest::InstalledAgent agent(site.Url(), agenttest::StandardOriginal());
  ASSERT_TRUE(agent.Built()) << agent.error;
  wintest::Listener listener;

  // The plain agent only makes and starts the working copy; the check itself is followed through
  // the copy's process and window.
  EXPECT_EQ(agenttest::RunPlainAgent(agent, " /TEST=2" + ListenerArgument(listener)), 0u);
  const agenttest::WorkingCopy copy = agenttest::WaitForWorkingCopy(20000);
  ASSERT_NE(copy.window, nullptr) << "the working copy runs with its window class";
  // Every box the copy opens is answered with Yes until the copy's process has ended or 60 seconds
  // have passed.
  const agenttest::Followed f = agenttest::Follow(copy.processId, &listener, e2e::Press("Yes"),
                                                  [&] { return !copy.Running(); }, 60000);
  ASSERT_TRUE(f.done) << "the stop countdown ends the copy after its check";

  // Exactly two boxes: the question before the check, then the result once the user has said Yes.
  ASSERT_EQ(f.boxes.size(), 2u);
  EXPECT_TRUE(Contains(f.boxes[0].text, "Look for a new version of Product on the internet?"))
      << f.boxes[0].text;
  EXPECT_EQ(f.boxes[0].caption, "Confirm");
  EXPECT_TRUE(Contains(f.boxes[1].text, "No new version found.")) << f.boxes[1].text;
  // Code 3 is the same "same version" result the decision table below expects; the trailing spaces
  // are part of the text the box shows.
  EXPECT_TRUE(Contains(f.boxes[1].text, "(3 - New version is not higher then old version)   "))
      << f.boxes[1].text;
  const auto& notes = listener.notes;
  // The copy's first note to the listener carries its own window handle; 1125 is also the message
  // number used to post commands to the copy in the bad-input test.
  EXPECT_EQ(IndexOf(notes, 50, reinterpret_cast<LPARAM>(copy.window)), 0u);
  EXPECT_EQ(IndexOf(notes, 51, 1125), 1u);
  // The check's 40 notes come with 1 before 2, and 43 with 0 follows them; the last line is needed
  // because a missing 43 note would also pass the ordering checks.
  EXPECT_LT(IndexOf(notes, 40, 1), IndexOf(notes, 40, 2));
  EXPECT_LT(IndexOf(notes, 40, 2), IndexOf(notes, 43, 0));
  EXPECT_LT(IndexOf(notes, 43, 0), notes.size());
  // One check fetches the INFO file once, no retries.
  EXPECT_EQ(site.Gets(agenttest::kInfoName), 1);
  // Both forms of the time are written; the command test shows that the "__" key holds the time as
  // date text.
  EXPECT_FALSE(agent.OriginalValue("OriginalSetup", "ProbeSecondsLast").empty());
  EXPECT_FALSE(agent.OriginalValue("OriginalSetup", "__ProbeSecondsLast").empty());
  // The copy deletes its own file after it ends, so the test polls for the file to disappear.
  EXPECT_TRUE(wintest::WaitUntil([&] { return !FileExists(agent.Copy()); }, 15000))
      << "the working copy deletes its file";
}

// Takes the started agent, its copy, the site, the listener, the trace capture and the collected
// boxes from AgentScenario.
class AgentChecks : public AgentScenario {};

TEST_F(AgentChecks, EveryCodeOfTheDecisionFromARealInfoFile) {
  ASSERT_TRUE(Start(agenttest::StandardOriginal()));
  // A 100-byte update file, so the size check reads 100 over HTTP against the 5000 the INFO file
  // claims.
  site.Set("setup.exe", std::string(100, 's'));
  const std::string url = "DownloadURL_UPDATE=" + site.Url();
  struct Case {
    const char* what;
    std::vector<std::string> info;  // empty: no INFO file on the server (its 404 page)
    const char* versionOriginal;
    const char* originalStamp;
    int code;
  } cases[] = {
      {"no INFO file", {}, "100", "0", 0},
      {"no installed version", {"VersionNew=101", "Stamp=1"}, "0", "0", 1},
      {"offered already", {"VersionNew=101", "Stamp=5"}, "100", "5", 2},
      {"same version", {"VersionNew=100", "Stamp=6"}, "100", "0", 3},
      {"not for this version", {"VersionNew=101", "Stamp=6", "ValidVersions=99,98"}, "100", "0", 4},
      {"size differs",
       {"VersionNew=101", "Stamp=6", url, "NameOfUpdateFile=setup.exe", "SizeOfUpdateFile=5000"},
       "100", "0", 5},
      {"applies", {"VersionNew=101", "Stamp=7", "ValidVersions=99,100"}, "100", "0", 6},
  };
  // Each case sets the served INFO file and the installed version and stamp before one forced
  // check, so no case depends on the one before it.
  for (const Case& c : cases) {
    if (c.info.empty()) {
      site.Remove(agenttest::kInfoName);
    } else {
      site.Set(agenttest::kInfoName, InfoText(c.info));
    }
    agent->SetOriginal("OriginalSetup", "VersionOriginal", c.versionOriginal);
    agent->SetOriginal("OriginalSetup", "Stamp", c.originalStamp);
    EXPECT_EQ(ForcedCheck(), c.code) << c.what;
  }
  // Counted over all seven checks, so these markers are passed once in total, not once per case.
  EXPECT_EQ(Count(" ==== PerformShot-1 ===="), 1);
  EXPECT_EQ(Count(" ==== PerformShot-2 ===="), 1);
  // The last case served Stamp=7 while its installed stamp was 0, so the decision that applies
  // stores the served stamp in ORIGINAL.
  EXPECT_EQ(agent->OriginalValue("OriginalSetup", "Stamp"), "7");
  EXPECT_FALSE(agent->OriginalValue("OriginalSetup", "ReAskSecondsLast").empty());
  EXPECT_FALSE(agent->OriginalValue("OriginalSetup", "__ReAskSecondsLast").empty());
  const std::string log = wintest::TempFolder::Read(agent->Log());
  EXPECT_TRUE(Contains(log, "GetOkToPerformAU = 3 - New version is not higher then old version"));
  EXPECT_TRUE(Contains(log, "GetOkToPerformAU = 5 - Download file size error"));
  // Log lines end with CRLF; the download URL is DownloadURL_UPDATE, a slash and then
  // NameOfUpdateFile.
  EXPECT_TRUE(Contains(log, "  InfoSize=5000\r\n"));
  EXPECT_TRUE(Contains(log, "  HttpSize=100\r\n"));
  EXPECT_TRUE(Contains(log, "  URL=" + site.Url() + "/setup.exe\r\n"));
  EXPECT_TRUE(boxes.empty()) << "forced checks that are not manual ask nothing";
}

TEST_F(AgentChecks, EveryAgentCommandThroughSendMessage) {
  ASSERT_TRUE(Start(agenttest::StandardOriginal()));
  site.Set(agenttest::kInfoName, InfoText({"VersionNew=104"}));
  // This check also writes ProbeSecondsLast, which is read next as the expected answer to command
  // 10.
  ASSERT_EQ(ForcedCheck(), 2) << "the INFO file is fetched first (stamps equal, no re-ask)";
  const std::string probeLast = agent->OriginalValue("OriginalSetup", "ProbeSecondsLast");
  // Command 11 then answers 5, so the stored value reaches the caller cut to its low 32 bits.
  agent->SetOriginal("OriginalSetup", "ReAskSecondsLast", "4294967301");  // 2^32 + 5

  struct Case {
    WPARAM command;
    LPARAM value;
    LRESULT result;
    const char* key;   // the ORIGINAL key written, or nullptr
    const char* want;  // its value after the command
  } cases[] = {
      {4, 0, 100, nullptr, nullptr},
      {5, 0, 104, nullptr, nullptr},
      {7, 0, 0, nullptr, nullptr},
      {8, 0, -1, nullptr, nullptr},
      {9, 0, 0, nullptr, nullptr},
      {10, 0, static_cast<LRESULT>(std::stoll(probeLast)), nullptr, nullptr},
      {11, 0, 5, nullptr, nullptr},
      {12, -1, 0, "ProbeSecondsInterval", "-1"},
      {13, 600, 0, "ReAskSecondsInterval", "600"},
      {14, 46000, 0, "__ProbeSecondsLast", "30-DEC-1899 12:46:40"},
      {15, -7, 0, "ReAskSecondsLast", "-7"},
      {99, 5, 0, nullptr, nullptr},
  };
  // The cases run in order, and later ones depend on what earlier commands wrote.
  for (const Case& c : cases) {
    EXPECT_EQ(Command(c.command, c.value), c.result) << "command " << c.command;
    if (c.key != nullptr) {
      EXPECT_EQ(agent->OriginalValue("OriginalSetup", c.key), c.want) << "command " << c.command;
    }
  }

  // 20: ask before each automatic check; a forced check is one, so it asks.
  EXPECT_EQ(Command(20, 1), 0);
  // Command 15 set ReAskSecondsLast to -7, far in the past, so the re-ask is due and the check
  // reaches code 6.
  EXPECT_EQ(ForcedCheck(1, e2e::Press("Yes")), 6) << "re-ask due since command 15";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(Contains(boxes[0].text, "Look for a new version of Product")) << boxes[0].text;
  // Turns the asking off again, so it does not affect the commands that follow.
  EXPECT_EQ(Command(20, 0), 0);

  // 32: the next tick fetches the INFO file and decides nothing.
  const int gets = site.Gets(agenttest::kInfoName);
  const int decisions = CountStarting(" GetOkToPerformAU=");
  // Drains the listener's pending notes and counts the (40, 2) notes, which mark the end of a
  // check.
  const auto ends = [&] {
    listener.Drain();
    return std::count(listener.notes.begin(), listener.notes.end(), wintest::Listener::Note(40, 2));
  };
  const auto endsBefore = ends();
  EXPECT_EQ(Command(32), 0);
  EXPECT_TRUE(capture.WaitForLine("-------------- JustDownloadInfoFile ---------------", 10000));
  EXPECT_TRUE(wintest::WaitUntil([&] { return ends() > endsBefore; }, 10000));
  EXPECT_EQ(site.Gets(agenttest::kInfoName), gets + 1);
  // An unchanged number of decision lines shows that the extra fetch made no decision.
  EXPECT_EQ(CountStarting(" GetOkToPerformAU="), decisions);

  // 30: the stop countdown ends the copy, which says so.
  EXPECT_EQ(Command(30, 0), 0);
  EXPECT_TRUE(wintest::WaitUntil([&] { return !copy.Running(); }, 15000));
  listener.Drain();
  // After the stop countdown, the copy sends the same (43, 0) note as in the plain-agent test.
  EXPECT_TRUE(listener.Has(43, 0));
}

TEST_F(AgentChecks, SecondStartForwardsItsSwitchesAndMakesNoNewCopy) {
  ASSERT_TRUE(Start(agenttest::StandardOriginal()));
  site.Set(agenttest::kInfoName, InfoText({"VersionNew=100"}));
  const int decisions = CountStarting(" GetOkToPerformAU=");
  // The second start finds the running copy and forwards " /TEST=1" to it instead of checking
  // itself.
  EXPECT_EQ(agenttest::RunPlainAgent(*agent, " /TEST=1"), 0u);
  EXPECT_TRUE(wintest::WaitUntil([&] { return CountStarting(" GetOkToPerformAU=") > decisions; },
                                 20000))
      << "the running copy got the forwarded check";
  EXPECT_TRUE(copy.Running());
  // The copy's window class finds the same window as before, so no second copy has registered it.
  EXPECT_EQ(FindWindowA(agenttest::kCopyClass, nullptr), copy.window) << "no new copy";
  const auto lines = capture.Lines();
  int made = 0;
  for (const std::string& line : lines)
    if (Contains(line, " CreateAndRun_X_Exe-2")) ++made;
  EXPECT_EQ(made, 1) << "only the first start made the copy";

  // Unlike the forwarded switch, this one makes a new copy, counted by a second creation trace
  // line, while the first copy keeps running.
  EXPECT_EQ(agenttest::RunPlainAgent(*agent, " /_ZZ=99"), 0u);
  made = 0;
  for (const std::string& line : capture.Lines())
    if (Contains(line, " CreateAndRun_X_Exe-2")) ++made;
  EXPECT_EQ(made, 2) << "\"/_ZZ=99\" makes and starts a copy even while one runs";
  EXPECT_TRUE(copy.Running());
}

TEST_F(AgentChecks, BadInputNeverStopsTheAgent) {
  ASSERT_TRUE(Start(agenttest::StandardOriginal()));
  // A stamp of 1 makes any served stamp above it count as new, so only the version decides the
  // codes below.
  agent->SetOriginal("OriginalSetup", "Stamp", "1");  // every release below is a new one
  struct Case {
    const char* what;
    std::string info;
    int code;
  } cases[] = {
      {"empty INFO file", "", 0},
      {"an HTML error page",
       "<HTML><HEAD><TITLE>404 Not Found</TITLE></HEAD><BODY>gone</BODY></HTML>", 0},
      {"garbage numbers", InfoText({"VersionNew=1O1", "Stamp=x", "SizeOfUpdateFile=--"}), 3},
      {"a version beyond 32 bits", InfoText({"VersionNew=4294967397", "Stamp=9"}), 3},
      {"ten megabytes of text", InfoText({"VersionNew=100"}) + std::string(10 << 20, 'x'), 3},
  };
  for (const Case& c : cases) {
    site.Set(agenttest::kInfoName, c.info);
    EXPECT_EQ(ForcedCheck(), c.code) << c.what;
    EXPECT_TRUE(copy.Running()) << c.what;
  }

  // A listener window that has gone: the notifications go nowhere, the check goes on.
  {
    // Message 1124 registers a listener window (wParam window, lParam message); the scope then
    // destroys that window, so later notes target a handle that no longer exists.
    wintest::Listener gone;
    SendMessageA(copy.window, 1124, reinterpret_cast<WPARAM>(gone.wnd), wintest::Listener::kMessage);
  }
  site.Set(agenttest::kInfoName, InfoText({"VersionNew=100"}));
  EXPECT_EQ(ForcedCheck(), 3);

  // No ORIGINAL file: no installed version.
  DeleteFileA(agent->Original().c_str());
  EXPECT_EQ(ForcedCheck(), 1);

  // A server that never answers: the copy keeps answering its messages while it waits.
  site.SetPause(600000);
  // Posted, not sent, so the test thread is not blocked while the copy waits on the silent server;
  // Command(7) then polls the copy's stage.
  PostMessageA(copy.window, 1125, 31, 1);
  EXPECT_TRUE(wintest::WaitUntil([&] { return Command(7) == 1; }, 20000))
      << "the stage says the INFO file is being fetched";
  EXPECT_TRUE(copy.Running());
}

// Test mode: the registry switches it on for today only.
class AgentTestModeRegistry {
 public:
  AgentTestModeRegistry(const std::string& date, const std::string& url) {
    // Creates the key if it is missing, opened for writing only.
    RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key_, nullptr);
    Set("TestMode", "1");
    Set("TestModeDate", date);
    Set("TestModeURL", url);
  }
  ~AgentTestModeRegistry() {
    RegCloseKey(key_);
    // Removes only the AutoUpdate key itself; the parent keys that RegCreateKeyExA may have
    // created stay in place.
    RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
  }

 private:
  static constexpr const char* kKey = "Software\\Velmora\\Tarvo\\AutoUpdate";
  void Set(const char* name, const std::string& value) {
    // The size includes the terminating null, as REG_SZ data needs.
    RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  }
  HKEY key_ = nullptr;
};

TEST(AgentTestMode, TodayTakesTheFolderAndTheShortIntervalYesterdayLeavesItOff) {
  for (const bool today : {true, false}) {
    SCOPED_TRACE(today ? "today" : "yesterday");
    wintest::TraceCapture capture;
    agenttest::UpdateSite site;
    ASSERT_TRUE(site.Ready()) << "the test server listens";
    site.Set(agenttest::kInfoName, InfoText({"VersionNew=100"}));
    wintest::ScratchTree testSite("testsite");
    testSite.Put(agenttest::kInfoName, InfoText({"VersionNew=100", "Stamp=3"}));
    // NowDateTime counts in days, so subtracting 1 gives the same time yesterday, which the agent
    // must ignore.
    const double day = today ? NowDateTime() : NowDateTime() - 1;
    const AgentTestModeRegistry registry(DateDMonY(day), testSite.Path());
    // Checked ten seconds ago, an hour between checks: only test mode's five seconds make one due.
    agenttest::InstalledAgent agent(site.Url(), agenttest::StandardOriginal());
    ASSERT_TRUE(agent.Built()) << agent.error;
    agent.SetOriginal("OriginalSetup", "ProbeSecondsInterval", "3600");
    // Last check ten seconds ago with an hour between checks: only the short test-mode interval
    // can make a check due.
    agent.SetOriginal("OriginalSetup", "ProbeSecondsLast", std::to_string(NowSeconds() - 10));
    // Ask before each automatic check, so the question shows the note.
    EXPECT_EQ(agenttest::RunPlainAgent(agent, " /TRANSIENT=|1|"), 0u);
    const agenttest::WorkingCopy copy = agenttest::WaitForWorkingCopy(20000);
    ASSERT_NE(copy.window, nullptr);
    const auto count = [&](const std::string& prefix) {
      return agenttest::CountStarting(capture.LinesOf(copy.processId), prefix);
    };
    const agenttest::Followed f = agenttest::Follow(
        copy.processId, nullptr, e2e::Press("Yes"),
        [&] {
          // Today ends at the first decision; yesterday ends after ten timer ticks, enough time
          // for a check if one were due.
          return today ? count(" GetOkToPerformAU=") > 0 : count(" AutoUpdateTimerCount=") >= 10;
        },
        30000);
    EXPECT_TRUE(f.done);
    if (today) {
      ASSERT_EQ(f.boxes.size(), 1u);
      EXPECT_TRUE(Contains(f.boxes[0].text, "PLEASE NOTE - You are now running in Test Mode!"))
          << f.boxes[0].text;
      EXPECT_FALSE(Contains(f.boxes[0].text, " on the internet")) << "a folder source";
      // The site serves an INFO file too; no request to it shows that the folder from TestModeURL
      // was read instead.
      EXPECT_EQ(site.Gets(agenttest::kInfoName), 0) << "test mode reads the folder only";
      EXPECT_EQ(count(" GetOkToPerformAU=3"), 1);
    } else {
      EXPECT_TRUE(f.boxes.empty());
      // With test mode off, an hour-long interval from ten seconds ago leaves nothing to fire.
      EXPECT_EQ(count(" Fire  "), 0) << "nothing due for an hour";
    }
  }
}

TEST(AgentSchedule, UnwritableOriginalFileStillWaitsAFullInterval) {
  wintest::TraceCapture capture;
  agenttest::UpdateSite site;
  ASSERT_TRUE(site.Ready()) << "the test server listens";
  site.Set(agenttest::kInfoName, InfoText({"VersionNew=100"}));
  agenttest::InstalledAgent agent(site.Url(), agenttest::StandardOriginal());
  ASSERT_TRUE(agent.Built()) << agent.error;
  agent.SetOriginal("OriginalSetup", "ProbeSecondsInterval", "3600");
  // A last check at time 0 makes a check due at once.
  agent.SetOriginal("OriginalSetup", "ProbeSecondsLast", "0");
  // Held open for reading only: the agent reads its values but cannot write the check's time.
  win::UniqueHandle hold(CreateFileA(agent.Original().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
  // Share mode FILE_SHARE_READ lets others read the file but not open it for writing while this
  // handle is held.
  ASSERT_TRUE(hold);
  EXPECT_EQ(agenttest::RunPlainAgent(agent, ""), 0u);
  const agenttest::WorkingCopy copy = agenttest::WaitForWorkingCopy(20000);
  ASSERT_NE(copy.window, nullptr);
  const auto count = [&](const std::string& prefix) {
    return agenttest::CountStarting(capture.LinesOf(copy.processId), prefix);
  };
  // Eleven ticks give room for a second check if the unsaved time had made it due again.
  EXPECT_TRUE(wintest::WaitUntil([&] { return count(" AutoUpdateTimerCount=") >= 11; }, 30000));
  EXPECT_EQ(count(" Fire  "), 1) << "one check, then a full interval";
  // The time of the check stays unwritten, yet the copy keeps the interval it measures in memory.
  EXPECT_EQ(agent.OriginalValue("OriginalSetup", "ProbeSecondsLast"), "0") << "not written";
}

}  // namespace
