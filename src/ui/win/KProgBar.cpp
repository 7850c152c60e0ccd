// KProgBar: the progress procedure over the main window's bars, and the relay's pump (Windows).
#include "ui/KProgBar.h"

#include <windows.h>
#include <commctrl.h>

#include "ui/win/ProgressBars.h"
#include "util/MessagePump.h"

namespace {

// Set only by AttachProgressBars and null until then; AdvanceMainBar returns at once while the
// main bar is null.
HWND mainBar = nullptr;
HWND activityBar = nullptr;
// The activity bar's last position, which ActivityCounter reports.
int activity = 0;

// The main bar moved by steps of its own step size, as that many PBM_STEPIT would move it.
void AdvanceMainBar(std::int64_t steps) {
  if (mainBar == nullptr) return;
  PBRANGE range{};
  // The bar's range, position and step are read back from the control on every call, so the step
  // size set by the last kSet decides how far these steps move it.
  SendMessageA(mainBar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  const auto position = static_cast<std::int64_t>(SendMessageA(mainBar, PBM_GETPOS, 0, 0));
  const auto stepSize = static_cast<std::int64_t>(SendMessageA(mainBar, PBM_GETSTEP, 0, 0));
  const std::int64_t to =
      progress::PositionAfterSteps(position, steps, stepSize, range.iLow, range.iHigh);
  SendMessageA(mainBar, PBM_SETPOS, static_cast<WPARAM>(to), 0);
}

}  // namespace

void AttachProgressBars(HWND main, HWND activityIndicator) {
  mainBar = main;
  activityBar = activityIndicator;
}

void ProgressProc(int kind, int, std::int64_t maximum, std::int64_t position, std::int64_t step,
                  const std::string&) {
  if (kind == progress::kSet) {
    // PBM_SETRANGE carries each limit in a 16-bit half of lp, so the main bar's maximum goes
    // through MainBarMaximum rather than as it is.
    SendMessageA(mainBar, PBM_SETRANGE, 0, MAKELPARAM(0, progress::MainBarMaximum(maximum)));
    SendMessageA(mainBar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    SendMessageA(mainBar, PBM_SETSTEP, static_cast<WPARAM>(step), 0);
    SendMessageA(activityBar, PBM_SETRANGE, 0, MAKELPARAM(0, progress::kActivityMax));
    SendMessageA(activityBar, PBM_SETPOS, 0, 0);
    SendMessageA(activityBar, PBM_SETSTEP, 1, 0);
  } else if (kind == progress::kStep) {
    SendMessageA(mainBar, PBM_STEPIT, 0, 0);
    activity = progress::NextActivity(activity);
    SendMessageA(activityBar, PBM_SETPOS, static_cast<WPARAM>(activity), 0);
  } else if (kind == progress::kAdvance && step > 0) {
    // A step of zero or less does nothing. Only the remainder of step by kActivityMax + 1 is
    // walked, so a large step costs at most kActivityMax calls to NextActivity.
    AdvanceMainBar(step);
    for (std::int64_t i = 0; i < step % (progress::kActivityMax + 1); ++i)
      activity = progress::NextActivity(activity);
    SendMessageA(activityBar, PBM_SETPOS, static_cast<WPARAM>(activity), 0);
  }
}

int ActivityCounter() {
  return activity;
}

void TProgBar::Idle() {
  YieldWait(0, 0);
}

TProgBar& ProgBar() {
  // A function-local static, built on the first call and then handed out as the same relay every
  // time.
  static TProgBar relay(&ProgressProc);
  return relay;
}
