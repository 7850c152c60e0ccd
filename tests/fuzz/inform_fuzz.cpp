// Fuzz target over the INFORM notice reading: the split into token and notice, and both scrambled
// text forms. The input is read as a notice file, then scrambled as the builder scrambles one and
// read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "agent/InformSplit.h"
#include "payload/TokenScramble.h"
#include "util/Scramble.h"

namespace {

const std::string kPrefix = "Scrambled=01";

// The notice as the file defines it, found without the text helpers the split uses: everything
// after the fourth "|", or nothing.
std::string NoticeAfterFourBars(const std::string& text) {
  std::size_t at = 0;
  for (int bar = 0; bar < 4; ++bar) {
    at = text.find('|', at);
    if (at == std::string::npos) return std::string();
    ++at;
  }
  return text.substr(at);
}

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const agent::InformText read = agent::SplitInform(text);
  volatile std::size_t sink = read.token.size() + read.notice.size();
  sink = sink + Scramble(text, false, true).size();
  (void)sink;

  const bool looksScrambled = text.compare(0, kPrefix.size(), kPrefix) == 0;
  if (!looksScrambled) Require(read.notice == NoticeAfterFourBars(text));
  // Scrambled as a whole with any key, in either form, the text comes back unchanged.
  const auto key = static_cast<uint8_t>(33 + (size == 0 ? 0 : data[0] % 90));
  const std::string scrambled = payload::ScrambleTextWithKey(text, key, false);
  if (!text.empty()) {
    Require(Scramble(scrambled, false, false) == text);
    Require(Scramble(payload::ScrambleTextWithKey(text, key, true), false, true) == text);
  }
  if (!looksScrambled) Require(agent::SplitInform(scrambled).notice == read.notice);
  return 0;
}
