// Listener: a window of the test thread that receives the agent's notifications (the message
// registered with "wm_LocalMsg"), as a product's window would.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

namespace wintest {

struct Listener {
  static constexpr UINT kMessage = WM_APP + 40;
  using Note = std::pair<WPARAM, LPARAM>;

  Listener() {
    wnd = CreateWindowExA(0, "Static", "listener", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                          nullptr, nullptr);
  }
  ~Listener() { DestroyWindow(wnd); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Takes what has arrived into notes.
  void Drain() {
    MSG msg{};
    while (PeekMessageA(&msg, wnd, kMessage, kMessage, PM_REMOVE))
      notes.emplace_back(msg.wParam, msg.lParam);
  }
  // The notifications received within timeoutMs, stopping once count have come.
  std::vector<Note> Collect(size_t count, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    const size_t from = notes.size();
    for (;;) {
      Drain();
      if (notes.size() - from >= count || GetTickCount() - start >= timeoutMs) break;
      Sleep(20);
    }
    return std::vector<Note>(notes.begin() + static_cast<long>(from), notes.end());
  }
  bool Has(WPARAM first, LPARAM second) const {
    for (const Note& n : notes)
      if (n.first == first && n.second == second) return true;
    return false;
  }

  HWND wnd = nullptr;
  std::vector<Note> notes;
};

}  // namespace wintest
