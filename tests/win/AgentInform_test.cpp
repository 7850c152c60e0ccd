// End-to-end: a notice instead of an update: the INFO file with "AutoInform" 1 and the INFORM file
// written by tarvo-pack from the loopback server; the notice window shown once, its button opening
// the link through a recorder registered as the system's web-link program (no browser starts).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "AgentRun.h"
#include "tarvo-pack/Cli.h"
#include "util/win/Files.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace {

using e2e::Contains;

constexpr char kNoticeName[] = "Notice.txt";
constexpr char kLink[] = "https://vendor.example/news";

// Makes the link recorder the program that opens "http" and "https" links while the test runs,
// writing to log; what was there before comes back afterwards.
class LinkRecorder {
 public:
  explicit LinkRecorder(const std::string& logFile) : log(logFile) {
    SetEnvironmentVariableA("TARVO_LINK_LOG", log.c_str());
    const std::string command = "\"" + wintest::BesideTests("link_recorder.exe") + "\" %1";
    for (const char* scheme : {"http", "https"}) {
      const std::string key = std::string("Software\\Classes\\") + scheme + "\\shell\\open\\command";
      saved_.push_back({key, Read(key)});
      Write(key, command);
    }
  }
  ~LinkRecorder() {
    for (const auto& [key, value] : saved_) Write(key, value);
    SetEnvironmentVariableA("TARVO_LINK_LOG", nullptr);
  }
  std::string Links() const { return wintest::TempFolder::Read(log); }

  const std::string log;

 private:
  static std::string Read(const std::string& key) {
    char value[1024] = {};
    LONG size = sizeof(value);
    RegQueryValueA(HKEY_LOCAL_MACHINE, key.c_str(), value, &size);
    return value;
  }
  static void Write(const std::string& key, const std::string& value) {
    RegSetValueA(HKEY_LOCAL_MACHINE, key.c_str(), REG_SZ, value.c_str(),
                 static_cast<DWORD>(value.size()));
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

class AgentNotices : public agenttest::AgentScenario {
 protected:
  // The notice file written by tarvo-pack inform with the agent's token, served by the site.
  void PublishNotice(const std::string& text, bool scrambled, const std::string& noticeToken) {
    const std::string file = agent->At("build\\" + std::string(kNoticeName));
    std::vector<std::string> args = {"inform", "-o", file, "--token", noticeToken, "--text", text,
                                     "--seed", "3"};
    if (scrambled) args.push_back("--scrambled");
    std::ostringstream out, err;
    tarvopack::CliContext context{out, err, false, std::nullopt, 7, 1};
    ASSERT_EQ(tarvopack::RunTarvoPack(args, context), 0) << err.str();
    notice = wintest::TempFolder::Read(file);
    site.Set(kNoticeName, notice);
  }
  // The INFO file announcing notice release version with the link and size settings.
  void Announce(int version, const std::string& link, const std::vector<std::string>& more = {}) {
    std::string text = agenttest::InfoText({"VersionNew=" + std::to_string(version),
                                            "Stamp=" + std::to_string(version),
                                            "DownloadURL_UPDATE=" + site.Url()}) +
                       "[General]\r\nAutoInform=1\r\n[AutoInform]\r\nNameOfInformFile=" +
                       kNoticeName + "\r\nSizeOfInformFile=" + std::to_string(notice.size()) +
                       "\r\nDownloadURL_INFORM=" + link + "\r\n";
    for (const std::string& line : more) text += line + "\r\n";
    site.Set(agenttest::kInfoName, text);
  }

  // What the notice window showed before the test pressed its button (or closed it).
  struct Seen {
    bool shown = false;
    std::string title, text;
    RECT frame{};
    bool button = false;
    std::string buttonCaption;
    RECT client{}, textArea{}, buttonArea{};
  };
  // A check that ends in the notice window, which the test then answers: presses its button
  // (or, with no button, closes it).
  int CheckWithNotice(Seen& seen, bool resize = false) {
    return ForcedCheck(1, e2e::Press("OK"), 30000, [&] {
      if (seen.shown) return;
      HWND wnd = FindWindowA("KRichEditBox", nullptr);
      if (wnd == nullptr || !IsWindowVisible(wnd)) return;
      DWORD pid = 0;
      GetWindowThreadProcessId(wnd, &pid);
      if (pid != copy.processId) return;
      // Read once the window's thread takes messages again: its children are made by then.
      DWORD_PTR answer = 0;
      if (!SendMessageTimeoutA(wnd, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &answer)) return;
      seen.shown = true;
      if (resize) SetWindowPos(wnd, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
      Read(wnd, seen);
      HWND button = FindWindowExA(wnd, nullptr, "Button", nullptr);
      if (button != nullptr) {
        SendMessageA(button, BM_CLICK, 0, 0);
      } else {
        PostMessageA(wnd, WM_CLOSE, 0, 0);
      }
    });
  }
  static void Read(HWND wnd, Seen& seen) {
    char buffer[4096] = {};
    GetWindowTextA(wnd, buffer, sizeof(buffer));
    seen.title = buffer;
    GetWindowRect(wnd, &seen.frame);
    GetClientRect(wnd, &seen.client);
    HWND edit = FindWindowExA(wnd, nullptr, "RICHEDIT", nullptr);
    if (edit == nullptr) edit = FindWindowExA(wnd, nullptr, "RichEdit20A", nullptr);
    if (edit != nullptr) {
      // The control keeps its own text: asked for it, not for the window's caption.
      SendMessageA(edit, WM_GETTEXT, sizeof(buffer), reinterpret_cast<LPARAM>(buffer));
      seen.text = buffer;
      GetWindowRect(edit, &seen.textArea);
      MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&seen.textArea), 2);
    }
    HWND button = FindWindowExA(wnd, nullptr, "Button", nullptr);
    seen.button = button != nullptr;
    if (button != nullptr) {
      GetWindowTextA(button, buffer, sizeof(buffer));
      seen.buttonCaption = buffer;
      GetWindowRect(button, &seen.buttonArea);
      MapWindowPoints(nullptr, wnd, reinterpret_cast<POINT*>(&seen.buttonArea), 2);
    }
  }

  std::string notice;
};

TEST_F(AgentNotices, NoticeWithALinkShownOnceButtonOpensTheLink) {
  // Before the agent starts: its programs inherit where the recorder writes.
  wintest::ScratchTree linkLog("links");
  LinkRecorder links(linkLog.At("links.txt"));
  ASSERT_TRUE(Start(agenttest::StandardOriginal()));
  for (const bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled ? "scrambled" : "plain");
    const int version = scrambled ? 102 : 101;
    PublishNotice("Line one|Line two", scrambled, agenttest::kToken);
    Announce(version, kLink, scrambled ? std::vector<std::string>{"AutoInformW=500", "AutoInformH=300"}
                                       : std::vector<std::string>{});
    Seen seen;
    EXPECT_EQ(CheckWithNotice(seen, !scrambled), 6);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "New Version");
    EXPECT_EQ(seen.text, "Line one|Line two");
    EXPECT_TRUE(seen.button);
    EXPECT_EQ(seen.buttonCaption, "Download");
    if (scrambled) {
      EXPECT_EQ(seen.frame.right - seen.frame.left, 500);
      EXPECT_EQ(seen.frame.bottom - seen.frame.top, 300);
    } else {
      // Resized by the test to 500 x 300 from its 360 x 360: the button band stays at the bottom,
      // the text area fills the rest.
      EXPECT_EQ(seen.buttonArea.top, seen.client.bottom - 33) << "the band stays at the bottom";
      EXPECT_EQ(seen.buttonArea.left, (seen.client.right - 160) / 2);
      EXPECT_EQ(seen.textArea.bottom, seen.client.bottom - 43);
      EXPECT_EQ(seen.textArea.right - seen.textArea.left, seen.client.right - 3);
    }
    EXPECT_TRUE(wintest::WaitUntil([&] { return Contains(links.Links(), kLink); }, 10000));
    EXPECT_EQ(agent->OriginalValue("OriginalSetup", "VersionOriginal"), std::to_string(version));
    EXPECT_EQ(ForcedCheck(2, e2e::Press("Yes")), 3)
        << "shown once: the same release, even asked for by hand, stops at the version test";
  }
}

TEST_F(AgentNotices, LinkAloneNothingAtAllALocalLinkAndAForeignToken) {
  // Before the agent starts: its programs inherit where the recorder writes.
  wintest::ScratchTree linkLog("links");
  LinkRecorder links(linkLog.At("links.txt"));
  ASSERT_TRUE(Start(agenttest::StandardOriginal()));
  Seen seen;

  // A link alone opens without a window and counts as shown.
  PublishNotice("", false, agenttest::kToken);
  Announce(101, kLink);
  EXPECT_EQ(CheckWithNotice(seen), 6);
  EXPECT_FALSE(seen.shown);
  EXPECT_TRUE(wintest::WaitUntil([&] { return Contains(links.Links(), kLink); }, 10000));
  EXPECT_EQ(agent->OriginalValue("OriginalSetup", "VersionOriginal"), "101");

  // Neither text nor link: nothing shown, the version kept.
  Announce(102, "");
  EXPECT_EQ(CheckWithNotice(seen), 6);
  EXPECT_FALSE(seen.shown);
  EXPECT_EQ(agent->OriginalValue("OriginalSetup", "VersionOriginal"), "101");

  // A link that is no web address is never opened; the text is shown without a button.
  PublishNotice("Local", false, agenttest::kToken);
  Announce(103, "C:\\windows\\notepad.exe");
  EXPECT_EQ(CheckWithNotice(seen), 6);
  EXPECT_TRUE(seen.shown);
  EXPECT_FALSE(seen.button);
  EXPECT_EQ(seen.text, "Local");
  const auto lines = capture.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return Contains(line, "not a web link, left out: C:\\windows\\notepad.exe");
                          }),
            1);
  EXPECT_EQ(agent->OriginalValue("OriginalSetup", "VersionOriginal"), "103");

  // Another product's notice: the error box, the file deleted, nothing shown.
  seen = Seen();
  PublishNotice("Foreign", false, "OTHER-PRODUCT-1");
  Announce(104, kLink);
  EXPECT_EQ(CheckWithNotice(seen), 6);
  EXPECT_FALSE(seen.shown);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(Contains(boxes[0].text, "Bad Secret Token!")) << boxes[0].text;
  EXPECT_FALSE(FileExists(agent->At(kNoticeName)));
  EXPECT_EQ(agent->OriginalValue("OriginalSetup", "VersionOriginal"), "103");
  const std::string opened = links.Links();
  EXPECT_EQ(opened.find(kLink), opened.rfind(kLink)) << "the link was opened once: " << opened;
}

}  // namespace
