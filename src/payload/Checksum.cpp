// The installer file checksum that the trailer stores at offset 16 and the extraction verifies.
#include "payload/Checksum.h"

#include <array>

#include "payload/PayloadFormat.h"
#include "payload/StubImage.h"

namespace payload {

namespace {

constexpr size_t kReadSize = 4096;

// Assembles a little-endian word, so the bytes 01 02 03 04 give 0x04030201.
uint32_t WordAt(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

uint32_t ChecksumOf(const ByteSource& file, uint32_t trailerSize) {
  const uint64_t physical = file.Size();
  // An oversized file gets kChecksumDisabled, which ChecksumPasses accepts against any stored
  // value.
  if (physical > kChecksumSizeLimit) return kChecksumDisabled;
  // Only the low half of the real end counts here: the whole file is below 50 MiB anyway.
  const uint32_t realEnd = IsStubImage(file) ? ReadU32At(file, kRealEndLowOffset) : 0;
  const int64_t size = realEnd > 0 ? static_cast<int64_t>(realEnd) : static_cast<int64_t>(physical);
  // The trailer's bytes are taken off the end that counts.
  int64_t remaining = size - static_cast<int64_t>(trailerSize);
  uint64_t offset = 0;
  // With a recorded real end, the first kChecksumSkippedHead bytes are left out of both the start
  // and the count.
  if (realEnd > 0) {
    remaining -= static_cast<int64_t>(kChecksumSkippedHead);
    offset = kChecksumSkippedHead;
  }
  uint32_t sum = 0;
  std::array<uint8_t, kReadSize> block{};
  size_t got = 0;
  do {
    got = file.ReadAt(offset, block.data(), block.size());
    offset += got;
    // remaining drops before the test, so the last two words before the trailer are never summed.
    // For example, with 4096 bytes and no trailer, words 1 to 1022 count and 1023 and 1024 do not.
    // Bytes past the last whole word of a read are skipped.
    for (size_t at = 0; at + 4 <= got; at += 4) {
      remaining -= 4;
      if (remaining > 4) sum += WordAt(block.data() + at);
    }
    if (remaining > 4) sum += kChecksumDisabled;
  } while (got == kReadSize);
  return sum;
}

uint32_t ChecksumOfImage(const uint8_t* data, uint64_t size, uint32_t trailerSize) {
  // Null data is read as an empty image.
  if (data == nullptr) size = 0;
  return ChecksumOf(MemorySource(data, size), trailerSize);
}

uint32_t FileChecksum(const std::string& fileName, uint32_t trailerSize) {
  return ChecksumOf(FileSource(fileName), trailerSize);
}

bool ChecksumPasses(uint32_t computed, uint32_t stored) {
  return computed == stored || computed == kChecksumDisabled || stored == kChecksumDisabled;
}

}  // namespace payload
