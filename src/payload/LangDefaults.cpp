// LangDefaults: the stub's own texts for the language keys (see LangDefaults.h).
#include "payload/LangDefaults.h"

#include <algorithm>

namespace payload {

namespace {

bool SameKey(const std::string& a, const char* b) {
  const std::string other(b);
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(),
                                                [&](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace

const char* DefaultLangText(const std::string& key) {
  for (const LangDefault& d : kLangDefaults) {
    if (SameKey(key, d.key)) return d.text;
  }
  return nullptr;
}

}  // namespace payload
