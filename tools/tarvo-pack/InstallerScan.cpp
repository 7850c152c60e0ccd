// InstallerScan: reading an existing installer for inspect, list and split (see InstallerScan.h).
#include "tarvo-pack/InstallerScan.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "payload/ByteSource.h"
#include "payload/Checksum.h"
#include "payload/EntryReader.h"
#include "payload/StubImage.h"
#include "payload/TGFileInfo.h"
#include "payload/TrailerReader.h"
#include "payload/UnPackRules.h"

namespace tarvopack {

namespace {

// Keeps what the walk tells about each record: where it lies, its header and the size and CRC-32
// of the file bytes (and, when asked, the bytes themselves).
class ScanSink final : public payload::EntrySink {
 public:
  ScanSink(std::vector<RecordScan>& records, std::string* keep) : records_(records), keep_(keep) {}

  // Each record starts a new RecordScan. The callbacks below all change back(), so the walker must
  // call Record before them for every record.
  void Record(const payload::RecordFacts& facts) override {
    RecordScan record;
    record.offset = facts.offset;
    record.length = facts.length;
    record.isBlock = facts.isBlock;
    // True only for at least two compressed bytes that begin 0x78 0x01.
    record.zlibHeaderAsWritten =
        facts.length >= 2 && facts.head[0] == 0x78 && facts.head[1] == 0x01;
    records_.push_back(std::move(record));
  }
  void Headless(const std::string& header) override {
    records_.back().info.header = header;
    records_.back().headless = true;
  }
  void Begin(const payload::EntryInfo& entry) override {
    records_.back().hasHeader = true;
    records_.back().info = entry;
  }
  void Data(const char* bytes, size_t size) override {
    RecordScan& r = records_.back();
    // The CRC-32 is kept running over each Data chunk, so an entry delivered in pieces gets the
    // same value as one delivered whole.
    r.crc32 = static_cast<uint32_t>(
        crc32(r.crc32, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(size)));
    r.contentSize += size;
    if (keep_ != nullptr) keep_->append(bytes, size);
  }
  void End(bool ok, const std::string& error) override {
    if (!ok) records_.back().error = error;
  }

 private:
  std::vector<RecordScan>& records_;
  std::string* keep_;
};

}  // namespace

// Walks only the one entry at the recorded offset into a fresh record list, while the sink appends
// that entry's unpacked bytes to content.
bool ReadEntryContent(const std::string& path, const RecordScan& record, std::string& content,
                      std::string& error) {
  content.clear();
  const payload::FileSource file(path);
  std::vector<RecordScan> again;
  ScanSink sink(again, &content);
  payload::EntryWalker walker;
  if (file.IsOpen() && walker.WalkEntryAt(file, record.offset, sink)) return true;
  // An open failure and an entry error give different messages.
  error = file.IsOpen()
              ? path + ", entry at offset " + std::to_string(record.offset) + ": " + walker.Error()
              : "cannot open " + path;
  return false;
}

// A name ending in a dot and three digits from 002 upward marks a later disk, for example
// setup.exe.002; .001 and .abc do not.
bool IsContinuationName(const std::string& path) {
  if (path.size() < 4 || path[path.size() - 4] != '.') return false;
  const std::string digits = path.substr(path.size() - 3);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return std::stoi(digits) >= 2;
}

// Returns false only when the file cannot be opened. A file that is not an installer still
// succeeds with magicOk false, and callers must check that flag.
bool ScanInstaller(const std::string& path, FileScan& scan, std::string& error) {
  scan = FileScan{};
  scan.path = path;
  const payload::FileSource file(path);
  if (!file.IsOpen()) {
    error = "cannot open " + path;
    return false;
  }
  scan.physicalSize = file.Size();
  scan.isStub = payload::IsStubImage(file);
  scan.realEnd = scan.isStub ? payload::ReadRealEnd(file) : 0;
  scan.payloadEnd = payload::PayloadEnd(file);
  // The trailer size field is the last four bytes before the payload end; a payload end below 4
  // leaves it at 0.
  scan.trailerSizeField = scan.payloadEnd >= 4
                              ? payload::ReadU32At(file, static_cast<uint64_t>(scan.payloadEnd - 4))
                              : 0;
  payload::ReadTrailer(file, scan.trailer);
  scan.magicOk = scan.trailer.magic == payload::kMagic;
  scan.computedChecksum = payload::ChecksumOf(file, scan.trailer.trailerSize);
  scan.continuation = IsContinuationName(path);
  if (scan.isStub) {
    file.ReadAt(payload::kBuildBytesOffset, scan.buildBytes.data(), scan.buildBytes.size());
  }
  // Without the magic the trailer is not trusted, so blocks and entries are left unread.
  if (!scan.magicOk) return true;
  if (!scan.continuation) {
    const TGFileInfo info(file);
    scan.languageBlock = info.LanguageBlock();
    scan.parameterBlock = info.ParameterBlock();
    scan.webBlock = info.WebBlock();
  }
  payload::EntryWalker walker;
  // Continuation disks hold no header blocks, so the walk begins straight at the entries.
  if (scan.continuation) walker.StartAfterHeaderBlocks();
  ScanSink sink(scan.records, nullptr);
  // A walk error is kept in the scan rather than returned, so the records read before it stay
  // available for checking.
  if (!walker.Walk(file, scan.trailer, sink)) scan.walkError = walker.Error();
  return true;
}

std::vector<std::string> SeriesFrom(const std::string& path, std::string& missing) {
  missing.clear();
  payload::Trailer trailer{};
  payload::ReadTrailer(path, trailer);
  std::string current = path;
  // A spanned launcher holds no disk itself; its first disk is the same name with .001 appended.
  if (trailer.magic == payload::kMagic && (trailer.flags & payload::kFlagSpanFirstLevel) != 0)
    current = path + ".001";
  const std::string base = SpanBaseName(current);
  std::vector<std::string> files;
  // Collects disks while each one announces a next disk, stopping at disk 999. missing names the
  // first expected file that does not exist, and stays empty when the chain ends normally.
  for (int disk = 1;; ++disk) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(current, ec)) {
      missing = current;
      break;
    }
    files.push_back(current);
    payload::ReadTrailer(current, trailer);
    if (trailer.magic != payload::kMagic || (trailer.flags & payload::kFlagNextDisk) == 0 ||
        disk >= 999)
      break;
    current = DiskFileName(base, disk + 1);
  }
  return files;
}

}  // namespace tarvopack
