// Fuzz target over the HTML error-page check: any download text is judged as a plain search of an
// upper-case copy of its head judges it, nothing past the head counts, and the checker reports
// what it judged.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "FuzzSupport.h"
#include "net/CommUtils.h"

namespace {

bool ReferenceIsErrorPage(const std::string& text) {
  std::string head = text.substr(0, kHtmlCheckLength);
  for (char& c : head) c = fuzz::FoldAscii(c);
  const auto ordered = [&head](std::initializer_list<const char*> tags) {
    std::size_t from = 0;
    bool first = true;
    for (const char* tag : tags) {
      const std::size_t at = head.find(tag);
      // Each tag's first occurrence lies after the first occurrence of the one before.
      if (at == std::string::npos || (!first && at <= from)) return false;
      from = at;
      first = false;
    }
    return true;
  };
  return ordered({"<TITLE", "404", "</TITLE>"}) ||
         ordered({"<HTML>", "<HEAD>", "<TITLE>", "</TITLE>"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool page = IsHtmlErrorPage(text);
  fuzz::Require(page == ReferenceIsErrorPage(text), "the check agrees with the plain search");
  if (text.size() >= kHtmlCheckLength)
    fuzz::Require(IsHtmlErrorPage(text + "<HTML><HEAD><TITLE>404</TITLE>") == page,
                  "nothing past the head counts");

  // No file to read: the text fetched into memory is checked.
  const std::string url = "http://127.0.0.1/App.info";
  std::string error = "before";
  const bool found = CheckHtmlErrorPage("", text, url, error, "fallback");
  fuzz::Require(found == page, "the checker judges the memory text");
  fuzz::Require(error == (page ? HtmlNotFoundText(url) : "fallback"), "the checker's error text");
  error = "before";
  CheckHtmlErrorPage("/nonexistent/tarvo-fuzz/App.info", text, url, error, "");
  fuzz::Require(error == (page ? HtmlNotFoundText(url) : "before"),
                "a missing file falls back to the memory text; no fallback keeps the error");
  return 0;
}
