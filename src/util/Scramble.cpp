// Scramble: the "Scrambled=01" form and its per-character transform.
#include "util/Scramble.h"

#include <cstdint>

#include "util/Numbers.h"
#include "util/Text.h"

namespace {

const std::string kScramblePrefix = "Scrambled=01";

// Whether text is scrambled; with hexadecimal set, its hexadecimal decoding counts as well.
bool IsScrambled(const std::string& text, bool hexadecimal) {
  return StartsWith(kScramblePrefix, text, false) ||
         (hexadecimal && StartsWith(kScramblePrefix, HexDecode(text), false));
}

}  // namespace

std::string ScrambleBody(const std::string& text, unsigned char key) {
  std::string r = text;
  for (std::size_t i = 1; i <= r.size(); ++i) {
    // The key is added at odd positions and subtracted at even ones; only the low byte counts.
    const std::uint64_t mask = (i % 2 == 1) ? i + key : i - key;
    r[i - 1] = static_cast<char>(static_cast<unsigned char>(r[i - 1]) ^ (mask & 0xFF));
  }
  return r;
}

std::string Scramble(const std::string& text, bool encode, bool hexadecimal) {
  if (text.empty()) return text;
  std::string work = (!encode && hexadecimal) ? HexDecode(text) : text;
  if (IsScrambled(work, encode && hexadecimal) == encode) return text;
  if (!encode) {
    // A bare prefix carries no key and no body: it stands for the empty text.
    if (work.size() <= kScramblePrefix.size()) return std::string();
    const unsigned char key = static_cast<unsigned char>(work[kScramblePrefix.size()]);
    return ScrambleBody(work.substr(kScramblePrefix.size() + 1), key);
  }
  const auto key = static_cast<unsigned char>(RandomInRange(33, 122));
  work = kScramblePrefix + static_cast<char>(key) + ScrambleBody(work, key);
  return hexadecimal ? HexDump(work, false, false) : work;
}
