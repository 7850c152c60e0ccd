// Checks the progress procedure, the relay and the caption under Wine, on real controls.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "ui/KProgBar.h"
#include "ui/win/ProgressBars.h"
#include "ui/win/ProgressCaption.h"
#include "util/win/Screen.h"

namespace {

// A parent Static window holding a label, the main bar and the activity bar. The bars are attached
// to the progress procedure at construction and detached before the parent is destroyed;
// destroying the parent also destroys its children.
struct Bars {
  Bars() {
    // The progress class has to be registered before any PROGRESS_CLASSA window can be created.
    INITCOMMONCONTROLSEX cc{sizeof(cc), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&cc);
    parent = CreateWindowExA(0, "Static", "", WS_OVERLAPPED, 0, 0, 500, 120, nullptr, nullptr,
                             nullptr, nullptr);
    label = CreateWindowExA(0, "Static", "", 0x50000000, 70, 20, 340, 18, parent, nullptr, nullptr,
                            nullptr);
    main = CreateWindowExA(0, PROGRESS_CLASSA, "", 0x50000000, 70, 38, 392, 13, parent, nullptr,
                           nullptr, nullptr);
    activity = CreateWindowExA(0, PROGRESS_CLASSA, "", 0x40000000, 416, 20, 46, 13, parent, nullptr,
                               nullptr, nullptr);
    AttachProgressBars(main, activity);
  }
  ~Bars() {
    AttachProgressBars(nullptr, nullptr);
    DestroyWindow(parent);
  }
  HWND parent, label, main, activity;
};

int Pos(HWND bar) {
  return static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
}
int High(HWND bar) {
  // With FALSE, PBM_GETRANGE returns the high limit.
  return static_cast<int>(SendMessageA(bar, PBM_GETRANGE, FALSE, 0));
}

TEST(ProgressWin, SetAndStepDriveBothBars) {
  Bars b;
  ASSERT_NE(b.main, nullptr);
  // 70000 does not fit in 16 bits, so the maximum that arrives is 70000 - 65536 = 4464. The start
  // position is 3 and the step is 2.
  ProgressProc(progress::kSet, 0, 70000, 3, 2, "not shown");
  EXPECT_EQ(High(b.main), 4464) << "the maximum travels as 16 bits";
  EXPECT_EQ(Pos(b.main), 3);
  EXPECT_EQ(High(b.activity), 5);
  EXPECT_EQ(Pos(b.activity), 0);

  // A range of 100 lets six steps of 2 from 3 reach 15 without wrapping.
  ProgressProc(progress::kSet, 0, 100, 3, 2, "");
  int counter = ActivityCounter();
  for (int i = 0; i < 6; ++i) {
    ProgressProc(progress::kStep, 0, 0, 0, 0, "");
    counter = progress::NextActivity(counter);
    EXPECT_EQ(Pos(b.activity), counter) << "step " << i;
  }
  EXPECT_EQ(Pos(b.main), 3 + 6 * 2);
  EXPECT_EQ(ActivityCounter(), counter) << "six steps come round to where they started";

  // A new range restarts the activity bar but not the counter.
  ProgressProc(progress::kSet, 0, 10, 0, 1, "");
  EXPECT_EQ(Pos(b.activity), 0);
  ProgressProc(progress::kStep, 0, 0, 0, 0, "");
  EXPECT_EQ(Pos(b.activity), progress::NextActivity(counter));

  // Kind 7 is not handled, so the range and position stay at 10 and 1 from the set and the one
  // step above.
  ProgressProc(7, 0, 50, 9, 9, "");  // other kinds do nothing
  EXPECT_EQ(High(b.main), 10);
  EXPECT_EQ(Pos(b.main), 1);
}

// Steps shown several at once end where the control's own steps end, going round included.
TEST(ProgressWin, AdvanceLandsWhereSingleStepsLand) {
  struct Case {
    std::int64_t maximum, position, step, steps;
  } cases[] = {{100, 3, 2, 6}, {10, 0, 1, 4}, {10, 8, 1, 5}, {100, 98, 1, 250}, {5, 0, 1, 0}};
  for (const Case& c : cases) {
    Bars b;
    ProgressProc(progress::kSet, 0, c.maximum, c.position, c.step, "");
    for (std::int64_t i = 0; i < c.steps; ++i) ProgressProc(progress::kStep, 0, 0, 0, 0, "");
    const int stepped = Pos(b.main);
    // The counter is read after the reference steps and before Advance, so the expected value can
    // be rebuilt by applying NextActivity steps times.
    int counter = ActivityCounter();
    ProgressProc(progress::kSet, 0, c.maximum, c.position, c.step, "");
    ProgBar().Advance(c.steps);
    for (std::int64_t i = 0; i < c.steps; ++i) counter = progress::NextActivity(counter);
    EXPECT_EQ(Pos(b.main), stepped) << c.maximum << " " << c.position << " " << c.steps;
    EXPECT_EQ(ActivityCounter(), counter) << c.steps;
    // With zero steps the activity bar stays at the 0 that the set left, so its position is not
    // compared.
    if (c.steps > 0) {
      EXPECT_EQ(Pos(b.activity), counter) << c.steps;
    }
  }
}

TEST(ProgressWin, RelayDrivesTheProcedure) {
  Bars b;
  // The first argument arrives as the position and the second as the maximum.
  ProgBar().SetRange(4, 20);
  EXPECT_EQ(High(b.main), 20);
  EXPECT_EQ(Pos(b.main), 4);
  ProgBar().StepIt();
  EXPECT_EQ(Pos(b.main), 5);
  ProgBar().Idle();  // one pump: must return
}

// Returns the LOGFONTA of the label's current font, all zeros if none can be read.
LOGFONTA FontOf(HWND label) {
  LOGFONTA lf{};
  GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)), sizeof(lf), &lf);
  return lf;
}

TEST(ProgressWin, CaptionTakesTheLanguagesFontAndDirection) {
  Bars b;
  // The cases alternate between right-to-left and left-to-right charsets, so the styles must be
  // switched both on and off.
  struct Case {
    int charset;
    LONG exStyle, style;
  } cases[] = {{177, WS_EX_RTLREADING, 0x50000002},
               {0, 0, 0x50000000},
               {178, WS_EX_RTLREADING, 0x50000002},
               {1, 0, 0x50000000}};
  HGDIOBJ previous = nullptr;
  for (const auto& c : cases) {
    SetProgressCaption(b.label, "Extracting Files...", "Arial", c.charset, 10);
    EXPECT_EQ(GetWindowLongA(b.label, GWL_EXSTYLE), c.exStyle) << c.charset;
    EXPECT_EQ(GetWindowLongA(b.label, GWL_STYLE), c.style) << c.charset;
    char text[64] = {};
    GetWindowTextA(b.label, text, sizeof(text));
    EXPECT_STREQ(text, "Extracting Files...");
    const LOGFONTA lf = FontOf(b.label);
    EXPECT_EQ(lf.lfCharSet, c.charset);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    // A negative LOGFONT height asks for character height in pixels.
    EXPECT_EQ(lf.lfHeight, -PointsToPixels(10));
    if (previous != nullptr) {
      // GetObjectType returns 0 for a handle that no longer names a GDI object.
      EXPECT_EQ(GetObjectType(previous), 0u) << "the old font is released";
    }
    previous = reinterpret_cast<HGDIOBJ>(SendMessageA(b.label, WM_GETFONT, 0, 0));
  }
}

}  // namespace
