// KMsgBox: the modal message box window: its rich-edit text, band and icon, buttons and the
// box's own message loop with its keyboard filter.
#include "ui/KMsgBox.h"

#include <windows.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "ui/KMsgBoxAutoPlay.h"
#include "ui/KMsgBoxFont.h"
#include "ui/KMsgBoxKeys.h"
#include "ui/KMsgBoxLayout.h"
#include "ui/KMsgBoxOptions.h"
#include "ui/MsgMarkup.h"
#include "ui/win/BoxWindowClass.h"
#include "ui/win/RichEditLibrary.h"
#include "util/KDebug.h"
#include "util/MessagePump.h"
#include "util/win/WinHandles.h"

namespace {

constexpr const char* kClassName = "KMsgBox";
constexpr DWORD kTextStyle = 0x50001804;    // child, visible, multi-line, read-only, want-return
constexpr COLORREF kBandColour = 0x984E00;  // RGB(0, 78, 152)

// One open box. The box window carries a pointer to it, so a box opened by a handler while
// another one waits does not trample the first one's state.
struct OpenBox {
  // Set from BoxFlags; kNoClose is cleared again once the Close item is greyed, before the icon
  // and buttons are chosen from these flags.
  unsigned flags = 0;
  // The window active when the box opened; it stays disabled while the box is up and is enabled
  // again in OnClose or when creating the box fails.
  HWND owner = nullptr;
  HWND box = nullptr;
  HWND text = nullptr;
  bool richText = false;
  // Up to two button windows, indexed like slotCaptions; a null second slot makes SlotCount report
  // one.
  HWND slots[2] = {nullptr, nullptr};
  std::vector<std::string> slotCaptions;
  // Stays kResultClosed unless a button answers, so the close box and Alt+F4 return this value.
  int result = msgbox::kResultClosed;
  // A system icon id, 0 for none; set before the message loop starts, so PaintBox finds it when
  // the loop dispatches paints.
  int icon = 0;
  // The size the rich-edit control last asked for through EN_REQUESTRESIZE; FitBoldText zeroes it
  // before each probe.
  msgbox::Extent requested;
  // Set on WM_DESTROY; RunBoxLoop stops when it sees it.
  bool done = false;
  // Owns the font handed to the text control and the buttons; released only after the box window
  // is gone.
  win::UniqueGdiObject font;
};

OpenBox* BoxOf(HWND wnd) {
  // Null until WM_NCCREATE stores the pointer, so every handler checks it.
  return reinterpret_cast<OpenBox*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
}

HFONT MakeBoxFont() {
  const MessageBoxFontSettings& s = MessageBoxFont();
  const win::UniqueScreenDC screen(GetDC(nullptr));
  // A point size becomes a pixel height at the screen's vertical resolution, 96 when no screen DC
  // is had: 9 points at 96 dpi give MulDiv(9, 96, 72) = 12, passed as -12 to match the character
  // height rather than the cell.
  const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  return CreateFontA(-MulDiv(s.pointSize, dpi, 72), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE,
                     static_cast<BYTE>(s.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, s.faceName.c_str());
}

// ---- Painting -------------------------------------------------------------------------------

void FillColour(HDC dc, RECT area, COLORREF colour) {
  const win::UniqueGdiObject brush(CreateSolidBrush(colour));
  // When the brush cannot be made the area is left as it was.
  if (brush) FillRect(dc, &area, static_cast<HBRUSH>(brush.get()));
}

void PaintBox(HWND wnd, const OpenBox* b) {
  const win::PaintScope paint(wnd);
  RECT client{};
  GetClientRect(wnd, &client);
  // Drawn bottom up from the client height: with ch 200, a dark line at row 163, a white line at
  // 164, the button-face strip from 165 to the bottom, and the band from the top down to the dark
  // line.
  const int cw = client.right, ch = client.bottom;
  FillRect(paint.dc(), &client, GetSysColorBrush(COLOR_WINDOW));
  FillColour(paint.dc(), {0, ch - 37, cw, ch - 36}, GetSysColor(COLOR_3DDKSHADOW));
  FillColour(paint.dc(), {0, ch - 36, cw, ch - 35}, RGB(255, 255, 255));
  const RECT strip{0, ch - 35, cw, ch};
  FillRect(paint.dc(), &strip, GetSysColorBrush(COLOR_BTNFACE));
  FillColour(paint.dc(), {0, 0, msgbox::kBandWidth, ch - 37}, kBandColour);
  if (b != nullptr && b->icon != 0) {
    // A null instance loads a shared system icon by id, so it is drawn and not destroyed.
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(b->icon));
    if (icon != nullptr) DrawIcon(paint.dc(), msgbox::kIconLeft, msgbox::kIconTop, icon);
  }
}

// ---- Buttons and keys -----------------------------------------------------------------------

int SlotCount(const OpenBox& b) {
  return b.slots[1] != nullptr ? 2 : 1;
}

int FocusedSlot(const OpenBox& b) {
  // -1 when focus sits on neither button, for instance on the text control.
  const HWND focus = GetFocus();
  for (int slot = 0; slot < 2; ++slot)
    if (b.slots[slot] != nullptr && b.slots[slot] == focus) return slot;
  return -1;
}

void SetDefaultButton(OpenBox& b, int index) {
  // DefaultSlot turns the index into a slot for the number of buttons there are; a slot without a
  // button leaves the current default as it is.
  const HWND chosen = b.slots[msgbox::DefaultSlot(index, SlotCount(b))];
  if (chosen == nullptr) return;
  SetFocus(chosen);  // activates the box as well when it is not active
  for (HWND slot : b.slots)
    if (slot != nullptr) SendMessageA(slot, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  SendMessageA(chosen, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void Answer(OpenBox& b, HWND button) {
  // The result code was stored in the button's user data by CreateButtons.
  b.result = static_cast<int>(GetWindowLongPtrA(button, GWLP_USERDATA));
  // Posting WM_CLOSE, rather than destroying here, lets OnClose give the owner back before
  // DefWindowProc destroys the box.
  PostMessageA(b.box, WM_CLOSE, 0, 0);
}

// Every message of the thread passes here first; true when a key chose a button (the message
// is then consumed). Navigation keys move the default and still go on to dispatch.
bool FilterKey(OpenBox& b, const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  const auto kind =
      msg.message == WM_SYSKEYDOWN ? msgbox::KeyMessage::kWithAlt : msgbox::KeyMessage::kPlain;
  const msgbox::KeyDecision d =
      msgbox::DecideKey(kind, static_cast<unsigned>(msg.wParam), b.slotCaptions, FocusedSlot(b));
  if (d.action == msgbox::KeyAction::kMoveDefault) SetDefaultButton(b, d.slot);
  // A choice of a slot whose button was never created is passed on like any other key.
  if (d.action != msgbox::KeyAction::kChoose || b.slots[d.slot] == nullptr) return false;
  Answer(b, b.slots[d.slot]);
  return true;
}

bool CloseItemGreyed(HWND box) {
  const UINT state = GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND);
  // GetMenuState gives -1 when the menu has no Close item; that counts as not greyed.
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

// ---- The box window -------------------------------------------------------------------------

LRESULT OnClose(HWND wnd, OpenBox* b) {
  if (b != nullptr && b->owner != nullptr) {
    // The owner comes back before the box goes, so activation returns to it.
    EnableWindow(b->owner, TRUE);
    SetActiveWindow(b->owner);
    SetFocus(b->owner);
  }
  // DefWindowProc destroys the box on WM_CLOSE, and the WM_DESTROY that follows ends the box loop.
  return DefWindowProcA(wnd, WM_CLOSE, 0, 0);
}

LRESULT OnNotify(OpenBox* b, LPARAM lp) {
  const auto* header = reinterpret_cast<const NMHDR*>(lp);
  // Only resize requests arrive, as CreateTextControl asks for no other events; REQRESIZE starts
  // with the NMHDR header, so the same pointer serves both.
  if (b != nullptr && header != nullptr && header->code == EN_REQUESTRESIZE) {
    const RECT& r = reinterpret_cast<const REQRESIZE*>(lp)->rc;
    b->requested = {r.right - r.left, r.bottom - r.top};
  }
  return 0;
}

LRESULT CALLBACK BoxProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lp);
    // lpCreateParams is the OpenBox passed to CreateWindowExA, a local of ShowMessageBox that
    // outlives the window because that function waits in the box loop until the window is
    // destroyed.
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  OpenBox* b = BoxOf(wnd);
  // Answering the registered AutoPlay message with 1 cancels AutoPlay while the box is up; a
  // registration result of 0 is excluded so message 0 never matches.
  if (AutoPlayCancelMessage() != 0 && msg == AutoPlayCancelMessage()) return 1;
  switch (msg) {
    case WM_COMMAND:
      // Control notifications carry the sending control's window in lp; menu and accelerator
      // commands carry 0 and are ignored.
      if (b != nullptr && lp != 0) {
        const HWND from = reinterpret_cast<HWND>(lp);
        if (from == b->slots[0] || from == b->slots[1]) Answer(*b, from);
      }
      return 0;
    case WM_NOTIFY:
      return OnNotify(b, lp);
    case WM_SYSCOMMAND:
      // Alt+F4 and the close box must not get round a greyed Close item.
      if ((wp & 0xFFF0) == SC_CLOSE && CloseItemGreyed(wnd)) return 0;
      break;
    case WM_CLOSE:
      return OnClose(wnd, b);
    case WM_DESTROY:
      // Only marks the box finished; the OpenBox belongs to ShowMessageBox and is not freed here.
      if (b != nullptr) b->done = true;
      return 1;
    case WM_PAINT:
      PaintBox(wnd, b);
      return 0;
    case WM_CTLCOLORSTATIC:
      // Only the plain-text stand-in for the rich-edit control is a static control.
      SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    default:
      break;
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}

// ---- The text control -----------------------------------------------------------------------

HWND CreateTextControl(OpenBox& b, HINSTANCE instance) {
  const bool right = (b.flags & msgbox::kRightAlign) != 0;
  const DWORD exStyle = (b.flags & msgbox::kRtlReading) != 0 ? WS_EX_RTLREADING : 0;
  HWND text = CreateWindowExA(exStyle, kRichEditClass, "", kTextStyle | (right ? ES_RIGHT : 0),
                              msgbox::kTextLeft, msgbox::kTextTop, msgbox::kTextInitialWidth,
                              msgbox::kTextInitialHeight, b.box, nullptr, instance, nullptr);
  // richText decides later whether rich-edit messages are sent and bold runs applied.
  b.richText = text != nullptr;
  if (text == nullptr) {
    // Without the rich-edit library the user still reads the message, only without bold runs.
    TraceLine("KMsgBox: no rich-edit control (" + std::to_string(GetLastError()) +
              "), plain text instead");
    text = CreateWindowExA(exStyle, "STATIC", "",
                           WS_CHILD | WS_VISIBLE | SS_NOPREFIX | (right ? SS_RIGHT : SS_LEFT),
                           msgbox::kTextLeft, msgbox::kTextTop, msgbox::kTextInitialWidth,
                           msgbox::kTextInitialHeight, b.box, nullptr, instance, nullptr);
  }
  // With neither control, ShowMessageBox skips filling the text and PlaceBox sizes the box for the
  // initial text extent.
  if (text == nullptr) return nullptr;
  if (b.richText) {
    // FitBoldText relies on these resize notifications to learn how many lines the text needs.
    SendMessageA(text, EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE);
    SendMessageA(text, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_WINDOW)));
  }
  // FALSE skips the repaint, since the text is set only afterwards.
  SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(b.font.get()), FALSE);
  return text;
}

void Select(HWND text, LONG start, LONG end) {
  CHARRANGE range{start, end};
  SendMessageA(text, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void ApplyBold(HWND text, const std::vector<BoldRange>& ranges) {
  for (const BoldRange& r : ranges) {
    Select(text, r.start, r.end);
    CHARFORMATA format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    // The mask names four effects but only bold is set, so each range becomes bold with italic,
    // underline and strikeout cleared.
    format.dwEffects = CFE_BOLD;
    SendMessageA(text, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  }
  // Collapsing the selection at the start leaves no text highlighted after the runs are formatted.
  Select(text, 0, 0);
}

msgbox::Extent MeasureBoxText(const OpenBox& b, const std::string& text) {
  const win::UniqueWindowDC dc(b.text);
  // Without a DC the text is given the control's initial size.
  if (!dc) return {msgbox::kTextInitialWidth, msgbox::kTextInitialHeight};
  // The box font is selected into the control's DC so the measurement uses the face shown;
  // declared after the DC, it is restored before the DC is released.
  const win::ScopedSelect font(dc.get(), b.font.get());
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc.get(), &metrics);
  const int line =
      msgbox::LineHeight(metrics.tmHeight, metrics.tmExternalLeading, MessageBoxFont().faceName);
  return msgbox::MeasureText(text, line, [&dc](const std::string& piece) {
    SIZE size{};
    // Each piece is measured in pixels of the selected font; only its width is used.
    GetTextExtentPoint32A(dc.get(), piece.data(), static_cast<int>(piece.size()), &size);
    return static_cast<int>(size.cx);
  });
}

void SizeText(const OpenBox& b, int width, int height) {
  // Changes only the size, keeping position and z-order.
  SetWindowPos(b.text, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Bold text is wider than the measurement: widen the control until it asks for no more lines.
void FitBoldText(OpenBox& b, const msgbox::Extent& measured) {
  const msgbox::WidthChoice choice = msgbox::SearchTextWidth(measured, [&b, &measured](int w) {
    // Cleared before each probe so a width at which the control sends no request reads as an empty
    // extent.
    b.requested = {};
    SizeText(b, w, measured.height);
    // The control sends EN_REQUESTRESIZE to BoxProc at once, and OnNotify writes b.requested
    // before this returns.
    SendMessageA(b.text, EM_REQUESTRESIZE, 0, 0);
    return b.requested;
  });
  // When the search reports no fit, the control gets the width it settled on at the measured
  // height.
  if (!choice.fits) SizeText(b, choice.width, measured.height);
}

void FillText(OpenBox& b, const std::string& message) {
  // The text shown is the one with escapes expanded and bold tags taken out, so the plain-text
  // control shows the same words without the bold runs.
  const RenderedMarkup markup = RenderMarkup(message);
  SetWindowTextA(b.text, markup.text.c_str());
  if (b.richText) ApplyBold(b.text, markup.bold);
  const msgbox::Extent measured = MeasureBoxText(b, markup.text);
  // Ten pixels are added to the measured width: a measurement of 300 by 45 gives a control of 310
  // by 45.
  SizeText(b, measured.width + 10, measured.height);
  if (b.richText && !markup.bold.empty()) FitBoldText(b, measured);
}

// ---- Geometry and buttons -------------------------------------------------------------------

msgbox::Extent ClientSize(HWND wnd) {
  RECT r{};
  GetClientRect(wnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

void PlaceBox(OpenBox& b) {
  msgbox::Extent text{msgbox::kTextInitialWidth, msgbox::kTextInitialHeight};
  RECT tr{};
  // The control's size as FillText left it; with no control, the initial extent stands.
  if (b.text != nullptr && GetWindowRect(b.text, &tr))
    text = {tr.right - tr.left, tr.bottom - tr.top};
  // BoxSize adds the frame and caption metrics to the text extent to get the outer size.
  const msgbox::Extent size = msgbox::BoxSize(
      text,
      {GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME), GetSystemMetrics(SM_CYCAPTION)});
  RECT work{};
  // The work area leaves out the taskbar; if the call fails the rectangle stays at zero.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const msgbox::Rect r = msgbox::CenteredBox(
      {work.left, work.top, work.right - work.left, work.bottom - work.top}, size);
  MoveWindow(b.box, r.left, r.top, r.width, r.height, TRUE);
  ShowWindow(b.box, SW_SHOW);
  if (b.text == nullptr) return;
  // The text is placed after the box has moved, because its place is worked out from the box's
  // final client size.
  const msgbox::Rect t = msgbox::TextPlacement(ClientSize(b.box), text);
  MoveWindow(b.text, t.left, t.top, t.width, t.height, TRUE);
  ShowWindow(b.text, SW_SHOW);
}

void CreateButtons(OpenBox& b, const std::string& captions, HINSTANCE instance) {
  const std::vector<msgbox::ButtonSlot> slotDefs = msgbox::ButtonsForFlags(b.flags);
  const int count = static_cast<int>(slotDefs.size());
  const msgbox::Extent client = ClientSize(b.box);
  // One caption per slot, empty where a button could not be made; these feed the key decisions in
  // FilterKey.
  b.slotCaptions.assign(slotDefs.size(), std::string());
  // The rightmost button first.
  for (int slot = count - 1; slot >= 0; --slot) {
    const msgbox::ButtonSlot& slotDef = slotDefs[static_cast<std::size_t>(slot)];
    const std::string caption = msgbox::ButtonCaption(captions, slotDef.field);
    const msgbox::Rect r = msgbox::ButtonRect(slot, count, client);
    HWND button =
        CreateWindowExA(0, "Button", caption.c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r.left,
                        r.top, r.width, r.height, b.box, nullptr, instance, nullptr);
    // A button that cannot be made leaves its slot null and its caption empty.
    if (button == nullptr) continue;
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(b.font.get()), FALSE);
    SetWindowLongPtrA(button, GWLP_USERDATA, slotDef.code);
    b.slots[slot] = button;
    b.slotCaptions[static_cast<std::size_t>(slot)] = caption;
  }
  // Index 0 goes through DefaultSlot like any key-chosen index and also takes the focus.
  SetDefaultButton(b, 0);
}

// Runs until the box window is gone; a quit request met on the way is handed back to the caller
// so that the main loop still sees it.
bool RunBoxLoop(OpenBox& b, int& quitCode) {
  bool quit = false;
  MSG msg{};
  while (!b.done) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    // On a failed GetMessage the box is destroyed and the loop left; the result stays as it was.
    if (got == -1) {
      TraceLine("KMsgBox: GetMessage failed (" + std::to_string(GetLastError()) + ")");
      DestroyWindow(b.box);
      break;
    }
    // A quit request does not end the box: its code is kept and the loop goes on until the box
    // window is destroyed.
    if (got == 0) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      continue;
    }
    // A key that chose a button skips translation, so no character message follows it.
    if (FilterKey(b, msg)) continue;
    TranslateMessage(&msg);
    // The loop fetches messages for every window of the thread, so other windows keep painting;
    // the disabled owner takes no input.
    DispatchMessageA(&msg);
  }
  return quit;
}

}  // namespace

int ShowMessageBox(int mode, const std::string& text, const std::string& caption,
                   const std::string& buttonCaptions, int charset, unsigned flags) {
  // Mode 0 puts the caption above the text as a heading; other modes show the text as given.
  const std::string message = mode == 0 ? HeadingMarkup(caption, text) : text;
  OpenBox b;
  b.flags = msgbox::BoxFlags(mode, charset, flags);
  LoadRichEditOnce();
  // The window active on this thread becomes the owner and is disabled for as long as the box is
  // open.
  b.owner = GetActiveWindow();
  if (b.owner != nullptr) EnableWindow(b.owner, FALSE);
  b.font.reset(MakeBoxFont());
  // This box's own reference to the library, given back when it has closed.
  const win::UniqueModule boxReference(LoadLibraryA(kRichEditLibrary));
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterBoxWindowClass(instance, BoxProc, kClassName);
  // Created off screen at 10 by 10 and moved and sized by PlaceBox; &b reaches BoxProc through
  // WM_NCCREATE.
  b.box = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kClassName, caption.c_str(),
                          WS_VISIBLE | WS_CAPTION | WS_SYSMENU, -100, -100, 10, 10, b.owner,
                          nullptr, instance, &b);
  // On failure the owner is enabled again and the class dropped; the font is freed by its owner's
  // destructor.
  if (b.box == nullptr) {
    TraceLine("KMsgBox: the box window was not created (" + std::to_string(GetLastError()) + ")");
    if (b.owner != nullptr) EnableWindow(b.owner, TRUE);
    UnregisterClassA(kClassName, instance);
    return msgbox::kResultClosed;
  }
  if ((b.flags & msgbox::kNoClose) != 0) {
    EnableMenuItem(GetSystemMenu(b.box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    b.flags &= ~msgbox::kNoClose;
  }
  b.text = CreateTextControl(b, instance);
  if (b.text != nullptr) FillText(b, message);
  PlaceBox(b);
  b.icon = msgbox::StandardIconForFlags(b.flags);
  // The buttons are laid out in the client area of the box as PlaceBox sized it.
  CreateButtons(b, buttonCaptions, instance);
  int quitCode = 0;
  const bool quit = RunBoxLoop(b, quitCode);
  // The class can only go once its window has gone (a box still open under this one keeps it).
  UnregisterClassA(kClassName, instance);
  // Freed only once the text control and buttons that use it are gone.
  b.font.reset();
  YieldWait(0, 100);
  // The quit request met in the box loop is posted again so the caller's loop still ends.
  if (quit) PostQuitMessage(quitCode);
  return b.result;
}

void ShowErrorBox(int mode, const std::string& text, const std::string& caption,
                  const std::string& buttonCaptions, int charset) {
  // The answer is dropped; the box only informs.
  ShowMessageBox(mode, text, msgbox::WrapperCaption(caption, msgbox::kCaptionError),
                 msgbox::WrapperButtons(buttonCaptions), charset, msgbox::kErrorBoxFlags);
}

void ShowAttentionBox(int mode, const std::string& text, const std::string& caption,
                      const std::string& buttonCaptions, int charset) {
  ShowMessageBox(mode, text, msgbox::WrapperCaption(caption, msgbox::kCaptionAttention),
                 msgbox::WrapperButtons(buttonCaptions), charset, msgbox::kAttentionBoxFlags);
}

bool AskYesNo(int mode, const std::string& text, const std::string& caption,
              const std::string& buttonCaptions, int charset) {
  // True only for Yes; closing the box gives kResultClosed and so false.
  return ShowMessageBox(mode, text, msgbox::WrapperCaption(caption, msgbox::kCaptionConfirm),
                        msgbox::WrapperButtons(buttonCaptions), charset,
                        msgbox::kYesNoBoxFlags) == msgbox::kResultYes;
}

bool AskOkCancel(int mode, const std::string& text, const std::string& caption,
                 const std::string& buttonCaptions, int charset) {
  // True only for OK; Cancel and closing the box both give false.
  return ShowMessageBox(mode, text, msgbox::WrapperCaption(caption, msgbox::kCaptionConfirm),
                        msgbox::WrapperButtons(buttonCaptions), charset,
                        msgbox::kOkCancelBoxFlags) == msgbox::kResultOk;
}
