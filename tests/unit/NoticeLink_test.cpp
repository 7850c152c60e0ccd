// Tests for which links a notice opens.
#include "ui/NoticeLink.h"

#include <gtest/gtest.h>

#include "CaseTable.h"

namespace {

TEST(NoticeLink, OnlyWebLinksAreUsed) {
  Check<std::string>({
      {"http", notice::UsableLink("http://example.com/news"), "http://example.com/news"},
      {"https", notice::UsableLink("https://example.com/"), "https://example.com/"},
      {"scheme in any letter case", notice::UsableLink("HTTPS://x"), "HTTPS://x"},
      {"blanks trimmed", notice::UsableLink(" \thttp://x/a b \r\n"), "http://x/a b"},
      {"empty", notice::UsableLink(""), ""},
      {"only blanks", notice::UsableLink("   "), ""},
      {"scheme alone", notice::UsableLink("http://"), ""},
      {"a program", notice::UsableLink("C:\\Windows\\system32\\calc.exe"), ""},
      {"a file link", notice::UsableLink("file:///C:/evil.bat"), ""},
      {"another scheme", notice::UsableLink("ftp://example.com/"), ""},
      {"no slashes", notice::UsableLink("http:example.com"), ""},
      {"scheme not at the start", notice::UsableLink("x http://example.com"), ""},
      {"a bare host", notice::UsableLink("www.example.com"), ""},
  });
}

}  // namespace
