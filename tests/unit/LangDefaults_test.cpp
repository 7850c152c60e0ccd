// Tests of the stub's default language texts: the lookup the builder uses to know the stub's keys.
#include "payload/LangDefaults.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Key case is ignored but blanks are not, so "s1 " finds nothing; unknown and empty keys give a
// null pointer.
TEST(LangDefaults, LooksUpKeysIgnoringCase) {
  struct Case {
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"s7", payload::kLangBadCrc},
      {"S11", payload::kLangDownloadQuestion},
      {"btntext", "|&OK|&Cancel|&Yes|&No|&Abort|&Retry|&Ignore|"},
      {"FontName", "Tahoma"},
      {"s9", nullptr},
      {"s1 ", nullptr},
      {"", nullptr},
  };
  // Null results are compared as pointers, since EXPECT_STREQ would not tell null from text; texts
  // are compared by content.
  for (const Case& c : cases) {
    const char* text = payload::DefaultLangText(c.key);
    if (c.expected == nullptr)
      EXPECT_EQ(text, nullptr) << c.key;
    else
      EXPECT_STREQ(text, c.expected) << c.key;
  }
}

// A duplicate key would hide its later text, so each key must occur once, find its own text
// through the lookup and carry non-empty text.
TEST(LangDefaults, EveryKeyOnceWithAText) {
  std::set<std::string> keys;
  for (const payload::LangDefault& d : payload::kLangDefaults) {
    EXPECT_TRUE(keys.insert(d.key).second) << d.key;
    EXPECT_STREQ(payload::DefaultLangText(d.key), d.text) << d.key;
    EXPECT_NE(std::string(d.text), "") << d.key;
  }
}

}  // namespace
