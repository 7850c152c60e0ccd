// Tests for taking INFORM notice files apart: the fields closed by "|", the unscrambling, and the
// files the builder writes read back.
#include "agent/InformSplit.h"

#include <gtest/gtest.h>

#include <string>

#include "payload/BuildRandom.h"
#include "payload/TokenScramble.h"
#include "tarvo-pack/InformFile.h"

namespace {

// The plain token; the tests compare what SplitInform returns against this, never against the
// stored form.
constexpr const char* kToken = "ACME-WIDGET-1";

// Scrambles the token with a BuildRandom seeded with the fixed 7, the form a notice file carries
// in its second field.
std::string StoredToken() {
  payload::BuildRandom random(7);
  return payload::ScrambleToken(kToken, random);
}

// Field 2 holds the stored token and counts only when a bar closes it. The notice is whatever
// follows the fourth bar, further bars, CR LF and RTF included, and it is empty when fewer than
// four bars close fields. A missing or foreign token does not stop the notice from being read.
TEST(InformSplit, FieldsClosedByBars) {
  const std::string t = StoredToken();
  struct Case {
    const char* name;
    std::string text;
    bool tokenMatches;
    std::string notice;
  } cases[] = {
      {"the notice keeps further bars", "|" + t + "|a|b|Line one|Line two", true,
       "Line one|Line two"},
      {"notice kept byte for byte", "x|" + t + "||y| {\\rtf1 Hi\\par}\r\n|", true,
       " {\\rtf1 Hi\\par}\r\n|"},
      {"four closed fields, no notice", "|" + t + "|a|b|", true, ""},
      {"field 4 unclosed: no notice", "|" + t + "|a|b", true, ""},
      {"field 3 unclosed", "|" + t + "|a", true, ""},
      {"token closed, nothing after it", "|" + t + "|", true, ""},
      {"token unclosed: no token", "|" + t, false, ""},
      {"token field empty", "||a|b|text", false, "text"},
      {"no bar at all", t, false, ""},
      {"empty file", "", false, ""},
      {"not a token", "|abc|a|b|text", false, "text"},
  };
  // got.token is the unscrambled token, so a match means the field was found and decoded.
  for (const auto& c : cases) {
    const agent::InformText got = agent::SplitInform(c.text);
    EXPECT_EQ(got.token == kToken, c.tokenMatches) << c.name << ": " << got.token;
    EXPECT_EQ(got.notice, c.notice) << c.name;
  }
}

// Three keys check that the reader recovers the key from the scrambled text itself rather than
// from a fixed value.
TEST(InformSplit, UnscramblesTheScrambledForm) {
  const std::string plain = "|" + StoredToken() + "|a|b|Line one|Line two";
  for (std::uint8_t key : {33, 77, 122}) {
    const agent::InformText got =
        agent::SplitInform(payload::ScrambleTextWithKey(plain, key, false));
    EXPECT_EQ(got.token, kToken) << "key " << int{key};
    EXPECT_EQ(got.notice, "Line one|Line two") << "key " << int{key};
  }
  // Agents read only the plain scrambled form: the hexadecimal one stays digits without a bar.
  const agent::InformText hex = agent::SplitInform(payload::ScrambleTextWithKey(plain, 33, true));
  // The hexadecimal form yields neither the token nor a notice.
  EXPECT_NE(hex.token, kToken);
  EXPECT_EQ(hex.notice, "");
  // A bare prefix is the empty text.
  EXPECT_EQ(agent::SplitInform("Scrambled=01").notice, "");
}

// Round trip through the builder for an empty notice, embedded bars, a lone run of bars and RTF
// with CR LF, each written plain and scrambled with key 90.
TEST(InformSplit, ReadsBackWhatTheBuilderWrites) {
  for (const std::string notice : {"", "Line one|Line two", "|||", "{\\rtf1 \\b News\\b0}\r\n"}) {
    for (bool scrambled : {false, true}) {
      tarvopack::InformSettings s;
      s.storedToken = StoredToken();
      s.notice = notice;
      s.field1 = "f1";
      // The prefix text sits in field 3, away from the start of the file, and neither the builder
      // nor the reader objects.
      s.field3 = "Scrambled=01";
      s.scrambled = scrambled;
      s.key = 90;
      std::string text, error;
      ASSERT_TRUE(tarvopack::BuildInformText(s, text, error)) << error;
      const agent::InformText got = agent::SplitInform(text);
      EXPECT_EQ(got.token, kToken) << notice << (scrambled ? ", scrambled" : "");
      EXPECT_EQ(got.notice, notice) << (scrambled ? "scrambled" : "plain");
    }
  }
}

// Field 1 opens the file, so a plain file starting with "Scrambled=01x" would be taken for a
// scrambled one; the builder refuses and its error names the prefix.
TEST(InformSplit, BuilderRefusesAPlainFileThatWouldReadAsScrambled) {
  tarvopack::InformSettings s;
  s.storedToken = StoredToken();
  s.notice = "News";
  s.field1 = "Scrambled=01x";
  std::string text, error;
  EXPECT_FALSE(tarvopack::BuildInformText(s, text, error));
  EXPECT_NE(error.find("Scrambled=01"), std::string::npos) << error;
  // Scrambled as a whole, the same field is fine.
  s.scrambled = true;
  // Scrambling the whole text hides the prefix, so the same settings then build and read back.
  ASSERT_TRUE(tarvopack::BuildInformText(s, text, error)) << error;
  EXPECT_EQ(agent::SplitInform(text).notice, "News");
}

}  // namespace
