// Screen: pixels per inch, centring and window texts.
#include "util/win/Screen.h"

#include "util/win/WinHandles.h"

namespace {

int AskPixelsPerInch() {
  const win::UniqueScreenDC screen(GetDC(nullptr));
  const int ppi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  // Without an answer, the common 96 keeps font sizes sane instead of zero.
  return ppi > 0 ? ppi : 96;
}

}  // namespace

int ScreenPixelsPerInch() {
  static const int ppi = AskPixelsPerInch();
  return ppi;
}

int PointsToPixels(int points) {
  return PointsToPixelsAt(points, ScreenPixelsPerInch());
}

ScreenPoint CenterInWorkArea(int width, int height) {
  RECT area{};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
    area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return CenterInArea({area.left, area.top, area.right - area.left, area.bottom - area.top}, width,
                      height);
}

std::string WindowTextOf(HWND window) {
  if (!window) return std::string();
  char text[1024] = {};
  const int n = GetWindowTextA(window, text, sizeof(text));
  if (n <= 0) return std::string();
  return BufferText(text, sizeof(text) - 1);
}
