// KRichEditBox: the notice window: a resizable window of its own class with a read-only rich-edit
// text area and, when the notice carries a web link, a button that opens the link. It runs its own
// message loop until it is closed. Windows only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Shows content (rich text, shown as it is) in a window of width x height centred on the screen,
// owned by owner. The link is trimmed first and used only when it is a web address (NoticeLink).
// - content and a usable link: the text with a button (caption buttonCaption) below it;
// - content alone: the text over the whole window and no button;
// - a usable link alone: the link is opened at once and no window is shown;
// - neither, or a window that cannot be made (an owner that is no window, say): false.
// Otherwise true once the window has closed. A quit message that arrives while the window is open
// closes it and is posted again for the caller's main loop. The button font is faceName at
// pointSize; the text font is 15 pixels high in notice::TextFace(faceName); both in charset.
bool ShowRichTextNotice(HWND owner, const std::string& title, const std::string& buttonCaption,
                        const std::string& content, const std::string& link, int width, int height,
                        const std::string& faceName, int pointSize, int charset);

// What opens a link; by default the shell's default verb. Tests record the link instead of
// starting a browser. An empty function restores the default.
using LinkOpener = std::function<void(const std::string& link)>;
void SetLinkOpener(LinkOpener opener);
