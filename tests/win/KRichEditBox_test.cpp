// Checks the notice window under Wine: what it shows, its layout before and after a resize, the
// link button, the cases without a window, and its loop. The notice runs its loop on the test's
// thread; a second thread reads and answers it. Links are recorded, never handed to the shell.
#include "ui/win/KRichEditBox.h"

#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "BoxDriver.h"
#include "util/win/Screen.h"
#include "WinTestSupport.h"

namespace {

using boxdriver::BoxContents;

// Records the links the notice opens for as long as it lives.
struct RecordedLinks {
  RecordedLinks() {
    SetLinkOpener([this](const std::string& link) { links.push_back(link); });
  }
  ~RecordedLinks() { SetLinkOpener(nullptr); }
  std::vector<std::string> links;
};

HWND FindNotice() {
  for (HWND w = FindWindowExA(nullptr, nullptr, "KRichEditBox", nullptr); w != nullptr;
       w = FindWindowExA(nullptr, w, "KRichEditBox", nullptr)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == GetCurrentProcessId()) return w;
  }
  return nullptr;
}

// A child's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND child) {
  RECT r{};
  if (child == nullptr) return r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool SameRect(const RECT& r, int left, int top, int width, int height) {
  return r.left == left && r.top == top && r.right - r.left == width && r.bottom - r.top == height;
}

std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + ")";
}

// Where the text area and the button sit in the notice's client area right now.
struct Placement {
  RECT client{}, text{}, button{};
  bool hasButton = false;
};

Placement PlacementOf(HWND notice) {
  Placement p;
  GetClientRect(notice, &p.client);
  p.text = PlaceOf(boxdriver::TextControl(notice));
  const std::vector<HWND> buttons = boxdriver::Buttons(notice);
  p.hasButton = !buttons.empty();
  if (p.hasButton) p.button = PlaceOf(buttons.front());
  return p;
}

// The text area fills the client area but for 3 pixels at the left and, with a button, the band
// of 43 at the bottom, in whose middle the 160 x 25 button stands 33 pixels above the edge.
void ExpectLaidOut(const Placement& p, bool withButton, const char* when) {
  const int cw = p.client.right, ch = p.client.bottom;
  EXPECT_EQ(p.hasButton, withButton) << when;
  EXPECT_TRUE(SameRect(p.text, 3, 0, cw - 3, withButton ? ch - 43 : ch))
      << when << ": text " << Describe(p.text) << " in " << cw << "x" << ch;
  if (withButton) {
    EXPECT_TRUE(SameRect(p.button, (cw - 160) / 2, ch - 33, 160, 25))
        << when << ": button " << Describe(p.button) << " in " << cw << "x" << ch;
  }
}

std::string TextFaceOf(HWND text) {
  CHARFORMATA format{};
  format.cbSize = sizeof(format);
  SendMessageA(text, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  return format.szFaceName;
}

LOGFONTA FontOf(HWND window) {
  LOGFONTA font{};
  const auto handle = reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0));
  if (handle != nullptr) GetObjectA(handle, sizeof(font), &font);
  return font;
}

struct NoticeRun {
  bool result = false;
  bool found = false;
  bool rescued = false;  // the script left the notice open and it had to be closed
};

// Shows a notice through show() on this thread while script(notice) drives it from another one,
// once the notice's loop runs (so its children are there).
NoticeRun ShowAndDrive(const std::function<bool()>& show, const std::function<void(HWND)>& script) {
  NoticeRun run;
  boxdriver::ScriptThread driver([&] {
    HWND notice = nullptr;
    run.found = wintest::WaitUntil([&] { return (notice = FindNotice()) != nullptr; }, 5000) &&
                wintest::WaitUntilAnswering(notice, 5000);
    if (!run.found) {
      if (notice != nullptr) PostMessageA(notice, WM_CLOSE, 0, 0);
      return;
    }
    script(notice);
    if (!boxdriver::WaitUntilGone(notice, 5000)) {
      run.rescued = true;
      PostMessageA(notice, WM_CLOSE, 0, 0);
    }
  });
  run.result = show();
  driver.Join();
  return run;
}

// Shows a notice that must not open a window: a window that opens all the same is recorded and
// closed, so the test fails instead of hanging.
NoticeRun ShowExpectingNoWindow(const std::function<bool()>& show) {
  NoticeRun run;
  std::atomic<bool> returned{false};
  boxdriver::ScriptThread guard([&] {
    while (!returned) {
      if (const HWND notice = FindNotice()) {
        run.found = true;
        PostMessageA(notice, WM_CLOSE, 0, 0);
        boxdriver::WaitUntilGone(notice, 2000);
      }
      Sleep(10);
    }
  });
  run.result = show();
  returned = true;
  guard.Join();
  return run;
}

bool Notice(HWND owner, const std::string& content, const std::string& link, int width = 360,
            int height = 360, const std::string& face = "Tahoma") {
  return ShowRichTextNotice(owner, "New Version", "Download", content, link, width, height, face, 8,
                            DEFAULT_CHARSET);
}

TEST(KRichEditBox, ShowsTheNoticeAndItsButtonBeforeAndAfterAResize) {
  RecordedLinks recorded;
  BoxContents c;
  Placement first, enlarged;
  std::string textFace;
  LOGFONTA buttonFont{};
  bool band = false;
  const NoticeRun run = ShowAndDrive(
      [] { return Notice(nullptr, "Line one|Line two", "  http://example.com/news \r\n"); },
      [&](HWND notice) {
        boxdriver::ReadBox(notice, c);
        first = PlacementOf(notice);
        textFace = TextFaceOf(boxdriver::TextControl(notice));
        if (!boxdriver::Buttons(notice).empty())
          buttonFont = FontOf(boxdriver::Buttons(notice).front());
        SetWindowPos(notice, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
        boxdriver::WaitUntilHandled(notice, 2000);
        enlarged = PlacementOf(notice);
        RedrawWindow(notice, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const int ch = enlarged.client.bottom;
        band = boxdriver::PixelAt(notice, 5, ch - 43) == GetSysColor(COLOR_3DDKSHADOW) &&
               boxdriver::PixelAt(notice, 5, ch - 42) == GetSysColor(COLOR_BTNFACE) &&
               boxdriver::PixelAt(notice, 5, ch - 1) == GetSysColor(COLOR_BTNFACE);
        // Two clicks before the close request is handled still open the link once.
        boxdriver::ClickButton(notice, 0);
        boxdriver::ClickButton(notice, 0);
      });
  ASSERT_TRUE(run.found);
  EXPECT_FALSE(run.rescued) << "the button closes the notice";
  EXPECT_TRUE(run.result);
  EXPECT_EQ(recorded.links, std::vector<std::string>{"http://example.com/news"});

  EXPECT_EQ(c.caption, "New Version");
  EXPECT_TRUE(c.richEdit);
  EXPECT_EQ(c.text, "Line one|Line two");
  EXPECT_EQ(c.buttons, std::vector<std::string>{"Download"});
  EXPECT_EQ(c.defaultButton, 0);
  EXPECT_EQ(c.frame.right - c.frame.left, 360);
  EXPECT_EQ(c.frame.bottom - c.frame.top, 360);
  EXPECT_EQ(c.frame.left, (GetSystemMetrics(SM_CXSCREEN) - 360) / 2);
  EXPECT_EQ(c.frame.top, (GetSystemMetrics(SM_CYSCREEN) - 360) / 2);
  EXPECT_EQ(textFace, "Verdana") << "\"Tahoma\" gives the text \"Verdana\"";
  EXPECT_STREQ(buttonFont.lfFaceName, "Tahoma");
  EXPECT_EQ(buttonFont.lfHeight, -PointsToPixels(8));

  ExpectLaidOut(first, true, "as opened");
  ExpectLaidOut(enlarged, true, "enlarged");
  EXPECT_GT(enlarged.client.right, first.client.right);
  EXPECT_TRUE(band) << "line and button band at the bottom";
}

TEST(KRichEditBox, WithoutAWebLinkTheTextFillsTheWindowAndNoButtonShows) {
  struct Case {
    const char* name;
    std::string link;
  } cases[] = {{"no link", ""}, {"a program is no web link", "C:\\Windows\\notepad.exe"}};
  for (const auto& c : cases) {
    RecordedLinks recorded;
    BoxContents contents;
    Placement placed;
    std::string textFace;
    const NoticeRun run = ShowAndDrive(
        [&] {
          return Notice(nullptr, "{\\rtf1\\ansi Hello {\\b bold}}", c.link, 420, 300, "Arial");
        },
        [&](HWND notice) {
          boxdriver::ReadBox(notice, contents);
          placed = PlacementOf(notice);
          textFace = TextFaceOf(boxdriver::TextControl(notice));
          boxdriver::PressCloseBox(notice);
        });
    ASSERT_TRUE(run.found) << c.name;
    EXPECT_FALSE(run.rescued) << c.name << ": the close box ends the notice";
    EXPECT_TRUE(run.result) << c.name;
    EXPECT_TRUE(recorded.links.empty()) << c.name;
    EXPECT_TRUE(contents.buttons.empty()) << c.name;
    EXPECT_EQ(contents.text, "Hello bold") << c.name << ": rich text is read as such";
    EXPECT_EQ(textFace, "Arial") << c.name << ": another face is the text's face";
    ExpectLaidOut(placed, false, c.name);
  }
}

TEST(KRichEditBox, CasesWithoutAWindow) {
  HWND gone = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(gone, nullptr);
  DestroyWindow(gone);
  struct Case {
    const char* name;
    HWND owner;
    std::string content, link;
    bool result;
    std::vector<std::string> opened;
  } cases[] = {
      {"a link alone is opened at once",
       nullptr,
       "",
       " https://example.com/a ",
       true,
       {"https://example.com/a"}},
      {"nothing at all", nullptr, "", "", false, {}},
      {"blanks only", nullptr, "", " \t ", false, {}},
      {"a link alone that is no web link", nullptr, "", "file:///C:/run.bat", false, {}},
      {"an owner that is no window", gone, "Text", "http://example.com/", false, {}},
  };
  for (const auto& c : cases) {
    RecordedLinks recorded;
    const NoticeRun run = ShowExpectingNoWindow([&] { return Notice(c.owner, c.content, c.link); });
    EXPECT_FALSE(run.found) << c.name;
    EXPECT_EQ(run.result, c.result) << c.name;
    EXPECT_EQ(recorded.links, c.opened) << c.name;
  }
}

TEST(KRichEditBox, AQuitRequestEndsTheNoticeAndIsKept) {
  RecordedLinks recorded;
  const DWORD thread = GetCurrentThreadId();
  const NoticeRun run = ShowAndDrive([] { return Notice(nullptr, "Quit?", "http://example.com/"); },
                                     [&](HWND) { PostThreadMessageA(thread, WM_QUIT, 7, 0); });
  ASSERT_TRUE(run.found);
  EXPECT_FALSE(run.rescued) << "the quit request closed the notice";
  EXPECT_TRUE(run.result);
  EXPECT_TRUE(recorded.links.empty());
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  // A notice after it runs its own loop again.
  const NoticeRun again = ShowAndDrive([] { return Notice(nullptr, "Again", ""); },
                                       [](HWND notice) { boxdriver::PressCloseBox(notice); });
  EXPECT_TRUE(again.found);
  EXPECT_TRUE(again.result);
  EXPECT_FALSE(again.rescued);
}

}  // namespace
