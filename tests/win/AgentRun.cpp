// AgentRun: the agent scenarios' toolkit (see AgentRun.h).
#include "AgentRun.h"

#include <algorithm>
#include <sstream>

#include "agent/win/Process.h"
#include "tarvo-pack/Cli.h"
#include "TestInstaller.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace agenttest {

UpdateSite::UpdateSite() {
  // Runs on the server's side for each request; the lock is held while it reads files_ and
  // pauseMs_, which Set, Remove and SetPause change from the test thread.
  server_ = std::make_unique<wintest::HttpTestServer>([this](const wintest::HttpRequest& r) {
    wintest::HttpReply reply;
    std::lock_guard<std::mutex> hold(lock_);
    // Drops the leading slash, so "/Product.info" is looked up as "Product.info"; an empty target
    // looks up the empty name.
    const auto it = files_.find(r.target.substr(r.target.empty() ? 0 : 1));
    reply.pauseMs = pauseMs_;
    // A nonzero pause also cuts the reply into 4096-byte pieces so that the pause has pieces to
    // fall between; otherwise the default piece size stays.
    reply.piece = pauseMs_ != 0 ? 4096 : reply.piece;
    // Only the exact range "bytes=0-0" on a non-empty file gets the one-byte reply: a 5000-byte
    // file answers its first byte with "Content-Range: bytes 0-0/5000". An empty file or any other
    // range gets the whole body.
    if (it != files_.end() && r.Header("Range") == "bytes=0-0" && !it->second.empty()) {
      // The client's warm-up asks for the first byte only.
      reply.status = 206;
      reply.reason = "Partial Content";
      reply.body = it->second.substr(0, 1);
      reply.headers = {{"Content-Range", "bytes 0-0/" + std::to_string(it->second.size())}};
    } else if (it != files_.end()) {
      // A HEAD reply has no body but declares the length that a GET would return.
      reply.body = r.method == "HEAD" ? "" : it->second;
      if (r.method == "HEAD") reply.declaredLength = static_cast<std::int64_t>(it->second.size());
    } else {
      // Unknown names get an HTML page whose text contains "404".
      reply.status = 404;
      reply.reason = "Not Found";
      reply.body = "<html><head><title>404 Not Found</title></head><body>Not Found</body></html>";
    }
    return reply;
  });
}

void UpdateSite::Set(const std::string& name, const std::string& body) {
  std::lock_guard<std::mutex> hold(lock_);
  files_[name] = body;
}

void UpdateSite::Remove(const std::string& name) {
  std::lock_guard<std::mutex> hold(lock_);
  files_.erase(name);
}

void UpdateSite::SetPause(std::uint32_t ms) {
  std::lock_guard<std::mutex> hold(lock_);
  pauseMs_ = ms;
}

// Counts from the server's record of requests, so the count covers the site's whole life. HEAD
// requests and requests with any Range header are left out.
int UpdateSite::Gets(const std::string& name) const {
  int n = 0;
  for (const auto& r : server_->Requests())
    if (r.method == "GET" && r.target == "/" + name && r.Header("Range").empty()) ++n;
  return n;
}

namespace {

// The [Installer] section sets the stub, the output setup.exe in the folder, the token and
// AgentLog = 1. The [Update] section names the server and the info and agent file names.
std::string ProjectText(const std::string& folder, const std::string& server,
                        const std::string& token) {
  return "[Installer]\r\nStub = " + wintest::BesideTests("tarvostub.exe") + "\r\nOutput = " +
         folder + "\\setup.exe\r\nToken = " + token + "\r\nAgentLog = 1\r\n" +
         "[Update]\r\nServer = " + server + "\r\nInfoFile = " + kInfoName +
         "\r\nAgentFile = " + kAgentName + "\r\n[Language English]\r\ns0 = Product Update\r\n";
}

}  // namespace

InstalledAgent::InstalledAgent(const std::string& server, const std::string& originalText,
                               const std::string& token) {
  const std::string project = scratch_.Put("build\\project.ini", ProjectText(Folder(), server, token));
  std::ostringstream out, err;
  tarvopack::CliContext context{out, err, false, std::nullopt, 7, 1};
  // A nonzero exit keeps stderr in error, so Built() turns false. The ORIGINAL file is still
  // written below.
  if (tarvopack::RunTarvoPack({"agent", project, "-o", Agent(), "--seed", "7", "-q"}, context) != 0)
    error = "tarvo-pack agent: " + err.str();
  std::string text = originalText;
  // rfind at position 0 is a prefix test: text that does not start with "[" gets an
  // [OriginalSetup] header in front.
  if (text.rfind("[", 0) != 0) text = "[OriginalSetup]\r\n" + text;
  scratch_.Put(kOriginalName, text);
}

namespace {

// Ends every process of the program file, each waited for (bounded).
void EndEvery(const std::string& program) {
  // Up to five rounds of terminate and then wait up to 5000 ms. It stops as soon as no process of
  // that file runs, so a process started again between rounds is caught too.
  for (int i = 0; i < 5 && IsProcessRunning(program); ++i) {
    TerminateProcessByName(program, true);
    WaitForProcessEnd(program, 5000);
  }
}

}  // namespace

InstalledAgent::~InstalledAgent() {
  for (const std::string& program : {Copy(), Agent()}) EndEvery(program);
}

std::string InstalledAgent::OriginalValue(const std::string& section,
                                          const std::string& key) const {
  // A missing key gives the empty default. Values are cut to 1023 characters plus the terminator.
  char buffer[1024] = {};
  GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, sizeof(buffer),
                           Original().c_str());
  return buffer;
}

void InstalledAgent::SetOriginal(const std::string& section, const std::string& key,
                                 const std::string& value) {
  WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), Original().c_str());
}

std::string InfoText(const std::vector<std::string>& lines) {
  std::string text = "[NewSetup]\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

bool WorkingCopy::Running() const {
  // processId stays 0 when no window was found. If OpenProcess fails, for example because the
  // process is gone, the result is false. A zero-timeout wait returns WAIT_TIMEOUT only while the
  // process has not ended.
  if (processId == 0) return false;
  win::UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
  return process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

WorkingCopy WaitForWorkingCopy(DWORD timeoutMs) {
  WorkingCopy copy;
  copy.window = wintest::WaitForWindowClass(kCopyClass, timeoutMs);
  // When the window never came, processId stays 0 and Running() reports false.
  if (copy.window != nullptr) GetWindowThreadProcessId(copy.window, &copy.processId);
  return copy;
}

Followed Follow(DWORD processId, wintest::Listener* listener, const e2e::BoxAnswer& answer,
                const std::function<bool()>& done, DWORD timeoutMs) {
  Followed followed;
  const DWORD start = GetTickCount();
  // done() is called before each pass and once more when time is up, because it is evaluated
  // before the clock test. The unsigned tick difference survives GetTickCount wrapping around.
  while (!(followed.done = done()) && GetTickCount() - start < timeoutMs) {
    if (listener != nullptr) listener->Drain();
    // Each pass waits at most 100 ms for a box of this process, so the listener is drained and
    // done() is asked about ten times a second.
    HWND box = boxdriver::WaitForBox(100, processId);
    if (box == nullptr) continue;
    boxdriver::BoxContents contents;
    if (!boxdriver::ReadBox(box, contents)) continue;
    followed.boxes.push_back(contents);
    boxdriver::ClickButton(box, answer(contents));
    // Waiting for the box to go keeps the same box from being read and answered twice.
    boxdriver::WaitUntilGone(box, 5000);
  }
  // A final drain takes notifications that came after the last pass.
  if (listener != nullptr) listener->Drain();
  return followed;
}

int CountStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    // Prefix test; an empty prefix matches every line.
    return l.rfind(prefix, 0) == 0;
  }));
}

DWORD RunPlainAgent(const InstalledAgent& agent, const std::string& arguments) {
  // The quoted agent path is joined directly to arguments, so arguments must begin with a space.
  // The result is the exit code after waiting up to 30 s.
  wintest::StubProcess plain("\"" + agent.Agent() + "\"" + arguments);
  return plain.WaitExit(30000);
}


std::string StandardOriginal(const std::string& moreTexts) {
  // moreTexts lands inside [AutoUpdate] before [MsgBox], so each of its lines must end with
  // "\r\n".
  return "[OriginalSetup]\r\nVersionOriginal=100\r\nProbeSecondsInterval=-1\r\nProgramName=Product\r\n"
         "[AutoUpdate]\r\ns2=No connection\r\ns21=No new version found.\r\n"
         "s22=Look for a new version of PROG_NAME\r\ns23=\" on the internet\"\r\ns24=?\r\n" +
         moreTexts + "[MsgBox]\r\nBtnText=|&OK|&Cancel|&Yes|&No|\r\n";
}

bool AgentScenario::Start(const std::string& originalText, const std::string& extraArguments) {
  // EXPECT rather than ASSERT records the failure and still returns false, so the caller can
  // ASSERT on the result.
  EXPECT_TRUE(capture.Ready());
  EXPECT_TRUE(site.Ready()) << "the test server listens";
  if (!capture.Ready() || !site.Ready()) return false;
  agent = std::make_unique<InstalledAgent>(site.Url(), originalText, token);
  EXPECT_TRUE(agent->Built()) << agent->error;
  if (!agent->Built()) return false;
  // Passes the listener window's handle and message number as decimals, as "
  // /WM_MSG=<handle>:<message>".
  const std::string listen = " /WM_MSG=" + std::to_string(reinterpret_cast<std::uintptr_t>(listener.wnd)) +
                             ":" + std::to_string(wintest::Listener::kMessage);
  EXPECT_EQ(RunPlainAgent(*agent, " /DELAY=3600" + listen + extraArguments), 0u);
  copy = WaitForWorkingCopy(20000);
  EXPECT_NE(copy.window, nullptr) << "the working copy's window";
  if (copy.window == nullptr) return false;
  // Start succeeds only when exactly two notifications reach the listener within 10 s.
  const auto hello = listener.Collect(2, 10000);
  EXPECT_EQ(hello.size(), 2u) << "the listener is registered";
  return hello.size() == 2;
}

int AgentScenario::Count(const std::string& line) const {
  const auto lines = Lines();
  // Whole-line equality, unlike CountStarting.
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

int AgentScenario::CountStarting(const std::string& prefix) const {
  return agenttest::CountStarting(Lines(), prefix);
}

int AgentScenario::ForcedCheck(int value, const e2e::BoxAnswer& answer, DWORD timeoutMs,
                               const std::function<void()>& meanwhile) {
  const std::string mark = " GetOkToPerformAU=";
  // Decisions already traced are skipped, so only the decision of this command counts.
  const int before = CountStarting(mark);
  // Posted rather than sent: a send would block this thread while the copy shows boxes that only
  // Follow answers.
  PostMessageA(copy.window, 1125, 31, value);
  // The check is over once its decision is traced and a later tick has counted (ticks that come
  // while a check runs are lost, so the count goes on only after it).
  int code = -1;
  const Followed f = Follow(
      copy.processId, &listener, answer,
      [&] {
        if (meanwhile) meanwhile();
        const auto lines = Lines();
        int seen = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
          // Passes over the first before mark lines. With before = 2, the third mark line is the
          // new decision. stoi throws if the text after the mark is not a number.
          if (lines[i].rfind(mark, 0) != 0 || seen++ < before) continue;
          code = std::stoi(lines[i].substr(mark.size()));
          if (!copy.Running()) return true;  // an update that restarts the agent ends this copy
          for (size_t j = i + 1; j < lines.size(); ++j)
            if (lines[j].rfind(" AutoUpdateTimerCount=", 0) == 0) return true;
          return false;
        }
        return false;
      },
      timeoutMs);
  boxes.insert(boxes.end(), f.boxes.begin(), f.boxes.end());
  // A code parsed before the time ran out still yields -1 unless done() held.
  return f.done ? code : -1;
}


std::string BuildRelease(const std::string& path, const std::string& token,
                         const std::string& engineArgs) {
  // The scratch tree holds only the project; the installer is written to path.
  wintest::ScratchTree build("release");
  const std::string project = build.Put(
      "project.ini", "[Installer]\r\nStub = " + wintest::BesideTests("tarvostub.exe") +
                         "\r\nOutput = " + path + "\r\nToken = " + token +
                         "\r\n[Engine]\r\nFile = " + wintest::BesideTests("engine_standin.exe") +
                         "\r\nArguments = " + engineArgs + "\r\n[Language English]\r\ns0 = Setup\r\n");
  std::ostringstream out, err;
  tarvopack::CliContext context{out, err, false, std::nullopt, 7, 1};
  // Uses seed 8, unlike the agent build's seed 7.
  if (tarvopack::RunTarvoPack({"build", project, "--seed", "8", "-q"}, context) != 0)
    return "tarvo-pack build: " + err.str();
  return "";
}

Product::Product(const std::string& at, const std::string& logFile, const std::string& arguments)
    : path(at), log(logFile) {
  // Overwrites an existing file at path. On failure processId stays 0 and started stays false.
  if (!CopyFileA(wintest::BesideTests("product_standin.exe").c_str(), path.c_str(), FALSE)) return;
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  std::string line = "\"" + path + "\" /P_log=" + log + arguments;
  // CreateProcessA may write to the command line, so it gets the string's own buffer.
  if (!CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return;
  // Both handles are closed at once; the process is tracked by its id alone.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  processId = pi.dwProcessId;
  // Started once its window takes messages.
  started = wintest::WaitUntil([&] { return FindMainWindow(path, true, false) != nullptr; }, 20000);
}


Product::~Product() {
  // Ends processes by path, so a product the agent restarted is ended as well.
  EndEvery(path);
}

std::string Product::Log() const {
  return wintest::TempFolder::Read(log);
}

}  // namespace agenttest
