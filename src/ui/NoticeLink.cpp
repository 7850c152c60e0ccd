// NoticeLink: the web-link rule of the notice window.
#include "ui/NoticeLink.h"

#include "util/Text.h"

namespace notice {

bool IsWebLink(const std::string& link) {
  for (const char* scheme : {"http://", "https://"}) {
    const std::string s = scheme;
    if (link.size() > s.size() && StartsWith(s, link, true)) return true;
  }
  return false;
}

std::string UsableLink(const std::string& link) {
  const std::string trimmed = Trim(link);
  return IsWebLink(trimmed) ? trimmed : std::string();
}

}  // namespace notice
