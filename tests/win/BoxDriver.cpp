// BoxDriver: reads and answers the program's message boxes from outside their message loop.
#include "BoxDriver.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "util/win/WinHandles.h"

namespace boxdriver {

namespace {

// Each message sent to a box gives up after this long, so a hung box cannot block the driver.
constexpr DWORD kSendTimeoutMs = 2000;
constexpr DWORD kPollMs = 10;

std::string ClassOf(HWND wnd) {
  // Zero-filled, so a failed call gives an empty name; longer class names are cut to 63
  // characters.
  char name[64] = {};
  GetClassNameA(wnd, name, sizeof(name));
  return name;
}

bool SendWithin(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, DWORD_PTR* answer) {
  DWORD_PTR ignored = 0;
  // SMTO_ABORTIFHUNG returns at once for a hung thread; false on timeout or failure, and answer
  // may be nullptr when the result is not needed.
  return SendMessageTimeoutA(wnd, msg, wp, lp, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                             answer != nullptr ? answer : &ignored) != 0;
}

// WM_GETTEXT is carried across threads and processes by the system.
std::string WindowText(HWND wnd) {
  DWORD_PTR length = 0;
  if (!SendWithin(wnd, WM_GETTEXTLENGTH, 0, 0, &length)) return std::string();
  // One more character than the length, for the terminator WM_GETTEXT writes.
  std::string text(length + 1, '\0');
  DWORD_PTR got = 0;
  if (!SendWithin(wnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), &got))
    return std::string();
  // The text may change between the two messages; taking the smaller count keeps only characters
  // actually copied (length 10, got 10 gives 10 characters).
  text.resize(std::min<std::size_t>(got, length));
  return text;
}

// Searches only direct children of parent, in z-order, and compares class names without regard to
// case.
std::vector<HWND> Children(HWND parent, const std::string& className) {
  std::vector<HWND> found;
  for (HWND c = FindWindowExA(parent, nullptr, nullptr, nullptr); c != nullptr;
       c = FindWindowExA(parent, c, nullptr, nullptr))
    if (lstrcmpiA(ClassOf(c).c_str(), className.c_str()) == 0) found.push_back(c);
  return found;
}

bool IsDefaultButton(HWND button) {
  return (GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// The box window can be visible before its buttons exist; one default button means it is fully
// built.
bool IsReady(HWND box) {
  if (!IsWindowVisible(box)) return false;
  const std::vector<HWND> buttons = Buttons(box);
  return std::any_of(buttons.begin(), buttons.end(), IsDefaultButton);
}

// Memory inside the box's process: the rich-edit messages that carry a structure are not
// carried across processes, so the structure has to live where the control can reach it.
class RemoteBuffer {
 public:
  // When the process cannot be opened or the memory allocated, address_ stays null and the object
  // tests false.
  RemoteBuffer(HWND wnd, std::size_t size) : size_(size) {
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    process_.reset(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
    if (process_)
      address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  ~RemoteBuffer() {
    if (address_ != nullptr) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
  }
  explicit operator bool() const { return address_ != nullptr; }
  LPARAM address() const { return reinterpret_cast<LPARAM>(address_); }
  // Write and Read always move exactly size_ bytes, so the local buffer must be at least that
  // large.
  bool Write(const void* data) const {
    return WriteProcessMemory(process_.get(), address_, data, size_, nullptr) != 0;
  }
  bool Read(void* data) const {
    return ReadProcessMemory(process_.get(), address_, data, size_, nullptr) != 0;
  }

 private:
  win::UniqueHandle process_;
  void* address_ = nullptr;
  std::size_t size_;
};

// Character by character: is it bold? Runs of bold characters are joined. Line ends are never
// bold: they show nothing, and the control gives them the format of the text before them.
bool ReadBoldRuns(HWND text, const std::string& chars, std::vector<CharRun>& runs) {
  RemoteBuffer remote(text, sizeof(CHARFORMATA));
  if (!remote) return false;
  runs.clear();
  const int length = static_cast<int>(chars.size());
  for (int i = 0; i < length; ++i) {
    if (chars[static_cast<std::size_t>(i)] == '\r' || chars[static_cast<std::size_t>(i)] == '\n')
      continue;
    CHARFORMATA format{};
    // cbSize is written into the remote copy each time, because the control reads it from there.
    format.cbSize = sizeof(format);
    if (!remote.Write(&format)) return false;
    // Selects the single character [i, i+1) so that the format read is that character's alone.
    if (!SendWithin(text, EM_SETSEL, static_cast<WPARAM>(i), i + 1, nullptr)) return false;
    if (!SendWithin(text, EM_GETCHARFORMAT, SCF_SELECTION, remote.address(), nullptr)) return false;
    if (!remote.Read(&format)) return false;
    // Bold counts only when the mask says the bold state is defined for the selection and the
    // effect is set.
    const bool bold = (format.dwMask & CFM_BOLD) != 0 && (format.dwEffects & CFE_BOLD) != 0;
    if (!bold) continue;
    // Extends the last run when it ends exactly here: bold at 3, 4 and 5 gives (3, 6); a skipped
    // line end at 6 and bold at 7 start a new run (7, 8).
    if (!runs.empty() && runs.back().second == i)
      runs.back().second = i + 1;
    else
      runs.emplace_back(i, i + 1);
  }
  // Clears the selection that probing left behind.
  SendWithin(text, EM_SETSEL, 0, 0, nullptr);
  return true;
}

HWND FocusOfBoxThread(HWND box) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // Falls back to the box itself when its thread has no focus window or the query fails.
  if (GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) && info.hwndFocus != nullptr)
    return info.hwndFocus;
  return box;
}

LPARAM KeyData(UINT virtualKey, bool alt, bool up) {
  // Repeat count 1 in the low word and the scan code from bit 16, as the keyboard delivers them.
  LPARAM data = 1 | static_cast<LPARAM>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  // Bit 29 is the context flag for a key held with Alt.
  if (alt) data |= LPARAM{1} << 29;
  // Bits 30 and 31 mark the previous-state and transition flags of a key release.
  if (up) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return data;
}

bool Press(HWND box, UINT virtualKey, bool alt) {
  if (!IsWindow(box)) return false;
  const HWND target = FocusOfBoxThread(box);
  // With Alt held, the key arrives as a system key message, as when a real Alt combination is
  // typed.
  const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
  if (!PostMessageA(target, down, virtualKey, KeyData(virtualKey, alt, false))) return false;
  // The key-down alone may answer the box, which can be gone, with the target, before the key-up
  // is posted: the key-up then has nowhere to go, and that is no failure.
  PostMessageA(target, up, virtualKey, KeyData(virtualKey, alt, true));
  return true;
}

// A thread message no window handles: when the box's thread takes it from its queue, everything
// posted before it has been handled. The event to set travels in lParam.
constexpr UINT kHandledMarker = WM_APP + 0x2F1;

LRESULT CALLBACK SeeMarker(int code, WPARAM wp, LPARAM lp) {
  const auto* msg = reinterpret_cast<const MSG*>(lp);
  if (code == HC_ACTION && wp == PM_REMOVE && msg->hwnd == nullptr &&
      msg->message == kHandledMarker)
    SetEvent(reinterpret_cast<HANDLE>(msg->lParam));
  // Passes every message on, so the box's own handling is unchanged.
  return CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace

HWND WaitForBox(DWORD timeoutMs, DWORD processId) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  // A do-while scans at least once, so a zero timeout still finds a box that is already ready.
  do {
    for (HWND w = FindWindowExA(nullptr, nullptr, "KMsgBox", nullptr); w != nullptr;
         w = FindWindowExA(nullptr, w, "KMsgBox", nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      if ((processId == 0 || pid == processId) && IsReady(w)) return w;
    }
    Sleep(kPollMs);
  } while (GetTickCount64() < deadline);
  return nullptr;
}

std::vector<HWND> Buttons(HWND box) {
  std::vector<HWND> buttons = Children(box, "Button");
  // Sorted by the left edge on the screen, so index 0 is the leftmost button.
  std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) {
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return ra.left < rb.left;
  });
  return buttons;
}

HWND TextControl(HWND box) {
  // A rich-edit control is preferred over a static one; the first of each class found is used.
  for (const char* name : {"RICHEDIT", "Static"}) {
    const std::vector<HWND> found = Children(box, name);
    if (!found.empty()) return found.front();
  }
  return nullptr;
}

int DefaultButton(HWND box) {
  const std::vector<HWND> buttons = Buttons(box);
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (IsDefaultButton(buttons[i])) return static_cast<int>(i);
  return -1;
}

bool ReadBox(HWND box, BoxContents& out) {
  // Cleared first, so a false return never leaves fields from an earlier box.
  out = BoxContents{};
  out.box = box;
  if (!IsWindow(box)) return false;
  out.caption = WindowText(box);
  GetWindowRect(box, &out.frame);
  for (HWND b : Buttons(box)) out.buttons.push_back(WindowText(b));
  out.defaultButton = DefaultButton(box);
  const HWND text = TextControl(box);
  if (text != nullptr) {
    out.richEdit = lstrcmpiA(ClassOf(text).c_str(), "RICHEDIT") == 0;
    out.text = WindowText(text);
    const LONG style = GetWindowLongA(text, GWL_STYLE);
    // ES_RIGHT is a flag bit, while SS_RIGHT is one value of the static's type field and has to be
    // compared inside SS_TYPEMASK.
    out.rightAligned = out.richEdit ? (style & ES_RIGHT) != 0 : (style & SS_TYPEMASK) == SS_RIGHT;
    out.rightToLeft = (GetWindowLongA(text, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
    if (out.richEdit && !ReadBoldRuns(text, out.text, out.bold)) return false;
  }
  // A box closed while being read makes the whole read fail, even if each step returned something.
  return IsWindow(box) != FALSE;
}

bool CloseItemGreyed(HWND box) {
  const UINT state = GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND);
  // GetMenuState returns -1 when the menu has no Close item; that counts as not greyed.
  return state != static_cast<UINT>(-1) && (state & MF_GRAYED) != 0;
}

COLORREF PixelAt(HWND box, int x, int y) {
  const win::UniqueWindowDC dc(box);
  return dc ? GetPixel(dc.get(), x, y) : CLR_INVALID;
}

bool ShowsIcon(HWND box, int iconId) {
  // Draw the icon the way the box does (over its band colour) and compare the pixels.
  constexpr int kLeft = 11, kTop = 20;
  const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
  HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(iconId));
  if (icon == nullptr) return false;
  // Forces the box to paint now, so the screen holds the icon before pixels are read.
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const win::UniqueWindowDC boxDc(box);
  if (!boxDc) return false;
  const win::UniqueMemoryDC mem(CreateCompatibleDC(boxDc.get()));
  const win::UniqueGdiObject bitmap(CreateCompatibleBitmap(boxDc.get(), cx, cy));
  // The band colour must match what the box paints behind its icon, or the compared pixels differ.
  const win::UniqueGdiObject band(CreateSolidBrush(0x984E00));
  bool same = mem && bitmap && band;
  if (same) {
    const win::ScopedSelect selected(mem.get(), bitmap.get());
    const RECT all{0, 0, cx, cy};
    FillRect(mem.get(), &all, static_cast<HBRUSH>(band.get()));
    DrawIcon(mem.get(), 0, 0, icon);
    // Stops at the first differing pixel.
    for (int y = 0; y < cy && same; ++y)
      for (int x = 0; x < cx && same; ++x)
        same = GetPixel(mem.get(), x, y) == GetPixel(boxDc.get(), kLeft + x, kTop + y);
  }
  return same;
}

bool PressKey(HWND box, UINT virtualKey) {
  return Press(box, virtualKey, false);
}

bool PressAltKey(HWND box, UINT virtualKey) {
  return Press(box, virtualKey, true);
}

bool ClickButton(HWND box, int index) {
  const std::vector<HWND> buttons = Buttons(box);
  // An index out of range posts nothing and returns false.
  if (index < 0 || index >= static_cast<int>(buttons.size())) return false;
  return PostMessageA(buttons[static_cast<std::size_t>(index)], BM_CLICK, 0, 0) != 0;
}

bool PressCloseBox(HWND box) {
  return PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0) != 0;
}

bool WaitUntilGone(HWND box, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  // Returns true at once when the box is already gone.
  while (IsWindow(box)) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(kPollMs);
  }
  return true;
}

bool WaitForDefault(HWND box, int index, DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (DefaultButton(box) != index) {
    // Gives up early if the box closes before the button became the default.
    if (!IsWindow(box) || GetTickCount64() >= deadline) return false;
    Sleep(kPollMs);
  }
  return true;
}

bool WaitUntilHandled(HWND box, DWORD timeoutMs) {
  const DWORD thread = GetWindowThreadProcessId(box, nullptr);
  const win::UniqueHandle seen(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  // The hook procedure lives in this module without a module handle, so it can watch only threads
  // of this process.
  HHOOK hook = seen ? SetWindowsHookExA(WH_GETMESSAGE, &SeeMarker, nullptr, thread) : nullptr;
  if (hook == nullptr) return false;
  // Two rounds: what the first messages post in turn (Alt+F4 posts the close command) lands
  // behind the first marker, but before the second.
  bool handled = true;
  for (int round = 0; round < 2 && handled; ++round) {
    // The auto-reset event is cleared each time the wait ends, so the second round waits for its
    // own marker.
    handled = PostThreadMessageA(thread, kHandledMarker, 0, reinterpret_cast<LPARAM>(seen.get())) &&
              WaitForSingleObject(seen.get(), timeoutMs) == WAIT_OBJECT_0;
  }
  UnhookWindowsHookEx(hook);
  return handled;
}

ScriptThread::ScriptThread(std::function<void()> script) : script_(std::move(script)) {
  // When CreateThread fails, thread_ stays empty and Join returns true at once.
  thread_.reset(CreateThread(nullptr, 0, &ScriptThread::Run, this, 0, nullptr));
}

ScriptThread::~ScriptThread() {
  // Waits at most the default 20 seconds.
  Join();
}

bool ScriptThread::Join(DWORD timeoutMs) {
  if (!thread_) return true;
  if (WaitForSingleObject(thread_.get(), timeoutMs) != WAIT_OBJECT_0) return false;
  // Dropping the handle makes later calls, including the destructor's, return true at once.
  thread_.reset();
  return true;
}

DWORD WINAPI ScriptThread::Run(void* self) {
  static_cast<ScriptThread*>(self)->script_();
  return 0;
}

Driven ShowAndDrive(const std::function<int()>& show,
                    const std::function<void(HWND, const BoxContents&)>& script,
                    DWORD closeAfterMs) {
  Driven d;
  const DWORD self = GetCurrentProcessId();
  // The script captures d by reference and fills it while show() runs on this thread.
  ScriptThread driver([&] {
    const HWND box = WaitForBox(5000, self);
    d.found = box != nullptr;
    if (box == nullptr) {
      // A box that never got ready must not keep the showing thread waiting.
      for (HWND w = FindWindowExA(nullptr, nullptr, "KMsgBox", nullptr); w != nullptr;
           w = FindWindowExA(nullptr, w, "KMsgBox", nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == self) d.rescued = PostMessageA(w, WM_CLOSE, 0, 0) != 0;
      }
      return;
    }
    // The contents are read before the script acts, so they show the box as it first appeared.
    d.read = ReadBox(box, d.contents);
    script(box, d.contents);
    // A box still open closeAfterMs after the script finished is closed here and marked as
    // rescued.
    if (!WaitUntilGone(box, closeAfterMs)) {
      d.rescued = true;
      PostMessageA(box, WM_CLOSE, 0, 0);
    }
  });
  // Blocks in the box's modal loop until the script or the rescue closes it; only then is the
  // driver joined.
  d.result = show();
  driver.Join();
  return d;
}

}  // namespace boxdriver
