// Fuzz target over the message-box markup: every text is rendered and held against a plain
// rendering that makes the replace passes one after the other and searches the whole text for
// every tag; a caption without markup must come out as the bold heading.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ui/MsgMarkup.h"

namespace {

std::string ReferenceEscapes(const std::string& text) {
  std::string r = fuzz::ReplaceEvery(text, "\\\\n", "\r\n", false);
  r = fuzz::ReplaceEvery(r, "\\\\t", "\t", false);
  r = fuzz::ReplaceEvery(r, "<P>", "\r\n", true);
  return fuzz::ReplaceEvery(r, "<T>", "\t", true);
}

std::vector<BoldRange> ReferenceBold(std::string& text) {
  std::vector<BoldRange> ranges;
  for (;;) {
    const std::size_t p = fuzz::Find(text, "<B>", 0, true);
    if (p == std::string::npos) break;
    text.erase(p, 3);
    const std::size_t q = fuzz::Find(text, "</B>", 0, true);
    if (q == std::string::npos || q <= p) continue;
    text.erase(q, 4);
    if (q <= 0xFFFF)
      ranges.push_back({static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(q)});
  }
  // Removing a tag may join the text around it into a new one: "</b</b>>" loses both.
  for (std::size_t at = fuzz::Find(text, "</B>", 0, true); at != std::string::npos;
       at = fuzz::Find(text, "</B>", 0, true))
    text.erase(at, 4);
  return ranges;
}

RenderedMarkup ReferenceRender(const std::string& text) {
  RenderedMarkup r;
  r.text = ReferenceEscapes(text);
  if (r.text.rfind("<<b>", 0) == 0) r.text.erase(0, 1);
  if (r.text.size() > kMaxMarkupText) r.text.resize(kMaxMarkupText);
  r.bold = ReferenceBold(r.text);
  return r;
}

void CheckRender(const std::string& text) {
  const RenderedMarkup got = RenderMarkup(text);
  const RenderedMarkup want = ReferenceRender(text);
  fuzz::Require(got.text == want.text, "rendered text agrees with the plain rendering");
  fuzz::Require(got.bold == want.bold, "bold runs agree with the plain rendering");
  for (const BoldRange& r : got.bold) fuzz::Require(r.start < r.end, "a bold run is not empty");
}

}  // namespace

// Input: caption, a zero byte, text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> f = fuzz::Fields(data, size, 2);
  const std::string& caption = f[0];
  const std::string& text = f[1];
  CheckRender(text);
  const std::string heading = HeadingMarkup(caption, text);
  CheckRender(heading);

  // A caption without markup characters is the first bold run, followed by an empty line.
  if (!caption.empty() && caption.find_first_of("<>\\") == std::string::npos &&
      caption.size() + 16 < kMaxMarkupText) {
    const RenderedMarkup r = RenderMarkup(heading);
    fuzz::Require(!r.bold.empty() && r.bold[0].start == 0 && r.bold[0].end == caption.size(),
                  "the heading is bold");
    fuzz::Require(fuzz::Find(r.text, caption, 0, true) == 0, "the heading leads the text");
    fuzz::Require(r.text.compare(caption.size(), 4, "\r\n\r\n") == 0,
                  "an empty line follows the heading");
  }
  return 0;
}
