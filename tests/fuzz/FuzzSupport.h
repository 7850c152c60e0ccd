// FuzzSupport: what the fuzz targets share: cutting the input into text fields, a property check
// that stops the run with its name, and plain case-insensitive search and replace that the
// targets' reference computations use instead of the helpers under test.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

// A failed property is a finding like a crash: name it and stop.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property failed: %s\n", property);
  std::abort();
}

// The input cut at its first count - 1 zero bytes into count fields; missing fields are empty,
// and the last one keeps the rest (zero bytes included).
inline std::vector<std::string> Fields(const std::uint8_t* data, std::size_t size,
                                       std::size_t count) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (fields.size() + 1 < count) {
    const std::size_t zero = all.find('\0', from);
    if (zero == std::string::npos) break;
    fields.push_back(all.substr(from, zero - from));
    from = zero + 1;
  }
  fields.push_back(all.substr(std::min(from, all.size())));
  fields.resize(count);
  return fields;
}

inline char FoldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool SameFolded(char a, char b) {
  return FoldAscii(a) == FoldAscii(b);
}

// First occurrence of needle at or after from; npos when none.
inline std::size_t Find(const std::string& text, const std::string& needle, std::size_t from,
                        bool ignoreCase) {
  if (from > text.size()) return std::string::npos;
  const auto at = ignoreCase ? std::search(text.begin() + static_cast<std::ptrdiff_t>(from),
                                           text.end(), needle.begin(), needle.end(), SameFolded)
                             : std::search(text.begin() + static_cast<std::ptrdiff_t>(from),
                                           text.end(), needle.begin(), needle.end());
  return at == text.end() && !needle.empty() ? std::string::npos
                                             : static_cast<std::size_t>(at - text.begin());
}

// Every occurrence, from the left and without overlaps, replaced once. With a non-empty
// replacement this is the system's replace-all; a deletion there may join a new match, which this
// leaves.
inline std::string ReplaceEvery(const std::string& text, const std::string& from,
                                const std::string& to, bool ignoreCase) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t hit = Find(text, from, 0, ignoreCase); hit != std::string::npos;
       hit = Find(text, from, at, ignoreCase)) {
    out.append(text, at, hit - at);
    out += to;
    at = hit + from.size();
  }
  out.append(text, at, std::string::npos);
  return out;
}

}  // namespace fuzz
