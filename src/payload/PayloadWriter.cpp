// PayloadWriter: dates, header blocks, entry records, trailer and required space (see
// PayloadWriter.h).
#include "payload/PayloadWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace payload {

namespace {

constexpr uint64_t kMaxU32 = std::numeric_limits<uint32_t>::max();
// Records are read back with an s32 length, so an entry's stream may not exceed the largest
// positive int32.
constexpr uint64_t kMaxRecordData = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
// The largest LEN a stored block can hold, reused as the chunk size for Adler-32 updates.
constexpr size_t kMaxStoredBlock = 65535;

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// Adler-32 of the bytes, big-endian as a zlib stream ends.
void PutAdler32(std::string& out, const std::string& bytes) {
  uLong adler = adler32(0, nullptr, 0);
  // Feeding adler32 in chunks keeps each length within its uInt parameter; 200000 bytes go in as
  // three chunks of 65535 and one of 3395.
  for (size_t at = 0; at < bytes.size(); at += kMaxStoredBlock) {
    const size_t size = std::min<size_t>(bytes.size() - at, kMaxStoredBlock);
    adler =
        adler32(adler, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(size));
  }
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((adler >> shift) & 0xFF));
}

// A zlib stream with the header 0x78 0x01 whatever the level: zlib itself would write
// 0x78 0x5E/0x9C/0xDA above level 1.
bool Deflate(const std::string& decoded, int level, std::string& stream) {
  z_stream z{};
  // Negative window bits make zlib write raw deflate with no header or Adler-32 of its own, so the
  // hand-written header and PutAdler32 supply the framing; levels above 9 are capped at 9.
  if (deflateInit2(&z, std::min(level, 9), Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  const uLong bound = deflateBound(&z, static_cast<uLong>(decoded.size()));
  // deflateBound gives room for the whole output, so one Z_FINISH call must complete the stream;
  // any other result counts as failure.
  stream.assign(2 + bound, '\0');
  stream[0] = '\x78';
  // 0x78 0x01 passes the zlib header check: 0x7801 is 30721, which is 31 × 991.
  stream[1] = '\x01';
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(decoded.data()));
  z.avail_in = static_cast<uInt>(decoded.size());
  z.next_out = reinterpret_cast<Bytef*>(stream.data() + 2);
  z.avail_out = static_cast<uInt>(bound);
  const int rc = deflate(&z, Z_FINISH);
  // total_out is read before deflateEnd releases the state; the resize below trims the unused part
  // of the bound.
  const size_t produced = z.total_out;
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return false;
  stream.resize(2 + produced);
  PutAdler32(stream, decoded);
  return true;
}

// The data in stored blocks: a block header of 5 bytes per 65535 bytes.
std::string StoredStream(const std::string& decoded) {
  std::string stream;
  stream.reserve(static_cast<size_t>(StoredStreamSize(decoded.size())));
  stream += "\x78\x01";
  size_t at = 0;
  // The do-while gives empty data one final block of length 0, matching the one block
  // StoredStreamSize counts for it.
  do {
    const size_t size = std::min<size_t>(decoded.size() - at, kMaxStoredBlock);
    const bool last = at + size == decoded.size();
    // Block header: BFINAL and BTYPE 00 in one byte (the rest of it padding), then LEN and NLEN.
    stream.push_back(last ? '\x01' : '\x00');
    PutU16(stream, static_cast<uint16_t>(size));
    // NLEN is the ones' complement of LEN: a full block writes FF FF, then 00 00.
    PutU16(stream, static_cast<uint16_t>(~size));
    stream.append(decoded, at, size);
    at += size;
  } while (at < decoded.size());
  PutAdler32(stream, decoded);
  return stream;
}

bool HasSeparator(const std::string& text) {
  return text.find(kLangSectionSep) != std::string::npos ||
         text.find(kLangItemSep) != std::string::npos;
}

uint64_t RoundUp(uint64_t size, uint64_t cluster) {
  return (size + cluster - 1) / cluster * cluster;
}

uint32_t Saturate(uint64_t value) {
  return static_cast<uint32_t>(std::min(value, kMaxU32));
}

}  // namespace

// ---- Dates -------------------------------------------------------------------------------

uint32_t PackDosDateTime(const CalendarTime& t) {
  // Date field with month 1 in bits 5..8 and day 1 in bits 0..4, and a time of 0.
  if (t.year < 1980) return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00:00
  // 2107 is 1980 + 127, the largest year the 7 year bits hold; the call recurses once with an
  // in-range date.
  if (t.year > 2107) return PackDosDateTime({2107, 12, 31, 23, 59, 59});
  const uint32_t date = static_cast<uint32_t>((t.year - 1980) << 9 | t.month << 5 | t.day);
  // Odd seconds are lost: 59 packs as 29 and unpacks as 58.
  const uint32_t time = static_cast<uint32_t>(t.hour << 11 | t.minute << 5 | t.second / 2);
  return date << 16 | time;
}

bool UnpackDosDateTime(uint32_t packed, CalendarTime& t) {
  const uint32_t date = packed >> 16;
  const uint32_t time = packed & 0xFFFF;
  t.year = static_cast<int>(1980 + (date >> 9));
  t.month = static_cast<int>((date >> 5) & 0x0F);
  t.day = static_cast<int>(date & 0x1F);
  t.hour = static_cast<int>(time >> 11);
  t.minute = static_cast<int>((time >> 5) & 0x3F);
  t.second = static_cast<int>((time & 0x1F) * 2);
  // The year always falls in 1980..2107 and a day above 31 cannot be stored, so neither needs a
  // test; a day past the month's end still passes.
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.hour <= 23 && t.minute <= 59 &&
         t.second <= 59;
}

std::string FormatDosDateTime(uint32_t packed) {
  CalendarTime t;
  if (!UnpackDosDateTime(packed, t)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// ---- Header blocks -----------------------------------------------------------------------

std::string BuildLanguageBlock(const std::vector<LanguageSection>& sections, std::string& error) {
  error.clear();
  // One section English with the item a=b yields 02 01 English 01 a=b 01 02. The block opens with
  // a section separator and each section ends with one.
  std::string block(1, kLangSectionSep);
  for (const LanguageSection& section : sections) {
    if (section.name.empty() || HasSeparator(section.name)) {
      error = "language name \"" + section.name + "\" is empty or holds a byte 1 or 2";
      return "";
    }
    std::string list(1, kLangItemSep);
    list += section.name;
    list.push_back(kLangItemSep);
    for (const auto& [key, value] : section.items) {
      if (key.empty() || key.find('=') != std::string::npos || HasSeparator(key)) {
        error = "language " + section.name + ": key \"" + key +
                "\" is empty or holds \"=\" or a byte 1 or 2";
        return "";
      }
      if (HasSeparator(value)) {
        error = "language " + section.name + ": the value of " + key + " holds a byte 1 or 2";
        return "";
      }
      list += key + "=" + value;
      list.push_back(kLangItemSep);
    }
    block += list;
    block.push_back(kLangSectionSep);
  }
  // WriteContainer stores each header block after a u32 length.
  if (block.size() > kMaxU32) {
    error = "the language block is larger than 4 GiB";
    return "";
  }
  return block;
}

// ---- Entries -----------------------------------------------------------------------------

std::string CheckEntryName(const std::string& name) {
  if (name.empty()) return "a file name is empty";
  if (name == "." || name == "..") return "\"" + name + "\" is not a file name";
  for (char c : name) {
    const auto b = static_cast<uint8_t>(c);
    // This test runs first, so a byte 0 never reaches strchr, which would match the terminator of
    // its string and report the byte as a forbidden character.
    if (b < 32) return "file name \"" + name + "\" holds a control character";
    if (std::strchr("\\/:*?\"<>|", c) != nullptr)
      return "file name \"" + name + "\" holds \"" + std::string(1, c) +
             "\" (names are plain file names; \"*\" only marks the engine)";
  }
  if (name.front() == ' ' || name.back() == ' ' || name.back() == '.')
    return "file name \"" + name + "\" starts or ends with a blank or ends with a dot";
  return "";
}

std::string EntryHeader(const std::string& name, uint32_t dosTime) {
  return "|" + name + "|" + std::to_string(dosTime) + "|";
}

uint64_t StoredStreamSize(uint64_t decodedSize) {
  // Zero bytes still count one block: 0 gives 2 + 0 + 5 + 4 = 11, and 100000 gives two blocks, 2 +
  // 100000 + 10 + 4 = 100016.
  const uint64_t blocks =
      std::max<uint64_t>(1, (decodedSize + kMaxStoredBlock - 1) / kMaxStoredBlock);
  return 2 + decodedSize + 5 * blocks + 4;
}

bool EncodeEntryRecord(const std::string& decoded, int level, std::string& record) {
  record.clear();
  // The stored form is the largest stream this function writes, so testing it before encoding
  // keeps the u32 written below within the s32 limit.
  if (StoredStreamSize(decoded.size()) > kMaxRecordData) return false;
  std::string stream;
  if (level > 0 && !Deflate(decoded, level, stream)) return false;
  // Data that does not compress goes into stored blocks rather than raw: the stream's Adler-32 is
  // then the only check a file above 50 MiB has. Written by hand, so the bytes do not depend on
  // the zlib version.
  if (level <= 0 || stream.size() >= StoredStreamSize(decoded.size()))
    stream = StoredStream(decoded);
  PutU32(record, static_cast<uint32_t>(stream.size()));
  record += stream;
  return true;
}

// ---- Trailer and required space --------------------------------------------------------

RequiredSpace ComputeRequiredSpace(const std::vector<uint64_t>& fileSizes, uint64_t extraBytes) {
  RequiredSpace space{};
  for (size_t i = 0; i < space.size(); ++i) {
    // Clusters double from 512 at i = 1 to 65536 at i = 8; i = 0 uses 1, which leaves sizes
    // unrounded.
    const uint64_t cluster = i == 0 ? 1 : 256ull << i;
    uint64_t sum = 0;
    for (uint64_t size : fileSizes)
      sum = std::min(sum + RoundUp(std::min(size, kMaxU32 + 1), cluster), kMaxU32 + 1);
    sum = std::min(sum + RoundUp(std::min(extraBytes, kMaxU32 + 1), cluster), kMaxU32 + 1);
    space[i] = Saturate(sum);
  }
  return space;
}

std::string EncodeTrailer(const Trailer& trailer) {
  std::string bytes(kTrailerSize, '\0');
  std::memcpy(bytes.data(), &trailer, kTrailerSize);
  return bytes;
}

Trailer DecodeTrailer(const std::string& bytes) {
  Trailer trailer{};
  // A buffer of any other length leaves every field zero, so its magic never equals kMagic.
  if (bytes.size() == kTrailerSize) std::memcpy(&trailer, bytes.data(), kTrailerSize);
  return trailer;
}

std::string CheckStubImage(const std::string& stub) {
  if (stub.size() < kPeSignatureOffset + 4) return "the stub is too short to be a program";
  if (stub[0] != 'M' || stub[1] != 'Z') return "the stub does not start with \"MZ\"";
  if (stub.compare(kPeSignatureOffset, 4, std::string("PE\0\0", 4)) != 0)
    return "the stub's PE signature is not at offset 0x100";
  // WriteContainer writes the build bytes from 0x90 and the real end at 0xF8..0xFF, so any bytes
  // already set there would be overwritten.
  for (size_t at = kBuildBytesOffset; at < kPeSignatureOffset; ++at) {
    if (stub[at] != '\0')
      return "the stub's bytes 0x90..0xFF are not zero (is it an installer already?)";
  }
  // The trailer's startOffset is an s32 that holds the stub's size.
  if (stub.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return "the stub is larger than 2 GiB";
  return "";
}

}  // namespace payload
