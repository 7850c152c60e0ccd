// Tests for padding, number formatting, hexadecimal, random numbers and the clock (native system
// facts).
#include "util/Numbers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>

#include "CaseTable.h"

namespace {

using namespace std::string_literals;

// A positive width pads on the left and never shortens. A negative width -w gives exactly w
// characters, cutting a longer text to w - 1 characters and a '.', so "abcdef" at -4 gives "abc.".
// Widths -1 and -2 leave the text as it is.
TEST(Numbers, Padding) {
  Check<std::string>({
      {"pad", PadLeft("12", 5, ' '), "   12"},
      {"fixed width cuts", PadLeft("abcdef", -4, ' '), "abc."},
      {"fixed width pads", PadLeft("ab", -4, '*'), "**ab"},
      {"fixed width exact", PadLeft("abcd", -4, ' '), "abcd"},
      {"fixed width 3", PadLeft("abcdef", -3, ' '), "ab."},
      {"width -1", PadLeft("abcdef", -1, ' '), "abcdef"},
      {"width -2", PadLeft("abcdef", -2, ' '), "abcdef"},
      {"never shortens", PadLeft("abc", 2, ' '), "abc"},
      {"width 0", PadLeft("", 0, ' '), ""},
      {"ZeroPad", ZeroPad("7", 3), "007"},
      {"ZeroPad long", ZeroPad("1234", 2), "1234"},
      {"IntToZeroPad", IntToZeroPad(42, 5), "00042"},
      {"IntToZeroPad zero width", IntToZeroPad(0, 0), "0"},
  });
}

// Commas go only into the integer part, after any minus sign. Sizes divide by 1024 or 1048576, so
// 1572864 bytes give 1.5 MB; with 0 decimals any remainder rounds up, so 1025 bytes give 2 KB,
// while 1075 bytes with one decimal give 1.0. FixedTextWith rounds halves away from zero, prints
// no "-0", pads decimals with zeros, does not group, and treats negative decimals as 0.
TEST(Numbers, NumberFormatting) {
  Check<std::string>({
      {"group 7 digits", GroupThousands("1234567"), "1,234,567"},
      {"group million", GroupThousands("1000000"), "1,000,000"},
      {"group fraction untouched", GroupThousands("1234.5678"), "1,234.5678"},
      {"group 3 digits", GroupThousands("456"), "456"},
      {"group 4 digits", GroupThousands("1234"), "1,234"},
      {"group 6 digits", GroupThousands("123456"), "123,456"},
      {"group sign", GroupThousands("-123456"), "-123,456"},
      {"group empty", GroupThousands(""), ""},
      {"KB fractional grouped", SizeInKB(1536000, 1, true), "1,500.0"},
      {"KB rounds up", SizeInKB(1025, 0, false), "2"},
      {"KB exact", SizeInKB(1024, 0, false), "1"},
      {"KB zero", SizeInKB(0, 0, false), "0"},
      {"MB zero fractional", SizeInMB(0, 1, true), "0.0"},
      {"MB half", SizeInMB(1572864, 1, false), "1.5"},
      {"KB one decimal", SizeInKB(1075, 1, false), "1.0"},
      {"KB big grouped", SizeInKB(1536000000, 0, true), "1,500,000"},
      {"TB in MB", SizeInMB(INT64_C(5497558138880), 0, true), "5,242,880"},
      {"unit 0 taken as 1", SizeText(5, 0, 0, false), "5"},
      {"negative unit taken as 1", SizeText(5, -3, 1, false), "5.0"},
      {"Fixed", FixedTextWith(3.14159, 2, ","), "3,14"},
      {"Fixed half up", FixedTextWith(2.5, 0, "."), "3"},
      {"Fixed negative half", FixedTextWith(-2.5, 0, "."), "-3"},
      {"Fixed no minus zero", FixedTextWith(-0.004, 2, "."), "0.00"},
      {"Fixed pads decimals", FixedTextWith(1, 3, "."), "1.000"},
      {"Fixed no grouping", FixedTextWith(1234567.891, 1, "."), "1234567.9"},
      {"Fixed negative decimals", FixedTextWith(7.6, -2, "."), "8"},
      {"Fixed huge", FixedTextWith(1e20, 1, ".").substr(0, 5), "10000"},
      {"FixedText C locale", FixedText(0.25, 1), "0.3"},
      {"BoolToText", BoolToText(true) + BoolToText(false), "TRUEFALSE"},
  });
}

// ParseNumber trims outer blanks and gives 0 for empty input, an inner blank, a character that is
// no digit of the base, or base 1. Longer numbers wrap at 64 bits, so sixteen F digits give -1 and
// "10000000000000001" in hex gives 1. Clamp64 applies the high bound last, so with low 10 and high
// 1 the result is 1.
TEST(Numbers, ParsingHex) {
  Check<std::int64_t>({
      {"hex lower", ParseNumber("ff", 16), 255},
      {"hex trimmed", ParseNumber(" 1A ", 16), 26},
      {"empty", ParseNumber("", 16), 0},
      {"wraps to -1", ParseNumber("FFFFFFFFFFFFFFFF", 16), -1},
      {"wraps past 64 bits", ParseNumber("10000000000000001", 16), 1},
      {"decimal", ParseNumber("12", 10), 12},
      {"bad character", ParseNumber("G", 16), 0},
      {"digit not below base", ParseNumber("19", 8), 0},
      {"inner blank", ParseNumber("1 2", 16), 0},
      {"bad base", ParseNumber("1", 1), 0},
      {"HexToInt64 0x", HexToInt64("0x1F"), 31},
      {"HexToInt64 0X", HexToInt64("0X1f"), 31},
      {"HexToInt64 bare", HexToInt64("1F"), 31},
      {"HexToInt64 prefix only", HexToInt64("0x"), 0},
      {"Min64", Min64(-3, 2), -3},
      {"Max64", Max64(-3, 2), 2},
      {"Clamp64 inside", Clamp64(5, 1, 10), 5},
      {"Clamp64 low", Clamp64(-5, 1, 10), 1},
      {"Clamp64 high", Clamp64(50, 1, 10), 10},
      {"Clamp64 high wins over low", Clamp64(5, 10, 1), 1},
  });
  // Bytes are dumped as upper-case hex pairs. Spacing puts a blank after each byte and one more
  // after the eighth, and the prefix puts "0x" before each byte. HexDecode reads pairs and drops
  // an odd last digit unless it is the only one. It gives a zero byte for an invalid pair and a
  // single zero byte for empty input.
  Check<std::string>({
      {"dump", HexDump("AB", false, false), "4142"},
      {"dump spaced", HexDump("AB", true, false), "41 42 "},
      {"dump prefix", HexDump("\0\xFF"s, false, true), "0x000xFF"},
      {"dump eighth byte", HexDump("123456789", true, false), "31 32 33 34 35 36 37 38  39 "},
      {"dump prefix spaced", HexDump("A", true, true), "0x41 "},
      {"decode", HexDecode("4142"), "AB"},
      {"decode lower", HexDecode("6a6B"), "jk"},
      {"decode odd", HexDecode("414"), "A"},
      {"decode one digit", HexDecode("4"), "\x04"},
      {"decode empty", HexDecode(""), "\0"s},
      {"decode bad pair", HexDecode("zz41"), "\0A"s},
  });
  // Every byte value must survive a dump without blanks or prefixes followed by a decode.
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(HexDecode(HexDump(all, false, false)), all);
}

// The same seed gives the same value, and the range includes both ends. A range with low above
// high gives its low end. The full 64-bit range and a two-value range both stay in bounds.
TEST(Numbers, Random) {
  EXPECT_EQ(RandomFromSeed(12345, 1, 1000), RandomFromSeed(12345, 1, 1000));
  EXPECT_EQ(RandomFromSeed(1, 7, 7), 7);
  EXPECT_EQ(RandomFromSeed(1, 9, 3), 9);  // an empty range gives its low end
  std::set<std::int64_t> seen;
  for (std::uint64_t seed = 0; seed < 2000; ++seed) {
    const std::int64_t v = RandomFromSeed(seed, 33, 122);
    ASSERT_GE(v, 33) << "seed " << seed;
    ASSERT_LE(v, 122) << "seed " << seed;
    seen.insert(v);
    const std::int64_t w = RandomFromSeed(seed, INT64_MIN, INT64_MAX);
    ASSERT_GE(w, INT64_MIN);
    const std::int64_t x = RandomFromSeed(seed, -5, -4);
    ASSERT_TRUE(x == -5 || x == -4) << "seed " << seed;
  }
  EXPECT_EQ(seen.size(), 90u);  // both ends and everything between are reachable
  const std::int64_t r = RandomInRange(10, 20);
  EXPECT_GE(r, 10);
  EXPECT_LE(r, 20);
  EXPECT_EQ(RandomText(5, 5), "5");
}

// A 30-millisecond sleep must read as a difference of at least 25 and below 5000, which leaves
// room for a coarse timer and a busy machine.
TEST(Numbers, MillisecondClock) {
  const std::int64_t a = MillisecondClock();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const std::int64_t b = MillisecondClock();
  EXPECT_GE(b - a, 25);
  EXPECT_LT(b - a, 5000);
}

}  // namespace
