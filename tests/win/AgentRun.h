// AgentRun: the update agent's scenarios as a product's user meets them: an agent built with
// tarvo-pack beside its ORIGINAL file in a scratch folder, the vendor's update server on the
// loopback, the working copy followed through its trace, its boxes answered by the box driver
// and its notifications received by a listener window.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BoxDriver.h"
#include "HttpTestServer.h"
#include "InstallerRun.h"
#include "Listener.h"
#include "ScratchTree.h"
#include "TraceCapture.h"

namespace agenttest {

inline constexpr char kAgentName[] = "Product.AutoUpdate.exe";
inline constexpr char kCopyName[] = "X_Product.AutoUpdate.exe";
inline constexpr char kCopyClass[] = ".AutoUpdate.X_Product.AutoUpdate";
inline constexpr char kInfoName[] = "Product.info";
inline constexpr char kOriginalName[] = "Product.original";
inline constexpr char kToken[] = "PRODUCT-TOKEN-1";

// The vendor's server: files served from memory by name (the first byte alone for the client's
// one-byte range request); anything else gets a 404 page.
class UpdateSite {
 public:
  UpdateSite();
  bool Ready() const { return server_->Ready(); }
  std::string Url() const { return server_->Url(""); }
  void Set(const std::string& name, const std::string& body);
  void Remove(const std::string& name);
  // Replies to every request come in pieces of 4 KiB with this pause before each piece after the
  // first (0: no pause).
  void SetPause(std::uint32_t ms);
  // Downloads of "/name" so far (GET requests for the whole file; the client's one-byte warm-up
  // requests do not count).
  int Gets(const std::string& name) const;

 private:
  mutable std::mutex lock_;
  std::map<std::string, std::string> files_;
  std::uint32_t pauseMs_ = 0;
  std::unique_ptr<wintest::HttpTestServer> server_;
};

// The product's agent in its folder: the plain agent built with tarvo-pack agent (logging on)
// for server, and its ORIGINAL file with the given lines (section "OriginalSetup" unless a line
// is a "[Section]" of its own).
class InstalledAgent {
 public:
  InstalledAgent(const std::string& server, const std::string& originalText,
                 const std::string& token = kToken);
  // Ends every copy of the agent still running from the folder.
  ~InstalledAgent();
  bool Built() const { return error.empty(); }

  std::string Folder() const { return scratch_.Path(); }
  std::string At(const std::string& name) const { return scratch_.At(name); }
  std::string Agent() const { return At(kAgentName); }
  std::string Copy() const { return At(kCopyName); }
  std::string Info() const { return At(kInfoName); }
  std::string Original() const { return At(kOriginalName); }
  std::string Log() const { return At("X_Product.AutoUpdate.log"); }
  std::string OriginalValue(const std::string& section, const std::string& key) const;
  void SetOriginal(const std::string& section, const std::string& key, const std::string& value);

  std::string error;

 private:
  wintest::ScratchTree scratch_{"agent"};
};

// The settings text of "[NewSetup]" followed by lines, each "key=value".
std::string InfoText(const std::vector<std::string>& lines);

// A running working copy, found by its window.
struct WorkingCopy {
  HWND window = nullptr;
  DWORD processId = 0;
  bool Running() const;
};
// Waits for the working copy's window (bounded).
WorkingCopy WaitForWorkingCopy(DWORD timeoutMs);

// Answers every box of the process with answer and takes the listener's notifications (when
// given) until done() holds or timeoutMs have passed; the boxes seen, in order. done is also
// asked once more after the time is up.
struct Followed {
  bool done = false;
  std::vector<boxdriver::BoxContents> boxes;
};
Followed Follow(DWORD processId, wintest::Listener* listener, const e2e::BoxAnswer& answer,
                const std::function<bool()>& done, DWORD timeoutMs);

// How many of the lines start with prefix.
int CountStarting(const std::vector<std::string>& lines, const std::string& prefix);

// Starts the plain agent with the arguments and waits for its end (it never has a window).
DWORD RunPlainAgent(const InstalledAgent& agent, const std::string& arguments);


// The ORIGINAL file of most scenarios: version 100, no automatic checks, the boxes' texts (more
// "sN=..." lines of section "AutoUpdate" may be added).
std::string StandardOriginal(const std::string& moreTexts = "");

// A scenario with a working copy kept running: the trace capture, the update site, the agent and
// a listener; Start() starts the plain agent with "/DELAY=3600" (no check of the copy's own
// accord) and the listener, and waits for the copy.
class AgentScenario : public ::testing::Test {
 protected:
  // Builds the agent with this ORIGINAL file and starts the working copy; false with a failure
  // recorded when something is missing.
  bool Start(const std::string& originalText, const std::string& extraArguments = "");
  // Sends agent command 31 with value and waits for the check's decision; its code, or -1 when
  // no decision came within timeoutMs. Boxes of the copy are answered with answer meanwhile.
  // meanwhile (when given) runs on every pass of the wait, so a test can act as the user would
  // while the check runs (end the product, close the window).
  int ForcedCheck(int value = 1, const e2e::BoxAnswer& answer = e2e::Press("OK"),
                  DWORD timeoutMs = 30000, const std::function<void()>& meanwhile = nullptr);
  // The copy's trace lines (without its process id).
  std::vector<std::string> Lines() const { return capture.LinesOf(copy.processId); }
  int Count(const std::string& line) const;
  int CountStarting(const std::string& prefix) const;
  LRESULT Command(WPARAM command, LPARAM value = 0) const {
    return SendMessageA(copy.window, 1125, command, value);
  }

  std::string token = kToken;  // the product's build token
  wintest::TraceCapture capture;
  UpdateSite site;
  std::unique_ptr<InstalledAgent> agent;
  wintest::Listener listener;
  WorkingCopy copy;
  std::vector<boxdriver::BoxContents> boxes;  // every box the copy showed
};


// A release installer of the product built with tarvo-pack: the engine stand-in as its engine
// with engineArgs, the given build token. Empty error on success.
std::string BuildRelease(const std::string& path, const std::string& token,
                         const std::string& engineArgs);

// The product stand-in copied to path and started with arguments (shown, logging to log).
struct Product {
  Product(const std::string& path, const std::string& log, const std::string& arguments = "");
  // Ends every process of the program file (the agent may have started it again).
  ~Product();
  Product(const Product&) = delete;
  Product& operator=(const Product&) = delete;
  std::string Log() const;
  std::string path;
  std::string log;
  DWORD processId = 0;
  bool started = false;
};

}  // namespace agenttest
