// NoticeLayout: the arithmetic of the notice window: where its text area and its button go for a
// client area, with or without the button band, the window's place on the screen, its styles and
// the text font's face.
#pragma once

#include <cstdint>
#include <string>

#include "ui/KMsgBoxLayout.h"

namespace notice {

constexpr std::uint32_t kWindowStyle = 0x10CC0000;  // visible, caption, window menu, sizing border
constexpr std::uint32_t kTextStyle = 0x50201804;    // child, visible, vertical scroll bar,
                                                    // want-return, read-only, multi-line
constexpr int kBandHeight = 43;  // the strip at the bottom with the button, its line included
constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 25;
constexpr int kButtonFromBottom = 33;
constexpr int kTextLeft = 3;
constexpr int kTextFontHeight = 15;  // a cell height in pixels
constexpr const char* kTextFace = "Verdana";

using Rect = msgbox::Rect;

struct Layout {
  Rect text;
  bool band = false;  // a link exists: the band, its line and the button are there
  Rect button;        // only with the band
  int bandTop = 0;    // y of the band's line; the client height without the band
};

// The children in a client area of width x height. A client area too small for the band keeps
// the text area at zero height rather than a negative one.
Layout LayOut(int clientWidth, int clientHeight, bool withLink);

// The face of the text font: the caller's face, except that none and "Tahoma" (exactly, letter
// case counts) give kTextFace.
std::string TextFace(const std::string& callerFace);

}  // namespace notice
