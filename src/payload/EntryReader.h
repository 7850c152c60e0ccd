// Walks the records of an installer file (header blocks, then entries) and streams each entry's
// file bytes to a sink in bounded chunks, inflating compressed entries on the way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "payload/ByteSource.h"
#include "payload/EntryHeader.h"
#include "payload/PayloadFormat.h"

namespace payload {

// Where a record lies and how it is stored, as the walker meets it.
struct RecordFacts {
  uint64_t offset = 0;
  int32_t length = 0;    // as stored: above 0 a zlib stream, else minus the size of plain bytes
  bool isBlock = false;  // one of the leading header blocks, passed over
  std::array<uint8_t, 2> head{};  // an entry's first two stored bytes (0 where it is shorter)
};

// Receives the entries of a walk. An entry without a header (no byte 0 within kMaxHeaderSize bytes,
// an empty header or an empty name) reaches the sink not at all.
class EntrySink {
 public:
  virtual ~EntrySink() = default;
  // Called before every record and after every chunk read or produced, so a caller can keep its
  // window alive; false stops the walk as cancelled.
  virtual bool Pump() { return true; }
  // Called for every record whose length lies inside the payload, before its bytes are read.
  virtual void Record(const RecordFacts&) {}
  // An entry whose header names no file: its bytes are still read and checked but go nowhere.
  // header: the text before the byte 0, as far as it was collected.
  virtual void Headless(const std::string& /*header*/) {}
  virtual void Begin(const EntryInfo& entry) = 0;
  // The entry's file bytes, in order, at most Inflater::kChunkSize at a time (possibly none at
  // all).
  virtual void Data(const char* bytes, size_t size) = 0;
  // ok: every byte was delivered. Otherwise error says why the content is incomplete, and the walk
  // stops after this entry.
  virtual void End(bool ok, const std::string& error) = 0;
};

// One walker serves a whole spanned set: its block counter runs on from file to file, so only the
// first file's leading records count as header blocks.
class EntryWalker {
 public:
  static constexpr size_t kReadSize = 65536;
  static constexpr size_t kMaxHeaderSize = 65536;

  // Walks one file from record.startOffset until the payload end (the recorded real end, else the
  // physical end) is at most 74 bytes away. The first record.headerBlocks records of the set are
  // header blocks and are skipped. True when the walk reached the trailer; false when a record is
  // damaged or runs past the payload (Error()) or the sink cancelled (Cancelled()). The caller has
  // checked the record's magic and the file's checksum; records are bounded by the file regardless.
  bool Walk(const ByteSource& file, const Trailer& record, EntrySink& sink);
  // One entry record at offset on its own (the builder reads again an entry it cuts into pieces);
  // the same checks and results as within a walk.
  bool WalkEntryAt(const ByteSource& file, uint64_t offset, EntrySink& sink);
  // A further disk of a set read without the disks before it: all of its records are entries.
  void StartAfterHeaderBlocks() { afterHeaderBlocks_ = true; }

  uint64_t Blocks() const { return blocks_; }
  uint64_t Entries() const { return entries_; }
  // Offset just after the last header block of the first file; 0 until it has been passed.
  int64_t EntriesStart() const { return entriesStart_; }
  // The name field of the last engine entry met ("Engine.exe*" plus any extra text); empty if none.
  const std::string& EngineEntry() const { return engineEntry_; }
  const std::string& Error() const { return error_; }
  bool Cancelled() const { return cancelled_; }
  // The walk stopped at an engine entry whose file name is not a plain file name.
  bool EngineNameRefused() const { return engineNameRefused_; }

 private:
  // The length of the record at position, which must end by limit (else Fail()).
  bool ReadLength(const ByteSource& file, int64_t position, int64_t limit, int32_t& length);
  bool WalkEntry(const ByteSource& file, uint64_t offset, int32_t length, EntrySink& sink);
  bool Fail(int64_t offset, const std::string& why);

  uint64_t blocks_ = 0;
  uint64_t entries_ = 0;
  int64_t entriesStart_ = 0;
  std::string engineEntry_;
  std::string error_;
  bool cancelled_ = false;
  bool engineNameRefused_ = false;
  bool afterHeaderBlocks_ = false;
};

}  // namespace payload
