// NoticeLayout: the notice window's child placement and text face.
#include "ui/NoticeLayout.h"

#include <algorithm>

namespace notice {

// With a link, a 400 by 300 client gives bandTop 257, text {3, 0, 397, 257} and the button at
// (120, 267); without one, bandTop is the full height and the text fills it.
Layout LayOut(int clientWidth, int clientHeight, bool withLink) {
  Layout l;
  l.band = withLink;
  l.bandTop = withLink ? clientHeight - kBandHeight : clientHeight;
  l.text = {kTextLeft, 0, std::max(0, clientWidth - kTextLeft), std::max(0, l.bandTop)};
  if (withLink)
    l.button = {(clientWidth - kButtonWidth) / 2, clientHeight - kButtonFromBottom, kButtonWidth,
                kButtonHeight};
  return l;
}

std::string TextFace(const std::string& callerFace) {
  return callerFace.empty() || callerFace == "Tahoma" ? kTextFace : callerFace;
}

}  // namespace notice
