// Tests for the scrambled text form.
#include "util/Scramble.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CaseTable.h"
#include "util/Numbers.h"

namespace {

using namespace std::string_literals;

// Each text is scrambled both raw and as hex, including embedded zero and high bytes and a
// 300-byte run.
TEST(Scramble, ScrambleRoundTrips) {
  const std::string texts[] = {"a", "Hello, World!", "x\0y\xFF\x80"s, std::string(300, 'q')};
  for (const auto& plain : texts) {
    for (bool hex : {false, true}) {
      const std::string enc = Scramble(plain, true, hex);
      const std::string raw = hex ? HexDecode(enc) : enc;
      // The raw form is the input plus 13 bytes: the 12-byte "Scrambled=01" prefix and one key
      // byte between 33 and 122.
      ASSERT_EQ(raw.size(), plain.size() + 13) << plain << " hex " << hex;
      EXPECT_EQ(raw.substr(0, 12), "Scrambled=01");
      EXPECT_GE(raw[12], 33);
      EXPECT_LE(raw[12], 122);
      if (hex) {
        EXPECT_EQ(enc, HexDump(raw, false, false));
      }
      // The second argument chooses encoding (true) or decoding (false), and the third says the
      // text travels as hex.
      EXPECT_EQ(Scramble(enc, false, hex), plain) << plain << " hex " << hex;
      // Encoding text that already carries the prefix returns it unchanged, so a second scramble
      // does no harm.
      EXPECT_EQ(Scramble(enc, true, hex), enc) << "already scrambled, hex " << hex;
    }
  }
}

TEST(Scramble, ScrambleFixedForms) {
  // Key 'A' (65): position 1 XORs with 1+65 = 0x42, position 2 with (2-65) & 0xFF = 0xC1.
  const std::string encoded = "Scrambled=01A\x03\x83";
  // Decoding text without the prefix, or text that is not valid hex in hex mode, returns it
  // unchanged. A bare prefix, or a prefix with only the key byte, decodes to empty. Encoding an
  // already scrambled raw text with hex on returns it as it is, not as hex.
  Check<std::string>({
      {"body transform", ScrambleBody("AB", 'A'), "\x03\x83"},
      {"decode known", Scramble(encoded, false, false), "AB"},
      {"decode known hex", Scramble(HexDump(encoded, false, false), false, true), "AB"},
      {"empty", Scramble("", true, true), ""},
      {"decode plain unchanged", Scramble("plain", false, false), "plain"},
      {"decode non-hex unchanged", Scramble("plain", false, true), "plain"},
      {"decode unscrambled hex unchanged", Scramble("4142", false, true), "4142"},
      {"bare prefix decodes to empty", Scramble("Scrambled=01", false, false), ""},
      {"prefix and key only", Scramble("Scrambled=01A", false, false), ""},
      {"encode plain scrambled with hex", Scramble(encoded, true, true), encoded},
  });
}

}  // namespace
