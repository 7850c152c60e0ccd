// Checks the message pumps and the AutoPlay refusal's registration under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/KMsgBoxAutoPlay.h"
#include "util/MessagePump.h"
#include "util/Numbers.h"

namespace {

// The counter is global because the window procedure has no other way to reach the test's state.
constexpr UINT kCount = WM_APP + 11;
int counted = 0;

LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kCount) {
    ++counted;
    return 0;
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}

struct CountingWindow {
  CountingWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TarvoPumpTest";
    // In later tests this registration fails because the class already exists, but window creation
    // still uses the class registered first.
    RegisterClassA(&wc);
    wnd = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                          wc.hInstance, nullptr);
  }
  ~CountingWindow() { DestroyWindow(wnd); }
  HWND wnd = nullptr;
};

TEST(Pump, YieldXDispatchesEveryPendingMessage) {
  CountingWindow w;
  ASSERT_NE(w.wnd, nullptr);
  counted = 0;
  for (int i = 0; i < 5; ++i) PostMessageA(w.wnd, kCount, 0, 0);
  // All five posted messages must be dispatched before YieldX(0) returns.
  YieldX(0);
  EXPECT_EQ(counted, 5);
}

TEST(Pump, YieldXLeavesTheQuitMessageForTheMainLoop) {
  CountingWindow w;
  counted = 0;
  PostMessageA(w.wnd, kCount, 0, 0);
  PostQuitMessage(7);
  YieldX(0);
  EXPECT_EQ(counted, 1);
  MSG msg{};
  // Removing the quit message here also keeps it from reaching later tests.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST(Pump, YieldWaitPumpsForTheWholeDuration) {
  CountingWindow w;
  counted = 0;
  // Measured on the clock the wait itself keeps: the tick count can lag behind it under load.
  const std::int64_t start = MillisecondClock();
  PostMessageA(w.wnd, kCount, 0, 0);
  YieldWait(0, 300);
  const std::int64_t took = MillisecondClock() - start;
  // 280 rather than 300 allows for clock granularity.
  EXPECT_GE(took, 280);
  EXPECT_LT(took, 2000);
  EXPECT_EQ(counted, 1);
  // A zero duration still pumps once.
  PostMessageA(w.wnd, kCount, 0, 0);
  YieldWait(0, 0);
  EXPECT_EQ(counted, 2);
}

TEST(Pump, AutoPlayRefusalRegistersTheShellsMessage) {
  EnableAutoPlayCancel();
  EXPECT_EQ(AutoPlayCancelMessage(), RegisterWindowMessageA("QueryCancelAutoPlay"));
  EXPECT_NE(AutoPlayCancelMessage(), 0u);
}

}  // namespace
