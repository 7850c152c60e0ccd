// Checks the message box under Wine: what it shows (markup, heading, buttons, icon, layout),
// how it answers keys and clicks, its owner, its loop and the AutoPlay refusal. The boxes are
// shown on the test's thread and answered by the box driver from a second thread.
#include "ui/KMsgBox.h"

#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "BoxDriver.h"
#include "TestInstaller.h"
#include "ui/KMsgBoxAutoPlay.h"
#include "ui/KMsgBoxOptions.h"
#include "util/win/WinHandles.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace {

using boxdriver::BoxContents;
using boxdriver::CharRun;
using boxdriver::Driven;
using boxdriver::ShowAndDrive;
using Script = std::function<void(HWND, const BoxContents&)>;
// Each direct ShowMessageBox call passes these default captions, so the buttons a case expects are
// picked from them by the flags, not spelled out by the test.
const std::string kButtons = msgbox::kDefaultButtonCaptions;

// The index counts the buttons from the left: in the cases below, index 0 is Yes or OK and index 1
// is No or Cancel.
Script Click(int index) {
  return [index](HWND box, const BoxContents&) { boxdriver::ClickButton(box, index); };
}

// Each run prints as (start,end) with an exclusive end: "a bold word" with "bold" in bold gives
// "(2,6)". No runs give the empty string.
std::string Runs(const std::vector<CharRun>& runs) {
  std::string s;
  for (const auto& r : runs)
    s += "(" + std::to_string(r.first) + "," + std::to_string(r.second) + ")";
  return s;
}

// The brackets keep an empty caption visible: {"&OK", ""} becomes "[&OK][]", which a plain
// concatenation would hide.
std::string Join(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& i : items) s += "[" + i + "]";
  return s;
}

// Each preset flag set fixes the buttons, the icon resource that ShowsIcon looks for, and the code
// that each button gives back.
TEST(KMsgBox, ButtonSetsIconsAndResultCodes) {
  struct Case {
    const char* name;
    unsigned flags;
    int click;
    std::string buttons;
    int icon;
    int result;
  } cases[] = {
      {"error box", msgbox::kErrorBoxFlags, 0, "[&OK]", 32513, 1},
      {"attention box", msgbox::kAttentionBoxFlags, 0, "[&OK]", 32515, 1},
      {"yes/no, Yes", msgbox::kYesNoBoxFlags, 0, "[&Yes][&No]", 32514, 6},
      {"yes/no, No", msgbox::kYesNoBoxFlags, 1, "[&Yes][&No]", 32514, 7},
      {"ok/cancel, OK", msgbox::kOkCancelBoxFlags, 0, "[&OK][&Cancel]", 32514, 1},
      {"ok/cancel, Cancel", msgbox::kOkCancelBoxFlags, 1, "[&OK][&Cancel]", 32514, 2},
  };
  for (const auto& c : cases) {
    // The script only records what it sees while the box is open; the checks run once ShowAndDrive
    // has returned.
    bool icon = false, band = false, lines = false;
    const Driven d = ShowAndDrive(
        [&] { return ShowMessageBox(1, "Some text", "Title", kButtons, 0, c.flags); },
        [&](HWND box, const BoxContents&) {
          icon = boxdriver::ShowsIcon(box, c.icon);
          RECT client{};
          GetClientRect(box, &client);
          // GetClientRect always reports top 0, so bottom is the client height.
          const int ch = client.bottom;
          // The band fills x from 0 to 53 down to 38 pixels above the bottom, and x = 54 is
          // already window colour, so the band is exactly 54 pixels wide.
          band = boxdriver::PixelAt(box, 5, 5) == 0x984E00 &&
                 boxdriver::PixelAt(box, 53, ch - 38) == 0x984E00 &&
                 boxdriver::PixelAt(box, 54, 5) == GetSysColor(COLOR_WINDOW);
          lines = boxdriver::PixelAt(box, 30, ch - 37) == GetSysColor(COLOR_3DDKSHADOW) &&
                  boxdriver::PixelAt(box, 30, ch - 36) == RGB(255, 255, 255) &&
                  boxdriver::PixelAt(box, 30, ch - 2) == GetSysColor(COLOR_BTNFACE);
          // The click comes last because it closes the box, and the pixel reads need the window
          // still there.
          boxdriver::ClickButton(box, c.click);
        });
    ASSERT_TRUE(d.found) << c.name;
    EXPECT_FALSE(d.rescued) << c.name;
    EXPECT_EQ(d.result, c.result) << c.name;
    EXPECT_EQ(d.contents.caption, "Title") << c.name;
    EXPECT_EQ(Join(d.contents.buttons), c.buttons) << c.name;
    EXPECT_EQ(d.contents.defaultButton, 0) << c.name;
    EXPECT_TRUE(d.contents.richEdit) << c.name;
    EXPECT_TRUE(icon) << c.name;
    EXPECT_TRUE(band) << c.name;
    EXPECT_TRUE(lines) << c.name;
  }
}

TEST(KMsgBox, WrappersFillCaptionsAndButtonsAndAnswer) {
  struct Case {
    const char* name;
    // Each call is turned into an int: the void wrappers yield -1 through the comma operator, and
    // the bool ones go through int{...}, so every case compares d.result the same way.
    std::function<int()> show;
    int click;
    std::string caption, buttons;
    int answer;  // what the wrapper gave back (1 true, 0 false, -1 nothing)
  } cases[] = {
      {"ShowErrorBox", [] { return ShowErrorBox(1, "x", "", "", 0), -1; }, 0, "Error", "[&OK]", -1},
      {"ShowAttentionBox", [] { return ShowAttentionBox(1, "x", "", "", 0), -1; }, 0, "Attention",
       "[&OK]", -1},
      {"AskYesNo, Yes", [] { return int{AskYesNo(1, "x", "", "", 0)}; }, 0, "Confirm",
       "[&Yes][&No]", 1},
      {"AskYesNo, No", [] { return int{AskYesNo(1, "x", "", "", 0)}; }, 1, "Confirm", "[&Yes][&No]",
       0},
      {"AskOkCancel, OK", [] { return int{AskOkCancel(1, "x", "", "", 0)}; }, 0, "Confirm",
       "[&OK][&Cancel]", 1},
      {"AskOkCancel, Cancel", [] { return int{AskOkCancel(1, "x", "", "", 0)}; }, 1, "Confirm",
       "[&OK][&Cancel]", 0},
      {"own caption and buttons",
       [] { return int{AskYesNo(1, "x", "Frage", "|O|A|&Ja|&Nein|", 0)}; }, 0, "Frage",
       "[&Ja][&Nein]", 1},
      {"missing caption field", [] { return int{AskOkCancel(1, "x", "", "|&OK|", 0)}; }, 1,
       "Confirm", "[&OK][]", 0},
  };
  // Button fields are positional: "|O|A|&Ja|&Nein|" gives AskYesNo its third and fourth fields.
  // With "|&OK|" the Cancel field is missing and that button gets an empty caption, while an empty
  // caption argument falls back to the wrapper's own title.
  for (const auto& c : cases) {
    const Driven d = ShowAndDrive(c.show, Click(c.click));
    ASSERT_TRUE(d.found) << c.name;
    EXPECT_FALSE(d.rescued) << c.name;
    EXPECT_EQ(d.result, c.answer) << c.name;
    EXPECT_EQ(d.contents.caption, c.caption) << c.name;
    EXPECT_EQ(Join(d.contents.buttons), c.buttons) << c.name;
  }
}

TEST(KMsgBox, ModeZeroHeading) {
  struct Case {
    const char* caption;
    std::string text;
    std::string bold;
  } cases[] = {
      {"Attention", "ATTENTION\r\n\r\nGo on?\r\n", "(0,9)"},
      {"Error", "ERROR\r\n\r\nGo on?\r\n", "(0,5)"},
      {"Confirm", "CONFIRM\r\n\r\nGo on?\r\n", "(0,7)"},
      {"Setup", "Setup\r\n\r\nGo on?\r\n", "(0,5)"},
  };
  // In mode 0 the caption is put above the text as a bold heading, followed by an empty line.
  // "Attention", "Error" and "Confirm" come out in capitals, "Setup" keeps its case, and the bold
  // run covers only the heading, e.g. (0,9) for ATTENTION.
  for (const auto& c : cases) {
    const Driven d =
        ShowAndDrive([&] { return int{AskYesNo(0, "Go on?", c.caption, "", 0)}; }, Click(1));
    // read rather than found: this case needs the box's contents to have been read.
    ASSERT_TRUE(d.read) << c.caption;
    EXPECT_EQ(d.contents.caption, c.caption) << c.caption;
    EXPECT_EQ(d.contents.text, c.text) << c.caption;
    EXPECT_EQ(Runs(d.contents.bold), c.bold) << c.caption;
  }
}

TEST(KMsgBox, Markup) {
  struct Case {
    const char* name;
    std::string markup, text, bold;
  } cases[] = {
      {"paragraph tag breaks the line", "one<p>two", "one\r\ntwo", ""},
      {"two backslashes and t make a TAB", "wo\\\\trd", "wo\trd", ""},
      {"bold word without its tags", "a <b>bold</b> word", "a bold word", "(2,6)"},
      {"two bold runs", "<B>x</B>y<b>zz</b>", "xyzz", "(0,1)(2,4)"},
      {"unclosed opening tag", "an <B>open tag", "an open tag", ""},
      {"stray closing tag", "a stray</b> tag", "a stray tag", ""},
  };
  // Tags never reach the text: an unclosed <B> makes no bold run at all, and a stray </b> is
  // simply dropped.
  for (const auto& c : cases) {
    const Driven d = ShowAndDrive(
        [&] { return ShowMessageBox(1, c.markup, "Markup", kButtons, 0, 0); }, Click(0));
    ASSERT_TRUE(d.read) << c.name;
    EXPECT_EQ(d.contents.text, c.text) << c.name;
    EXPECT_EQ(Runs(d.contents.bold), c.bold) << c.name;
  }
}

TEST(KMsgBox, BoldTextIsWidenedInsteadOfWrapped) {
  LRESULT lines = 0;
  const Driven d = ShowAndDrive(
      [] {
        return ShowMessageBox(1, "<b>A rather long sentence, every word of it in bold letters</b>",
                              "Bold", kButtons, 0, 0);
      },
      [&](HWND box, const BoxContents&) {
        // The query goes from the driver thread to the box's thread. The timeout and
        // SMTO_ABORTIFHUNG keep a hung box from holding the driver, and on failure count stays 0,
        // so the line check fails.
        DWORD_PTR count = 0;
        SendMessageTimeoutA(boxdriver::TextControl(box), EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG,
                            2000, &count);
        lines = static_cast<LRESULT>(count);
        boxdriver::ClickButton(box, 0);
      });
  ASSERT_TRUE(d.read);
  // The sentence is 56 characters long, so the one run covers all of it.
  EXPECT_EQ(Runs(d.contents.bold), "(0,56)");
  EXPECT_EQ(lines, 1);
}

TEST(KMsgBox, Keys) {
  // The first field has no ampersand, yet the cases below show that both O and Alt+K still choose
  // OK.
  const std::string okNoAmpersand = "|OK|&Cancel|&Yes|&No|&Abort|&Retry|&Ignore|";
  struct Case {
    const char* name;
    unsigned flags;
    std::string buttons;
    Script script;
    int result;
  } cases[] = {
      {"Alt+N chooses No", msgbox::kYesNoBoxFlags, kButtons,
       [](HWND box, const BoxContents&) { boxdriver::PressAltKey(box, 'N'); }, 7},
      {"N chooses No", msgbox::kYesNoBoxFlags, kButtons,
       [](HWND box, const BoxContents&) { boxdriver::PressKey(box, 'N'); }, 7},
      {"Enter chooses the default", msgbox::kYesNoBoxFlags, kButtons,
       [](HWND box, const BoxContents&) { boxdriver::PressKey(box, VK_RETURN); }, 6},
      {"O chooses OK without &", msgbox::kOkCancelBoxFlags, okNoAmpersand,
       [](HWND box, const BoxContents&) { boxdriver::PressKey(box, 'O'); }, 1},
      {"Alt+K chooses OK without &", msgbox::kOkCancelBoxFlags, okNoAmpersand,
       [](HWND box, const BoxContents&) { boxdriver::PressAltKey(box, 'K'); }, 1},
      {"Escape and other letters do nothing", msgbox::kOkCancelBoxFlags, kButtons,
       [](HWND box, const BoxContents&) {
         // None of these keys may close the box. If one did, the click below is skipped and the
         // result shows which button the key chose.
         boxdriver::PressKey(box, VK_ESCAPE);
         boxdriver::PressKey(box, 'Q');
         boxdriver::PressKey(box, VK_NUMPAD3);  // its code is that of 'c'
         // WaitUntilHandled lets the box process the three keys before the test decides whether it
         // is still open.
         boxdriver::WaitUntilHandled(box, 2000);
         // OK, which none of the keys names: a key that chose Cancel shows as result 2.
         if (IsWindow(box)) boxdriver::ClickButton(box, 0);
       },
       1},
      {"Right on the right button moves the default to the left one", msgbox::kYesNoBoxFlags,
       kButtons,
       [](HWND box, const BoxContents&) {
         // The default starts on button 0. Right moves it to 1, and Right on the last button wraps
         // it back to 0, so Enter gives Yes (6).
         boxdriver::PressKey(box, VK_RIGHT);
         // Each key waits until the default has moved, so the next key never reaches the box
         // before the last one has taken effect.
         if (!boxdriver::WaitForDefault(box, 1, 2000)) return;
         boxdriver::PressKey(box, VK_RIGHT);
         if (!boxdriver::WaitForDefault(box, 0, 2000)) return;
         boxdriver::PressKey(box, VK_RETURN);
       },
       6},
      {"Left on the left button moves the default to the right one", msgbox::kYesNoBoxFlags,
       kButtons,
       [](HWND box, const BoxContents&) {
         // Left on button 0 wraps the default to button 1, so Enter gives No (7).
         boxdriver::PressKey(box, VK_LEFT);
         if (!boxdriver::WaitForDefault(box, 1, 2000)) return;
         boxdriver::PressKey(box, VK_RETURN);
       },
       7},
      {"Tab and Down move on, Up moves back", msgbox::kOkCancelBoxFlags, kButtons,
       [](HWND box, const BoxContents&) {
         // Tab moves the default 0→1, Down wraps 1→0, and Up wraps 0→1, so Enter gives Cancel (2).
         boxdriver::PressKey(box, VK_TAB);
         if (!boxdriver::WaitForDefault(box, 1, 2000)) return;
         boxdriver::PressKey(box, VK_DOWN);
         if (!boxdriver::WaitForDefault(box, 0, 2000)) return;
         boxdriver::PressKey(box, VK_UP);
         if (!boxdriver::WaitForDefault(box, 1, 2000)) return;
         boxdriver::PressKey(box, VK_RETURN);
       },
       2},
  };
  for (const auto& c : cases) {
    const Driven d = ShowAndDrive(
        [&] { return ShowMessageBox(1, "Press a key", "Keys", c.buttons, 0, c.flags); }, c.script);
    ASSERT_TRUE(d.found) << c.name;
    EXPECT_FALSE(d.rescued) << c.name;
    EXPECT_EQ(d.result, c.result) << c.name;
  }
}

TEST(KMsgBox, OneButtonBoxAfterTwoButtonBox) {
  // A two-button box is shown first, so the one-button box below follows it on the same thread.
  const Driven two = ShowAndDrive([] { return int{AskYesNo(1, "Two", "", "", 0)}; }, Click(1));
  ASSERT_TRUE(two.found);
  ASSERT_EQ(two.contents.buttons.size(), 2u);
  bool focusStays = false;
  const Driven one = ShowAndDrive(
      [] { return ShowMessageBox(1, "One", "One", kButtons, 0, msgbox::kErrorBoxFlags); },
      [&](HWND box, const BoxContents&) {
        // With only one button, Tab must leave both the focus and the default where they are.
        boxdriver::PressKey(box, VK_TAB);
        boxdriver::WaitUntilHandled(box, 2000);
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        // The focus is read through the box's own thread, because GetFocus on the driver thread
        // would report that thread's focus, not the box's.
        GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
        const std::vector<HWND> buttons = boxdriver::Buttons(box);
        focusStays = buttons.size() == 1 && info.hwndFocus == buttons[0] &&
                     boxdriver::DefaultButton(box) == 0;
        boxdriver::PressKey(box, VK_RETURN);
      });
  ASSERT_TRUE(one.found);
  EXPECT_EQ(Join(one.contents.buttons), "[&OK]");
  EXPECT_TRUE(focusStays);
  EXPECT_EQ(one.result, 1);
}

TEST(KMsgBox, Layout) {
  RECT work{};
  // The work area is the reference for the centring checks below.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    const char* name;
    std::string text;
    bool minimumWidth;
  } cases[] = {
      {"empty text", "", true},
      {"short text", "Short", true},
      {"long lines", std::string(120, 'W') + "<p>" + std::string(30, 'i'), false},
  };
  for (const auto& c : cases) {
    RECT client{}, text{}, left{}, right{};
    const Driven d = ShowAndDrive(
        [&] { return ShowMessageBox(1, c.text, "Layout", kButtons, 0, msgbox::kYesNoBoxFlags); },
        [&](HWND box, const BoxContents&) {
          GetClientRect(box, &client);
          GetWindowRect(boxdriver::TextControl(box), &text);
          const std::vector<HWND> buttons = boxdriver::Buttons(box);
          if (buttons.size() == 2) {
            GetWindowRect(buttons[0], &left);
            GetWindowRect(buttons[1], &right);
          }
          // The screen rectangles are read as two POINTs each and mapped into the box's client
          // coordinates, so they compare directly with client.
          MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&text), 2);
          MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&left), 2);
          MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&right), 2);
          boxdriver::ClickButton(box, 0);
        });
    ASSERT_TRUE(d.read) << c.name;
    const RECT& f = d.contents.frame;
    const int width = f.right - f.left, height = f.bottom - f.top;
    // The empty and the short text both get the minimum width of 360; the 120-character line needs
    // more.
    if (c.minimumWidth)
      EXPECT_EQ(width, 360) << c.name;
    else
      EXPECT_GT(width, 360) << c.name;
    // 54 is the band's width; the upper bound is 600 + 54 + 64, plus the frames and 10 pixels of
    // slack.
    EXPECT_LE(width, 600 + 54 + 64 + 2 * GetSystemMetrics(SM_CXFRAME) + 10) << c.name;
    // The frame is centred with integer division: in a work area 1024 wide starting at 0, a
    // 360-wide box has left = 332.
    EXPECT_EQ(f.left, work.left + (work.right - work.left - width) / 2) << c.name;
    EXPECT_EQ(f.top, work.top + (work.bottom - work.top - height) / 2) << c.name;
    // The buttons touch at the bottom right; the text stands right of the band, above them.
    EXPECT_EQ(right.left, client.right - 80) << c.name;
    // The right button sits 10 pixels in from the right edge (80 − 70) and 6 pixels up from the
    // bottom (29 − 23).
    EXPECT_EQ(right.top, client.bottom - 29) << c.name;
    EXPECT_EQ(right.right - right.left, 70) << c.name;
    EXPECT_EQ(right.bottom - right.top, 23) << c.name;
    EXPECT_EQ(left.right, right.left) << c.name;
    EXPECT_GE(text.left, 54) << c.name;
    // The text ends 39 pixels above the bottom, 10 pixels above the buttons' top at 29.
    EXPECT_EQ(text.bottom, client.bottom - 39) << c.name;
  }
}

TEST(KMsgBox, RightToLeftCharsets) {
  struct Case {
    int charset;
    bool mirrored;
  } cases[] = {{177, true}, {178, true}, {0, false}};
  // The same bytes are shown under each charset, so only the charset decides right alignment and
  // right-to-left reading.
  for (const auto& c : cases) {
    const Driven d = ShowAndDrive(
        [&] { return ShowMessageBox(1, "\xF9\xEC\xE5\xED", "RTL", kButtons, c.charset, 0); },
        Click(0));
    ASSERT_TRUE(d.read) << c.charset;
    EXPECT_EQ(d.contents.rightAligned, c.mirrored) << c.charset;
    EXPECT_EQ(d.contents.rightToLeft, c.mirrored) << c.charset;
  }
}

TEST(KMsgBox, CloseBox) {
  // Mode 1: the close box closes the box without an answer.
  bool greyed = true;
  // In mode 1 the Close item stays enabled, and closing gives AskYesNo no Yes, so it answers
  // false.
  Driven d = ShowAndDrive([] { return int{AskYesNo(1, "Close me", "", "", 0)}; },
                          [&](HWND box, const BoxContents&) {
                            greyed = boxdriver::CloseItemGreyed(box);
                            boxdriver::PressCloseBox(box);
                          });
  ASSERT_TRUE(d.found);
  EXPECT_FALSE(d.rescued);
  EXPECT_FALSE(greyed);
  EXPECT_EQ(d.result, 0);  // AskYesNo said no

  // Closed with raw flags, the box gives 0, the code of no button.
  d = ShowAndDrive([] { return ShowMessageBox(1, "Close me", "C", kButtons, 0, 36); },
                   [](HWND box, const BoxContents&) { boxdriver::PressCloseBox(box); });
  EXPECT_EQ(d.result, 0);

  // Mode 2: Close is greyed, and neither the close box nor Alt+F4 gets round it.
  bool stayed = false;
  // In mode 2 neither the close box nor Alt+F4 may end the box. The result 7 then shows that the
  // click on button 1 closed it.
  d = ShowAndDrive([] { return ShowMessageBox(2, "Stay", "C", kButtons, 0, 36); },
                   [&](HWND box, const BoxContents&) {
                     greyed = boxdriver::CloseItemGreyed(box);
                     boxdriver::PressCloseBox(box);
                     boxdriver::PressAltKey(box, VK_F4);
                     boxdriver::WaitUntilHandled(box, 2000);
                     stayed = IsWindow(box) != FALSE;
                     boxdriver::ClickButton(box, 1);
                   });
  ASSERT_TRUE(d.found);
  EXPECT_TRUE(greyed);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(d.result, 7);
}

// A window of the test's thread with a 50 ms timer, standing in for the program's main window.
struct TickingOwner {
  // Counts timer ticks in the shared atomic, which the driver thread reads while the test thread
  // runs the box.
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
      ++ticks;
      return 0;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
  }
  // Made foreground and active, so that GetActiveWindow returns it before and after the box is
  // shown.
  TickingOwner() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TarvoBoxOwner";
    RegisterClassA(&wc);
    wnd = CreateWindowExA(0, wc.lpszClassName, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                          300, 120, nullptr, nullptr, wc.hInstance, nullptr);
    SetForegroundWindow(wnd);
    SetActiveWindow(wnd);
    // Reset before the timer starts, so counts from a previous owner do not carry over.
    ticks = 0;
    // At 50 ms per tick, the five ticks that the test waits for take about 250 ms.
    SetTimer(wnd, 1, 50, nullptr);
  }
  // The timer is killed and the window destroyed before the class is unregistered, since Windows
  // refuses to unregister a class that still has windows.
  ~TickingOwner() {
    KillTimer(wnd, 1);
    DestroyWindow(wnd);
    UnregisterClassA("TarvoBoxOwner", GetModuleHandleA(nullptr));
  }
  HWND wnd = nullptr;
  // Static because Proc is static; atomic because the driver thread reads it while the box's loop
  // dispatches WM_TIMER on the test thread.
  static inline std::atomic<int> ticks{0};
};

TEST(KMsgBox, OwnerIsDisabledWhileTheBoxRunsItsTimers) {
  TickingOwner owner;
  ASSERT_NE(owner.wnd, nullptr);
  ASSERT_EQ(GetActiveWindow(), owner.wnd);
  bool disabledWhileOpen = false;
  HWND boxOwner = nullptr;
  int ticksWhileOpen = 0;
  const Driven d =
      ShowAndDrive([] { return int{AskYesNo(1, "Tick", "", "", 0)}; },
                   [&](HWND box, const BoxContents&) {
                     const int before = TickingOwner::ticks;
                     // Ticks can only rise if the box's modal loop keeps dispatching the owner's
                     // timer messages.
                     wintest::WaitUntil([&] { return TickingOwner::ticks - before >= 5; }, 5000);
                     ticksWhileOpen = TickingOwner::ticks - before;
                     disabledWhileOpen = !IsWindowEnabled(owner.wnd);
                     // No owner is passed to AskYesNo, so this checks that the box took the active
                     // window as its owner.
                     boxOwner = GetWindow(box, GW_OWNER);
                     boxdriver::ClickButton(box, 0);
                   });
  ASSERT_TRUE(d.found);
  EXPECT_EQ(d.result, 1);
  EXPECT_GE(ticksWhileOpen, 5);
  EXPECT_TRUE(disabledWhileOpen);
  EXPECT_EQ(boxOwner, owner.wnd);
  // Once the box has gone, the owner must be enabled and active again.
  EXPECT_TRUE(IsWindowEnabled(owner.wnd));
  EXPECT_EQ(GetActiveWindow(), owner.wnd);
}

TEST(KMsgBox, AnswersQueryCancelAutoPlayOnceEnabled) {
  // The message is registered only by this call, so AutoPlayCancelMessage must be nonzero after
  // it.
  EnableAutoPlayCancel();
  ASSERT_NE(AutoPlayCancelMessage(), 0u);
  DWORD_PTR answer = 0;
  const Driven d = ShowAndDrive([] { return ShowMessageBox(1, "Disk", "D", kButtons, 0, 1); },
                                [&](HWND box, const BoxContents&) {
                                  // The timeout keeps a box that does not answer from holding the
                                  // driver; answer stays 0 in that case.
                                  SendMessageTimeoutA(box, AutoPlayCancelMessage(), 0, 0,
                                                      SMTO_ABORTIFHUNG, 2000, &answer);
                                  boxdriver::ClickButton(box, 0);
                                });
  ASSERT_TRUE(d.found);
  EXPECT_EQ(answer, 1u);
}

TEST(KMsgBox, PumpsAfterClosingAndKeepsAQuitRequest) {
  const DWORD thread = GetCurrentThreadId();
  ULONGLONG gone = 0;
  bool openAfterQuit = false;
  const Driven d = ShowAndDrive([] { return ShowMessageBox(1, "Quit?", "Q", kButtons, 0, 0); },
                                [&](HWND box, const BoxContents&) {
                                  // WM_QUIT is posted to the test thread while the box is open,
                                  // and the box must neither close on it nor swallow it.
                                  PostThreadMessageA(thread, WM_QUIT, 5, 0);
                                  boxdriver::WaitUntilHandled(box, 2000);
                                  openAfterQuit = IsWindow(box) != FALSE;
                                  boxdriver::ClickButton(box, 0);
                                  boxdriver::WaitUntilGone(box, 3000);
                                  // The time is taken once the window has gone, so returned − gone
                                  // measures how long the box pumped afterwards.
                                  gone = GetTickCount64();
                                });
  const ULONGLONG returned = GetTickCount64();
  ASSERT_TRUE(d.found);
  EXPECT_TRUE(openAfterQuit);
  EXPECT_EQ(d.result, 1);
  // The box pumps for 100 ms after its window has gone.
  EXPECT_GE(returned - gone, 70u);
  MSG msg{};
  // Removing the quit message keeps it from ending a later test's message loop.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

TEST(KMsgBox, DriverReadsAndAnswersABoxOfAnotherProcess) {
  wintest::StubProcess shower("\"" + wintest::BesideTests("box_show.exe") + "\" /scene=1");
  ASSERT_TRUE(shower.Started());
  // The search is limited to the stub's process id, so no box of this process is picked up.
  const HWND box = boxdriver::WaitForBox(15000, shower.Id());
  ASSERT_NE(box, nullptr);
  BoxContents c;
  ASSERT_TRUE(boxdriver::ReadBox(box, c));
  EXPECT_EQ(c.caption, "Confirm");
  EXPECT_EQ(c.text, "CONFIRM\r\n\r\nInstall now?\r\n");
  // The runs are the CONFIRM heading (0–7) and "now" (19–22), after the two line breaks and
  // "Install ".
  EXPECT_EQ(Runs(c.bold), "(0,7)(19,22)");
  EXPECT_EQ(Join(c.buttons), "[&Yes][&No]");
  EXPECT_EQ(c.defaultButton, 0);
  ASSERT_TRUE(boxdriver::PressAltKey(box, 'N'));
  // The stub exits with the box's result, and Alt+N chose No, which is 7.
  EXPECT_EQ(shower.WaitExit(10000), 7u);
}

// A copy of box_show.exe under another name for which Wine leaves out RICHED32.DLL (a program's
// own DLL overrides); key and copy go with the object.
struct ProgramWithoutRichEdit {
  static constexpr const char* kName = "box_plain.exe";
  static constexpr const char* kAppKey = "Software\\Wine\\AppDefaults\\box_plain.exe";
  ProgramWithoutRichEdit() {
    HKEY key = nullptr;
    const std::string overrides = std::string(kAppKey) + "\\DllOverrides";
    // If the key cannot be created, ready stays false and the test stops at its assertion.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, overrides.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
      return;
    // Closes the key when the constructor ends, on both the success path and the failure path.
    const win::UniqueKey owned(key);
    // An empty load order disables the library.
    ready =
        RegSetValueExA(key, "riched32", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1) ==
            ERROR_SUCCESS &&
        CopyFileA(wintest::BesideTests("box_show.exe").c_str(), folder.File(kName).c_str(), FALSE);
  }
  // Deletes the whole per-program key. The copied program goes when folder is destroyed after this
  // body.
  ~ProgramWithoutRichEdit() { RegDeleteTreeA(HKEY_CURRENT_USER, kAppKey); }
  std::string Path() const { return folder.File(kName); }
  wintest::TempFolder folder;
  bool ready = false;
};

TEST(KMsgBox, PlainTextWhenTheRichEditLibraryIsMissing) {
  ProgramWithoutRichEdit program;
  ASSERT_TRUE(program.ready);
  wintest::StubProcess shower("\"" + program.Path() + "\" /scene=2");
  ASSERT_TRUE(shower.Started());
  const HWND box = boxdriver::WaitForBox(15000, shower.Id());
  ASSERT_NE(box, nullptr);
  BoxContents c;
  ASSERT_TRUE(boxdriver::ReadBox(box, c));
  // Without the library, the driver must find a plain edit control rather than a rich edit.
  EXPECT_FALSE(c.richEdit);
  // Scene 2 shows no heading, and the markup's line break arrives as CR LF.
  EXPECT_EQ(c.text, "Plain text\r\nsecond line");
  EXPECT_EQ(Join(c.buttons), "[&OK]");
  EXPECT_GE(c.frame.right - c.frame.left, 360);
  // Enter chooses the only button, OK, so the stub exits with 1.
  ASSERT_TRUE(boxdriver::PressKey(box, VK_RETURN));
  EXPECT_EQ(shower.WaitExit(10000), 1u);
}

}  // namespace
