// MessagePump: the message pumps that keep the program's windows alive on the one thread.
#include "util/MessagePump.h"

#include <windows.h>

#include <exception>

#include "util/KDebug.h"
#include "util/Numbers.h"

namespace {

// Dispatches every pending message of the thread; false when a quit message came, which is posted
// again for the main loop and ends the dispatching.
bool DispatchPending() {
  try {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Not ours to consume: the main loop must still see it once this step returns.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  } catch (const std::exception& e) {
    TraceException("YieldX", "", e.what());
  } catch (...) {
    TraceException("YieldX", "", "unknown exception");
  }
  return true;
}

}  // namespace

void YieldX(std::uint32_t ms) {
  DispatchPending();
  Sleep(ms);
}

void PumpUntilSignalled(void* handle) {
  if (handle == nullptr) return;
  // The thread sleeps until the handle or a message arrives: no polling delay either way.
  while (DispatchPending()) {
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke != WAIT_OBJECT_0 + 1) return;  // signalled, or nothing more to wait on
  }
  // A quit is pending and stays first in the queue: pump in short steps until the handle is set.
  while (WaitForSingleObject(handle, 25) == WAIT_TIMEOUT) YieldX(0);
}

void YieldWait(std::uint32_t stepMs, std::int64_t durationMs) {
  const std::uint32_t step = YieldWaitStep(stepMs, durationMs);
  const std::int64_t deadline = MillisecondClock() + durationMs;
  do {
    YieldX(step);
  } while (MillisecondClock() < deadline);
}
