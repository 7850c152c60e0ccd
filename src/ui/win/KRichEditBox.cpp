// KRichEditBox: the notice window, its text area and link button, and its own message loop.
#include "ui/win/KRichEditBox.h"

#include <windows.h>
#include <richedit.h>

#include <string>
#include <utility>

#include "ui/NoticeLayout.h"
#include "ui/NoticeLink.h"
#include "ui/win/BoxWindowClass.h"
#include "ui/win/RichEditLibrary.h"
#include "util/KDebug.h"
#include "util/SysInfoRules.h"
#include "util/Text.h"
#include "util/win/Screen.h"
#include "util/win/ShellOpen.h"
#include "util/win/WinHandles.h"

namespace {

// Registered at each showing and unregistered once its loop has ended.
constexpr const char* kClassName = "KRichEditBox";
constexpr LONG_PTR kButtonValue = 1;

// A function-local static, so SetLinkOpener and OpenLink share one object.
LinkOpener& Opener() {
  static LinkOpener opener;
  return opener;
}

// The shell's answer is not looked at: a link it cannot open is simply not opened.
void OpenLink(const std::string& link) {
  // An empty std::function tests false, so an empty opener brings back the shell's default verb.
  if (Opener()) {
    Opener()(link);
    return;
  }
  ShellOpen(link, "", SW_SHOWNORMAL);
}

// One open notice. Its window carries a pointer to it, so a notice opened from a handler while
// another one is open keeps its own state.
struct OpenNotice {
  // The window and its two children, null until created; a child that could not be made stays
  // null.
  std::string link;  // empty: no button and no band
  HWND window = nullptr;
  HWND text = nullptr;
  HWND button = nullptr;
  // Set by the first button click and never cleared.
  bool pressed = false;
  // Set by WM_DESTROY; RunNoticeLoop stops on it.
  bool done = false;
  // The fonts are owned here; the window is destroyed before ShowNoticeWindow returns, so they
  // outlive the controls that use them.
  win::UniqueGdiObject buttonFont;
  win::UniqueGdiObject textFont;
};

// Null for messages that arrive before WM_NCCREATE stores the pointer, which is why each handler
// checks it.
OpenNotice* NoticeOf(HWND wnd) {
  return reinterpret_cast<OpenNotice*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
}

HGDIOBJ MakeFont(int height, int charset, const std::string& face) {
  // A negative height asks GDI for that character height in pixels; FF_SWISS picks a sans-serif
  // fallback when the face is missing.
  return CreateFontA(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, static_cast<BYTE>(charset),
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, face.c_str());
}

notice::Layout LayoutOf(HWND wnd, const OpenNotice& n) {
  RECT client{};
  GetClientRect(wnd, &client);
  // The layout follows the current client size, and a band for the button is asked for only when
  // there is a link.
  return notice::LayOut(client.right, client.bottom, !n.link.empty());
}

void PlaceChild(HWND child, const notice::Rect& r) {
  // WM_SIZE comes during CreateWindowExA, before any child exists; the null check lets that first
  // call pass.
  if (child == nullptr) return;
  MoveWindow(child, r.left, r.top, r.width, r.height, TRUE);
  ShowWindow(child, SW_SHOW);
}

void PlaceChildren(HWND wnd, const OpenNotice& n) {
  const notice::Layout l = LayoutOf(wnd, n);
  PlaceChild(n.text, l.text);
  if (l.band) PlaceChild(n.button, l.button);
}

void Paint(HWND wnd, const OpenNotice* n) {
  const win::PaintScope paint(wnd);
  if (paint.dc() == nullptr) return;
  RECT client{};
  GetClientRect(wnd, &client);
  FillRect(paint.dc(), &client, GetSysColorBrush(COLOR_WINDOW));
  // With no link, the window is left all in the window colour. With a link and bandTop 200, row
  // 200 is the dark line and rows 201 to the bottom are button face.
  if (n == nullptr || n->link.empty()) return;
  const int top = LayoutOf(wnd, *n).bandTop;
  const RECT line{0, top, client.right, top + 1};
  FillRect(paint.dc(), &line, GetSysColorBrush(COLOR_3DDKSHADOW));
  const RECT strip{0, top + 1, client.right, client.bottom};
  FillRect(paint.dc(), &strip, GetSysColorBrush(COLOR_BTNFACE));
}

// A second click that arrives before the close request has been handled opens nothing more.
void Press(OpenNotice& n) {
  if (n.pressed) return;
  n.pressed = true;
  OpenLink(n.link);
  // Posted, not sent, so the close is handled through the message loop after this WM_COMMAND
  // returns; DefWindowProcA then destroys the window, and WM_DESTROY sets done.
  PostMessageA(n.window, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK NoticeProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lp);
    // lpCreateParams is the OpenNotice passed to CreateWindowExA.
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  OpenNotice* n = NoticeOf(wnd);
  switch (msg) {
    case WM_COMMAND:
      // For a control notification lp is the control's handle; lp 0 comes from a menu or
      // accelerator and is ignored.
      if (n != nullptr && lp != 0 && reinterpret_cast<HWND>(lp) == n->button &&
          HIWORD(wp) == BN_CLICKED)
        Press(*n);
      return 0;
    case WM_DESTROY:
      if (n != nullptr) n->done = true;
      return 1;
    case WM_SIZE:
      if (n != nullptr) PlaceChildren(wnd, *n);
      return 0;
    case WM_PAINT:
      Paint(wnd, n);
      return 0;
    default:
      break;
  }
  // WM_CLOSE from the close box destroys the window without opening the link.
  return DefWindowProcA(wnd, msg, wp, lp);
}

// Placed at the window's size at creation; later WM_SIZE messages move it. If creation fails, the
// failure is traced and the notice opens without text.
void CreateTextArea(OpenNotice& n, const std::string& content, HINSTANCE instance) {
  const notice::Layout l = LayoutOf(n.window, n);
  n.text = CreateWindowExA(0, kRichEditClass, "", notice::kTextStyle, l.text.left, l.text.top,
                           l.text.width, l.text.height, n.window, nullptr, instance, nullptr);
  if (n.text == nullptr) {
    TraceLine("KRichEditBox: no text area (" + std::to_string(GetLastError()) + ")");
    return;
  }
  // The font is set before the text; FALSE skips a redraw.
  SendMessageA(n.text, WM_SETFONT, reinterpret_cast<WPARAM>(n.textFont.get()), FALSE);
  SendMessageA(n.text, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
  SetWindowTextA(n.text, content.c_str());
}

void CreateButton(OpenNotice& n, const std::string& caption, HINSTANCE instance) {
  const notice::Layout l = LayoutOf(n.window, n);
  n.button = CreateWindowExA(0, "Button", caption.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                             l.button.left, l.button.top, l.button.width, l.button.height, n.window,
                             nullptr, instance, nullptr);
  if (n.button == nullptr) {
    TraceLine("KRichEditBox: no button (" + std::to_string(GetLastError()) + ")");
    return;
  }
  SendMessageA(n.button, WM_SETFONT, reinterpret_cast<WPARAM>(n.buttonFont.get()), FALSE);
  SetWindowLongPtrA(n.button, GWLP_USERDATA, kButtonValue);
  // The default-button style takes effect only once the button exists, so it follows creation and
  // focus.
  SetFocus(n.button);  // activates the notice as well
  SendMessageA(n.button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Runs until the window is gone. A quit message closes the notice and is handed back, so that the
// caller's main loop still ends; true when that happened.
bool RunNoticeLoop(OpenNotice& n, int& quitCode) {
  // GetMessageA with a null window takes messages for every window of the thread, so the owner
  // keeps painting. A notice opened from a handler runs its own loop inside this one.
  MSG msg{};
  while (!n.done) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    // GetMessageA returns 0 for WM_QUIT; its wParam is the exit code, kept for ShowNoticeWindow to
    // post again.
    if (got == 0) {
      quitCode = static_cast<int>(msg.wParam);
      DestroyWindow(n.window);
      return true;
    }
    // -1 is an error from GetMessageA; the notice is closed, and no quit is passed on.
    if (got == -1) {
      TraceLine("KRichEditBox: GetMessage failed (" + std::to_string(GetLastError()) + ")");
      DestroyWindow(n.window);
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return false;
}

bool ShowNoticeWindow(OpenNotice& n, HWND owner, const std::string& title,
                      const std::string& buttonCaption, const std::string& content, int width,
                      int height) {
  LoadRichEditOnce();
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterBoxWindowClass(instance, NoticeProc, kClassName);
  // Centred on the primary screen's size, not on the owner.
  const ScreenPoint at = CenterInArea(
      {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, width, height);
  n.window = CreateWindowExA(WS_EX_DLGMODALFRAME, kClassName, title.c_str(), notice::kWindowStyle,
                             at.left, at.top, width, height, owner, nullptr, instance, &n);
  if (n.window == nullptr) {
    TraceLine("KRichEditBox: the notice window was not created (" + std::to_string(GetLastError()) +
              ")");
    UnregisterClassA(kClassName, instance);
    return false;
  }
  CreateTextArea(n, content, instance);
  // No button without a usable link, and then the layout reserves no band.
  if (!n.link.empty()) CreateButton(n, buttonCaption, instance);
  int quitCode = 0;
  const bool quit = RunNoticeLoop(n, quitCode);
  // The class can only go once its window has gone (a notice still open under this one keeps it).
  UnregisterClassA(kClassName, instance);
  // Posting the quit again lets the caller's own loop end with the same code.
  if (quit) PostQuitMessage(quitCode);
  // True even when the text area or the button could not be created.
  return true;
}

}  // namespace

void SetLinkOpener(LinkOpener opener) {
  Opener() = std::move(opener);
}

bool ShowRichTextNotice(HWND owner, const std::string& title, const std::string& buttonCaption,
                        const std::string& content, const std::string& link, int width, int height,
                        const std::string& faceName, int pointSize, int charset) {
  // Lives on this stack frame for the notice's whole life; the window's user data points at it.
  OpenNotice n;
  n.link = notice::UsableLink(link);
  // A trace only when a non-blank link was rejected; a blank one is left out quietly.
  if (n.link.empty() && !Trim(link).empty())
    TraceLine("KRichEditBox: not a web link, left out: " + Trim(link));
  if (content.empty()) {
    // Empty content with a usable link opens the link and shows no window.
    if (n.link.empty()) return false;
    OpenLink(n.link);
    return true;
  }
  // The button font follows pointSize; the text font has a fixed height in the face TextFace
  // chooses.
  n.buttonFont.reset(MakeFont(-PointsToPixels(pointSize), charset, faceName));
  n.textFont.reset(MakeFont(notice::kTextFontHeight, charset, notice::TextFace(faceName)));
  return ShowNoticeWindow(n, owner, title, buttonCaption, content, width, height);
}
