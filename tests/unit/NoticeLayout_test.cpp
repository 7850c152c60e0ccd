// Tests for the notice window's child placement and its text face.
#include "ui/NoticeLayout.h"

#include <gtest/gtest.h>

#include "CaseTable.h"

namespace {

using notice::LayOut;
using notice::Rect;

// Rectangles read left, top, width, height, and the text keeps a left margin of 3. With the band,
// the text ends 43 above the bottom, where the band starts, and the 160 by 25 button sits centred
// 33 above the bottom; 352 wide gives (352 - 160) / 2 = 96. Only the text width and height stop at
// 0, so the button and bandTop may go negative.
TEST(NoticeLayout, TextAndButtonWithAndWithoutTheBand) {
  struct Case {
    const char* name;
    int cw, ch;
    bool link;
    Rect text, button;
    int bandTop;
  } cases[] = {
      {"no link: text fills the client area", 352, 326, false, {3, 0, 349, 326}, {}, 326},
      {"link: 43 band, button 33 up", 352, 326, true, {3, 0, 349, 283}, {96, 293, 160, 25}, 283},
      {"enlarged: button centred", 801, 600, true, {3, 0, 798, 557}, {320, 567, 160, 25}, 557},
      {"narrower than the button", 100, 200, true, {3, 0, 97, 157}, {-30, 167, 160, 25}, 157},
      {"lower than the band: height 0", 50, 20, true, {3, 0, 47, 0}, {-55, -13, 160, 25}, -23},
      {"no client area at all", 0, 0, false, {3, 0, 0, 0}, {}, 0},
  };
  for (const auto& c : cases) {
    const notice::Layout l = LayOut(c.cw, c.ch, c.link);
    EXPECT_EQ(l.band, c.link) << c.name;
    EXPECT_EQ(l.text, c.text) << c.name;
    EXPECT_EQ(l.button, c.button) << c.name;
    EXPECT_EQ(l.bandTop, c.bandTop) << c.name;
  }
}

// An empty face or exactly "Tahoma" becomes "Verdana". The match is exact, so another letter case
// or a trailing blank keeps the face as given.
TEST(NoticeLayout, TextFace) {
  Check<std::string>({
      {"no face", notice::TextFace(""), "Verdana"},
      {"Tahoma", notice::TextFace("Tahoma"), "Verdana"},
      {"letter case counts", notice::TextFace("tahoma"), "tahoma"},
      {"blanks count", notice::TextFace("Tahoma "), "Tahoma "},
      {"another face", notice::TextFace("Arial"), "Arial"},
  });
}

}  // namespace
