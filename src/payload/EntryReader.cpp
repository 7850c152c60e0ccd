// Walks the records of an installer file (header blocks, then entries) and streams each entry's
// file bytes to a sink in bounded chunks, inflating compressed entries on the way.
#include "payload/EntryReader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "payload/Inflater.h"
#include "payload/StubImage.h"

namespace payload {

namespace {

// Decoded bytes of one entry: the header text up to the first byte 0, then the file's bytes.
class EntrySplitter {
 public:
  explicit EntrySplitter(EntrySink& sink) : sink_(sink) {}

  // False when the header names a file outside the extraction folder (error() says which).
  bool Feed(const char* bytes, size_t size) {
    // kHeader collects text up to the byte 0, kContent forwards bytes to the sink, and kSkip drops
    // everything.
    if (state_ == State::kHeader) return FeedHeader(bytes, size);
    if (state_ == State::kContent && size > 0) sink_.Data(bytes, size);
    return true;
  }
  // The entry's bytes are all in: a header never closed by a byte 0 names no file either.
  void Finish() {
    // A header still open when the entry ends is reported as headless.
    if (state_ == State::kHeader) Skip();
  }
  bool Begun() const { return state_ == State::kContent; }
  const EntryInfo& Info() const { return info_; }
  const std::string& Error() const { return error_; }
  // The header was refused for its file name; Info() holds what it said.
  bool NameRefused() const { return nameRefused_; }

 private:
  enum class State { kHeader, kContent, kSkip };

  bool FeedHeader(const char* bytes, size_t size) {
    const auto* zero = static_cast<const char*>(std::memchr(bytes, 0, size));
    const size_t take = zero ? static_cast<size_t>(zero - bytes) : size;
    // The cap counts only bytes before the byte 0. Going past it is handled like a header with no
    // terminator.
    if (header_.size() + take > EntryWalker::kMaxHeaderSize) return Skip();  // treated as no byte 0
    header_.append(bytes, take);
    if (!zero) return true;
    // An empty header or an empty name makes the entry headless.
    if (!ParseEntryHeader(header_, info_)) return Skip();
    if (!IsPlainFileName(info_.name)) {
      // error_ is set before Skip() so that Skip() does not also report the entry as headless. The
      // false result becomes WalkEntry's failure.
      error_ = "the entry's file name \"" + info_.name + "\" is not a plain file name";
      nameRefused_ = true;
      Skip();
      return false;
    }
    // The state switches before Begin and before the call to Feed. That way the bytes after the
    // byte 0 in this same chunk go to Data. When the byte 0 ends the chunk, size - take - 1 is 0
    // and nothing is sent.
    state_ = State::kContent;
    sink_.Begin(info_);
    return Feed(zero + 1, size - take - 1);
  }

  bool Skip() {
    if (state_ == State::kHeader && error_.empty()) sink_.Headless(header_);
    state_ = State::kSkip;
    header_.clear();
    return true;
  }

  EntrySink& sink_;
  State state_ = State::kHeader;
  std::string header_;
  EntryInfo info_;
  std::string error_;
  bool nameRefused_ = false;
};

}  // namespace

bool EntryWalker::Fail(int64_t offset, const std::string& why) {
  // blocks_ already includes the failing record, so the message gives its 1-based number.
  error_ =
      "record " + std::to_string(blocks_) + " at offset " + std::to_string(offset) + ": " + why;
  return false;
}

bool EntryWalker::ReadLength(const ByteSource& file, int64_t position, int64_t limit,
                             int32_t& length) {
  if (position + 4 > limit) return Fail(position, "the file ends inside the record's length");
  const uint32_t raw = ReadU32At(file, static_cast<uint64_t>(position));
  std::memcpy(&length, &raw, sizeof length);
  // The magnitude is taken in 64 bits, so INT32_MIN gives 2147483648 without overflow.
  const int64_t size = length > 0 ? length : -static_cast<int64_t>(length);
  // This check keeps next at or before limit, so the walk's position can never pass payloadEnd.
  if (size > limit - position - 4)
    return Fail(position, "the record runs past the end of the payload");
  return true;
}

bool EntryWalker::Walk(const ByteSource& file, const Trailer& record, EntrySink& sink) {
  error_.clear();
  cancelled_ = false;
  const int64_t payloadEnd = PayloadEnd(file) - static_cast<int64_t>(kTrailerSize);
  // Records must lie inside the file and before the trailer.
  const int64_t limit = std::min<int64_t>(
      payloadEnd, static_cast<int64_t>(std::min<uint64_t>(file.Size(), INT64_MAX)));
  // A stored count of 0 means two header blocks.
  const uint8_t headerBlocks = record.headerBlocks == 0 ? 2 : record.headerBlocks;
  int64_t position = record.startOffset;
  if (position < 0 || position > payloadEnd) {
    error_ = "the start offset " + std::to_string(position) + " lies outside the payload";
    return false;
  }
  while (position < payloadEnd) {
    if (!sink.Pump()) {
      cancelled_ = true;
      return false;
    }
    // blocks_ keeps counting across Walk calls. In a later file of a set it already exceeds
    // headerBlocks, so all records there are entries.
    ++blocks_;
    int32_t length = 0;
    if (!ReadLength(file, position, limit, length)) return false;
    const int64_t next = position + 4 + (length > 0 ? length : -static_cast<int64_t>(length));
    const bool isBlock = !afterHeaderBlocks_ && blocks_ <= headerBlocks;
    // With headerBlocks 2, records 1 and 2 are blocks, and entriesStart_ becomes the offset just
    // after record 2.
    if (!afterHeaderBlocks_ && blocks_ == headerBlocks) entriesStart_ = next;
    if (isBlock) {
      sink.Record({static_cast<uint64_t>(position), length, true, {}});
    } else {
      ++entries_;
      // A failed or cancelled entry ends the whole walk.
      if (!WalkEntry(file, static_cast<uint64_t>(position), length, sink)) return false;
    }
    position = next;
  }
  return true;
}

bool EntryWalker::WalkEntryAt(const ByteSource& file, uint64_t offset, EntrySink& sink) {
  error_.clear();
  cancelled_ = false;
  // The counters are raised first so that a Fail message numbers this record.
  ++blocks_;
  ++entries_;
  int32_t length = 0;
  const int64_t size = static_cast<int64_t>(std::min<uint64_t>(file.Size(), INT64_MAX));
  // This check runs before the offset is cast to int64_t.
  if (offset > static_cast<uint64_t>(size))
    return Fail(static_cast<int64_t>(offset), "the record lies past the end of the file");
  return ReadLength(file, static_cast<int64_t>(offset), size, length) &&
         WalkEntry(file, offset, length, sink);
}

bool EntryWalker::WalkEntry(const ByteSource& file, uint64_t offset, int32_t length,
                            EntrySink& sink) {
  // A length of 0 is a plain entry with no bytes. The loop is skipped, and Finish() reports an
  // empty headless header.
  const bool compressed = length > 0;
  uint64_t left = compressed ? static_cast<uint64_t>(length)
                             : static_cast<uint64_t>(-static_cast<int64_t>(length));
  uint64_t at = offset + 4;
  RecordFacts facts{offset, length, false, {}};
  // Reads at most two bytes; head stays 0 where the entry is shorter.
  file.ReadAt(at, facts.head.data(), static_cast<size_t>(std::min<uint64_t>(left, 2)));
  sink.Record(facts);
  EntrySplitter splitter(sink);
  std::optional<Inflater> inflater;  // only compressed entries pay for zlib's state
  if (compressed) inflater.emplace();
  std::string failure;
  // Plain entries count as ended, so the early-end test below applies only to zlib streams.
  bool streamEnded = !compressed;
  // Serves both plain chunks and inflater output. It records in failure or cancelled_ why it
  // stopped, and the loop condition checks both.
  auto pass = [&](const char* bytes, size_t size) {
    if (!splitter.Feed(bytes, size)) {
      failure = splitter.Error();
      return false;
    }
    if (!sink.Pump()) {
      cancelled_ = true;
      return false;
    }
    return true;
  };
  // The buffer is EntryWalker::kReadSize bytes, or the entry's size when that is smaller.
  std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(left, kReadSize)));
  // A compressed entry stops at its stream's end; any stored bytes after it are not read.
  while (left > 0 && failure.empty() && !cancelled_ && !(compressed && streamEnded)) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
    // A short read means the file is truncated.
    if (file.ReadAt(at, buffer.data(), want) != want) {
      failure = "the file ends inside the entry";
      break;
    }
    at += want;
    left -= want;
    if (!compressed) {
      // The result can be ignored here: pass has already set failure or cancelled_, and the loop
      // condition checks them.
      pass(buffer.data(), want);
      continue;
    }
    switch (inflater->Feed(buffer.data(), want, pass)) {
      case Inflater::Status::kStreamEnd:
        streamEnded = true;
        break;
      case Inflater::Status::kError:
        failure = "damaged zlib stream: " + inflater->Error();
        break;
      case Inflater::Status::kNeedInput:
      case Inflater::Status::kStopped:
        break;
    }
  }
  // The stored bytes ran out before the zlib stream finished.
  if (failure.empty() && !cancelled_ && !streamEnded) failure = "the zlib stream ends early";
  // Finish() runs only after a clean end, so a damaged or cancelled entry is never reported as
  // headless.
  if (failure.empty() && !cancelled_) splitter.Finish();
  if (splitter.NameRefused() && splitter.Info().isEngine) engineNameRefused_ = true;
  // End is sent only to entries that got Begin. The engine entry is remembered even when its
  // content failed.
  if (splitter.Begun()) {
    if (splitter.Info().isEngine) engineEntry_ = splitter.Info().engineEntry;
    sink.End(failure.empty() && !cancelled_, cancelled_ ? "cancelled" : failure);
  }
  // A cancel returns false without setting error_. Other failures are recorded with the entry's
  // offset.
  if (cancelled_) return false;
  if (!failure.empty()) return Fail(static_cast<int64_t>(offset), failure);
  return true;
}

}  // namespace payload
