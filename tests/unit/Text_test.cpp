// Tests for the text helpers (trimming, case, searching, cutting, quotes).
#include "util/Text.h"

#include <gtest/gtest.h>

#include <string>

#include "CaseTable.h"

namespace {

using namespace std::string_literals;

// The expected values show which bytes Trim strips: code 0, tab, CR, LF, blank and code 1 go, but
// code 255 stays. UpperCase folds only ASCII letters, so 0xE9 is left as it is and the '{' after
// 'z' is untouched.
TEST(Text, TrimAndCase) {
  // Each row reads as a name, the computed value and the expected value. The "s" suffix keeps an
  // embedded code 0 in the literal, where a plain char pointer would end at the first zero.
  Check<std::string>({
      {"trim blanks and controls", Trim(" \t\r\n a b \x01"), "a b"},
      {"trim keeps code 255", Trim("\xFF x \xFF"), "\xFF x \xFF"},
      {"trim code 0", Trim("\0a\0"s), "a"},
      {"trim all", Trim("  "), ""},
      {"upper folds ASCII only", UpperCase("abz\xE9{"), "ABZ\xE9{"},
  });
  // SameText compares ignoring ASCII case only, so 0xE9 and 0xC9 differ. SameTextTrimmed trims
  // only the ends, so the inner blank in "a b" still makes it differ from "ab".
  Check<bool>({
      {"SameText", SameText("aBc", "AbC"), true},
      {"SameText non-ASCII by code", SameText("\xE9", "\xC9"), false},
      {"SameTextTrimmed", SameTextTrimmed(" Abc\t", "aBC"), true},
      {"SameTextTrimmed inner blank", SameTextTrimmed("a b", "ab"), false},
  });
}

// TextToInt64Def returns its default, here -1, for any text that is not a whole signed decimal
// after trimming: empty text, a bare sign, trailing letters, a "0x" prefix and anything outside
// int64.
TEST(Text, TextToInt64) {
  // The four boundary rows pin both limits exactly: 9223372036854775807 and -9223372036854775808
  // parse, while one beyond either limit falls back to the default.
  Check<std::int64_t>({
      {"plain", TextToInt64Def("123", -1), 123},
      {"negative", TextToInt64Def("-45", -1), -45},
      {"plus", TextToInt64Def("+7", -1), 7},
      {"blanks around", TextToInt64Def(" 8 ", -1), 8},
      {"empty", TextToInt64Def("", -1), -1},
      {"sign only", TextToInt64Def("-", -1), -1},
      {"trailing junk", TextToInt64Def("12a", -1), -1},
      {"hex is not decimal", TextToInt64Def("0x10", -1), -1},
      {"max", TextToInt64Def("9223372036854775807", -1), INT64_MAX},
      {"min", TextToInt64Def("-9223372036854775808", -1), INT64_MIN},
      {"overflow", TextToInt64Def("9223372036854775808", -1), -1},
      {"underflow", TextToInt64Def("-9223372036854775809", -1), -1},
  });
}

// Found positions are 1-based, with 0 for "not found": "B" in "abcb" ignoring case is at 2. An
// empty needle, or one longer than the text, gives 0.
TEST(Text, Searching) {
  // PosFrom's start is 1-based and raised to 1 when lower, so 0 and -5 act like 1. A start past
  // the length (5 in a 4-byte text, or INT64_MAX) finds nothing. Starting at 2 in "xa\0b" stops at
  // the zero byte, while starting at 1 searches the whole text and finds "b" at 4. ReversePosText
  // counts from the end: "LO" ending "hello" gives 1 and "he" gives 4.
  Check<std::size_t>({
      {"PosText ignores case", PosText("B", "abcb"), 2},
      {"PosText empty needle", PosText("", "abc"), 0},
      {"PosText longer needle", PosText("abcd", "abc"), 0},
      {"PosStr case-sensitive", PosStr("B", "abcB"), 4},
      {"PosFrom start 1", PosFrom("b", "abcb", 1, false), 2},
      {"PosFrom start 0", PosFrom("b", "abcb", 0, false), 2},
      {"PosFrom negative start", PosFrom("b", "abcb", -5, false), 2},
      {"PosFrom start 3", PosFrom("b", "abcb", 3, false), 4},
      {"PosFrom start at last", PosFrom("b", "abcb", 4, false), 4},
      {"PosFrom start past end", PosFrom("b", "abcb", 5, false), 0},
      {"PosFrom huge start", PosFrom("b", "abcb", INT64_MAX, false), 0},
      {"PosFrom code 0 ends text", PosFrom("b", "xa\0b"s, 2, false), 0},
      {"PosFrom whole text passes code 0", PosFrom("b", "xa\0b"s, 1, false), 4},
      {"PosFrom ignoring case", PosFrom("B", "abc", 2, true), 2},
      {"PosFrom with case", PosFrom("B", "abc", 2, false), 0},
      {"PosFrom empty needle", PosFrom("", "abc", 2, false), 0},
      {"PosTextFrom", PosTextFrom("AB", "abxab", 2), 4},
      {"LastPos", LastPos("ab", "abcab"), 4},
      {"LastPos absent", LastPos("x", "abc"), 0},
      {"LastPos empty", LastPos("", "abc"), 0},
      {"ReversePosText at end", ReversePosText("LO", "hello"), 1},
      {"ReversePosText at start", ReversePosText("he", "hello"), 4},
      {"ReversePosText empty", ReversePosText("", "x"), 0},
  });
  // An empty prefix makes StartsWith false, but an empty suffix makes EndsWith true. An argument
  // longer than the text is false in both.
  Check<bool>({
      {"StartsWith empty prefix", StartsWith("", "abc", false), false},
      {"StartsWith", StartsWith("ab", "abc", false), true},
      {"StartsWith case", StartsWith("AB", "abc", false), false},
      {"StartsWith ignoring case", StartsWith("AB", "abc", true), true},
      {"StartsWith longer prefix", StartsWith("abcd", "abc", true), false},
      {"EndsWith empty suffix", EndsWith("", "abc", false), true},
      {"EndsWith", EndsWith("bc", "abc", false), true},
      {"EndsWith case", EndsWith("BC", "abc", false), false},
      {"EndsWith ignoring case", EndsWith("BC", "abc", true), true},
      {"EndsWith longer suffix", EndsWith("zabc", "abc", true), false},
  });
}

// TextBefore and TextAfter split at the first separator, so "value=x" keeps its second "=". They
// return the given default when the separator is absent or empty.
TEST(Text, CuttingAndReplacing) {
  // Inserted text is never searched again: "aaa" with "a"→"aa" gives six a's, and "ab"→"xaby"
  // stays "xaby". Matches do not overlap, so "aaa" with "aa"→"b" gives "ba". A deletion that joins
  // two remaining pieces into a new match removes that match too, so "aabb" without "ab" becomes
  // empty. ReplaceAllText matches ignoring case but keeps the case of the text it does not
  // replace.
  Check<std::string>({
      {"TextBefore", TextBefore("key=value=x", "=", "d"), "key"},
      {"TextAfter", TextAfter("key=value=x", "=", "d"), "value=x"},
      {"TextBefore absent", TextBefore("novalue", "=", "d"), "d"},
      {"TextAfter absent", TextAfter("novalue", "=", "d"), "d"},
      {"TextAfter multi-char", TextAfter("a==b", "==", "d"), "b"},
      {"TextAfter empty separator", TextAfter("abc", "", "d"), "d"},
      {"ReplaceAll never rescans", ReplaceAll("aaa", "a", "aa"), "aaaaaa"},
      {"ReplaceAll shrinking", ReplaceAll("aaaa", "aa", "a"), "aa"},
      {"ReplaceAll case-sensitive", ReplaceAll("xAx", "a", "b"), "xAx"},
      {"ReplaceAllText", ReplaceAllText("xAx", "a", "b"), "xbx"},
      {"ReplaceAllText keeps case", ReplaceAllText("AbcABC", "b", "x"), "AxcAxC"},
      {"ReplaceAllText words", ReplaceAllText("Hello HELLO", "hello", "bye"), "bye bye"},
      {"ReplaceAll empty old", ReplaceAll("abc", "", "x"), "abc"},
      {"ReplaceAll absent", ReplaceAll("abc", "z", "x"), "abc"},
      {"ReplaceAll deletion joins", ReplaceAll("aabb", "ab", ""), ""},
      {"ReplaceAll overlapping", ReplaceAll("aaa", "aa", "b"), "ba"},
      {"ReplaceAll code 0", ReplaceAll("a\0b"s, "\0"s, "-"), "a-b"},
      {"ReplaceAll new holds old", ReplaceAll("ab", "ab", "xaby"), "xaby"},
      {"ReplaceChar", ReplaceChar("a.b.c", '.', '\\'), "a\\b\\c"},
      {"ReplaceChar equal", ReplaceChar("a.b", '.', '.'), "a.b"},
      {"ReverseText", ReverseText("abc"), "cba"},
      {"IfThenStr", IfThenStr(true, "a", "b") + IfThenStr(false, "a", "b"), "ab"},
  });
}

// The sizes are picked so that rescanning from the start after each change, or comparing the whole
// needle at every start, would take on the order of billions of byte steps.
TEST(Text, ReplaceAllStaysLinear) {
  // Large inputs with many matches and cascading deletions must finish quickly.
  const std::string big = std::string(50000, 'a') + std::string(50000, 'b');
  // 50000 a's followed by 50000 b's empty out only through 50000 successive joins: each deletion
  // of the middle "ab" brings the next a and b together.
  EXPECT_EQ(ReplaceAll(big, "ab", ""), "");
  // Every one of the 100000 matches grows the result by one byte, ending at 200000.
  EXPECT_EQ(ReplaceAll(std::string(100000, 'a'), "a", "bb"), std::string(200000, 'b'));
  // The 50001-byte needle matches the first 50000 bytes at almost every start, but the text holds
  // no 'b', so it comes back unchanged.
  EXPECT_EQ(ReplaceAllText(std::string(100000, 'A'), std::string(50000, 'a') + "b", "x"),
            std::string(100000, 'A'));
}

// The third argument lets a quote at one end only be removed. The fourth removes just one quote
// from each end: "\"\"abc\"" loses every end quote without it and only one per end with it. A
// single character that is not the quote is kept, and a lone quote or a pair leaves empty text.
TEST(Text, Quotes) {
  // UnquoteTrimmed trims the blanks first and then unquotes. A half-quoted path keeps its opening
  // quote unless the second argument is true.
  Check<std::string>({
      {"both ends", StripQuotes("\"\"abc\"", '"', false, false), "abc"},
      {"once", StripQuotes("\"\"abc\"", '"', false, true), "\"abc"},
      {"lone quote", StripQuotes("\"", '"', false, false), ""},
      {"two quotes", StripQuotes("\"\"", '"', false, false), ""},
      {"only at end", StripQuotes("abc\"", '"', false, false), "abc\""},
      {"only at end forced", StripQuotes("abc\"", '"', true, false), "abc"},
      {"forced start", StripQuotes("\"abc", '"', true, true), "abc"},
      {"single char kept", StripQuotes("x", '"', true, false), "x"},
      {"other quote", StripQuotes("'a'", '\'', false, false), "a"},
      {"empty", StripQuotes("", '"', true, false), ""},
      {"UnquoteTrimmed", UnquoteTrimmed("  \"C:\\a b\"  ", false), "C:\\a b"},
      {"UnquoteTrimmed half", UnquoteTrimmed(" \"C:\\a", false), "\"C:\\a"},
      {"UnquoteTrimmed forced", UnquoteTrimmed(" \"C:\\a", true), "C:\\a"},
  });
}

}  // namespace
