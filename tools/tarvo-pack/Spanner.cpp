// Spanner: cutting an installer into a spanned set (see Spanner.h).
#include "tarvo-pack/Spanner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "payload/ByteSource.h"
#include "payload/Checksum.h"
#include "payload/PayloadWriter.h"
#include "payload/UnPackRules.h"
#include "tarvo-pack/HostFiles.h"
#include "tarvo-pack/InstallerScan.h"

namespace tarvopack {

namespace {

// A disk must hold at least this many bytes beyond the first disk's fixed overhead, or the split
// is refused before anything is written.
constexpr uint64_t kMinEntryRoom = 4096;

// A job is the copy instruction given to the writer; size is its record's length on disk and is
// what the disk filling counts against each disk's room.
struct SizedJob {
  payload::EntryJob job;
  uint64_t size = 0;
};

// Removes the scratch file of re-cut entries when the split ends, however it ends.
class ScratchFile {
 public:
  // Nothing is created until the first Append. The destructor removes the path even when it was
  // never written, and only on scope exit, so the scratch file outlives the writer calls that read
  // from it.
  explicit ScratchFile(std::string path) : path_(std::move(path)) {}
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& Path() const { return path_; }
  // Appends a record and returns where it starts.
  bool Append(const std::string& record, uint64_t& offset) {
    // Opened lazily with truncation, so a file left over from an earlier run is replaced rather
    // than appended to.
    if (!out_.is_open()) out_.open(path_, std::ios::binary | std::ios::trunc);
    offset = size_;
    out_.write(record.data(), static_cast<std::streamsize>(record.size()));
    size_ += record.size();
    return static_cast<bool>(out_);
  }
  bool Close() {
    if (out_.is_open()) out_.close();
    // With no Append ever made the stream was never opened and does not count as failed, so this
    // returns true.
    return !out_.fail();
  }

 private:
  std::string path_;
  std::ofstream out_;
  uint64_t size_ = 0;
};

// The checks run in order and the first one that fails sets the message. The result is true only
// when none of them set it.
bool CheckSplittable(const FileScan& scan, std::string& error) {
  const std::string& path = scan.path;
  if (!scan.magicOk)
    error = path + " is not an installer (no trailer)";
  else if (scan.continuation || (scan.trailer.flags & payload::kFlagNextDisk))
    error = path + " is a disk of a spanned set, not a whole installer";
  else if (!scan.isStub)
    error = path + " does not start with a stub";
  else if (scan.trailer.flags & payload::kFlagSpanFirstLevel)
    error = path + " is a spanned launcher already";
  else if (scan.trailer.webInstaller)
    error = path + " is a web installer (it carries no files)";
  else if (scan.trailer.agent)
    error = path + " is an update agent (it carries no files)";
  else if (scan.trailer.headerBlocks > 3)
    error = path + " has more header blocks than this builder knows";
  else if (!payload::ChecksumPasses(scan.computedChecksum, scan.trailer.checksum))
    error = path + " fails its checksum";
  else if (!scan.walkError.empty())
    error = path + ": " + scan.walkError;
  return error.empty();
}

uint64_t RecordSize(const RecordScan& r) {
  // A record is its 4-byte length field plus the magnitude of the stored length; a negative
  // length, such as -100 for a raw entry, gives 104.
  return 4 + static_cast<uint64_t>(r.length > 0 ? r.length : -static_cast<int64_t>(r.length));
}

// The most decoded bytes whose record (in stored blocks, the largest form) fits into room.
uint64_t DecodedRoom(uint64_t room) {
  // Starts from room minus the length field and lowers the guess by however much the stored form
  // overshoots. If room were 1000 and 996 bytes stored took 1010 with the field, the guess would
  // drop by 10 to 986 and be tested again.
  uint64_t decoded = room > 4 ? room - 4 : 0;
  while (decoded > 0 && 4 + payload::StoredStreamSize(decoded) > room)
    decoded -= std::min<uint64_t>(decoded, 4 + payload::StoredStreamSize(decoded) - room);
  return decoded;
}

bool AppendRecord(const std::string& decoded, int level, const std::string& what,
                  ScratchFile& scratch, std::vector<SizedJob>& jobs, std::string& error) {
  std::string record;
  // The record goes to the end of the scratch file, and the job points at that offset and length,
  // so the writer later copies it from there like any other record.
  if (!payload::EncodeEntryRecord(decoded, level, record)) {
    error = "cannot encode " + what;
    return false;
  }
  SizedJob sized;
  sized.job.kind = payload::EntryJob::Kind::FileRecord;
  sized.job.sourcePath = scratch.Path();
  sized.job.length = record.size();
  sized.size = record.size();
  if (!scratch.Append(record, sized.job.offset)) {
    error = "cannot write " + scratch.Path();
    return false;
  }
  jobs.push_back(std::move(sized));
  return true;
}

// An entry another builder stored raw without a header: the stub passes over it, but it keeps its
// place, now as a zlib stream like every record this builder writes.
bool RewrapHeadless(const FileScan& scan, const RecordScan& r, uint64_t room, int level,
                    ScratchFile& scratch, std::vector<SizedJob>& jobs, std::string& error) {
  // Headless entries carry a non-positive length, so negating it gives their raw byte count; the 4
  // added to the offset skips the length field.
  const uint64_t size = static_cast<uint64_t>(-static_cast<int64_t>(r.length));
  if (size > DecodedRoom(room)) {
    error = "the entry at offset " + std::to_string(r.offset) +
            " has no header and is larger than a disk";
    return false;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  const payload::FileSource file(scan.path);
  if (size > 0 && file.ReadAt(r.offset + 4, bytes.data(), bytes.size()) != bytes.size()) {
    error = "cannot read the entry at offset " + std::to_string(r.offset) + " of " + scan.path;
    return false;
  }
  return AppendRecord(bytes, level, "the entry at offset " + std::to_string(r.offset), scratch,
                      jobs, error);
}

// Decodes an entry (larger than a disk, or stored raw by another builder) and stores it again as
// zlib streams of the same name, in pieces that fit a disk even where they do not compress.
bool RecutEntry(const FileScan& scan, const RecordScan& r, uint64_t room, int level,
                ScratchFile& scratch, std::vector<SizedJob>& jobs, std::string& error) {
  if (!r.hasHeader) {
    // Only non-positive lengths are raw entries that can be rewrapped. A headless entry with a
    // positive length reaches here only because it is larger than a disk, and it cannot be cut.
    if (r.length <= 0) return RewrapHeadless(scan, r, room, level, scratch, jobs, error);
    error = "the entry at offset " + std::to_string(r.offset) +
            " has no header and is larger than a disk";
    return false;
  }
  std::string content;
  if (!ReadEntryContent(scan.path, r, content, error)) return false;
  uint64_t at = 0;
  // The do-while still writes one record for an empty file, so the entry keeps its place.
  do {
    const std::string header =
        at == 0 ? r.info.header : payload::EntryHeader(r.info.name, r.info.dosTime);
    if (DecodedRoom(room) <= header.size() + 1) {
      error = "a disk has no room for a piece of " + r.info.name;
      return false;
    }
    const uint64_t piece =
        std::min<uint64_t>(content.size() - at, DecodedRoom(room) - header.size() - 1);
    if (!AppendRecord(header + std::string(1, '\0') + content.substr(at, piece), level,
                      "a piece of " + r.info.name, scratch, jobs, error))
      return false;
    at += piece;
  } while (at < content.size());
  return true;
}

payload::ContainerPlan BasePlan(const FileScan& scan, const SplitSettings& settings) {
  payload::ContainerPlan plan;
  plan.trailer = scan.trailer;
  // Both span flags are cleared here, so each disk and the launcher sets only the flags that
  // belong to it.
  plan.trailer.flags &=
      static_cast<uint8_t>(~(payload::kFlagNextDisk | payload::kFlagSpanFirstLevel));
  plan.buildBytes = scan.buildBytes;
  // The checksum stays enabled unless the input had it disabled.
  plan.checksum = scan.trailer.checksum != payload::kChecksumDisabled;
  plan.threads = settings.threads;
  return plan;
}

}  // namespace

bool SplitInstaller(const std::string& input, const std::string& launcherPath,
                    const SplitSettings& settings, std::vector<BuiltFile>& files,
                    std::string& error) {
  FileScan scan;
  if (!ScanInstaller(input, scan, error) || !CheckSplittable(scan, error)) return false;
  std::string stub;
  // The stub is everything before the payload's start offset, taken from the input as it lies on
  // disk.
  if (!ReadFileHead(input, static_cast<size_t>(scan.trailer.startOffset), stub, error))
    return false;
  // Back to the bare stub: the writer puts this build's bytes and the new lengths there. A signed
  // installer's certificate-table entry points past its end: the set's files carry no table.
  std::fill(stub.begin() + payload::kBuildBytesOffset, stub.begin() + payload::kPeSignatureOffset,
            '\0');
  if (stub.size() >= payload::kPeCertificateEntryOffset + 8)
    std::fill_n(stub.begin() + payload::kPeCertificateEntryOffset, 8, '\0');
  std::vector<std::string> blocks = {scan.languageBlock, scan.parameterBlock};
  if (scan.trailer.headerBlocks >= 3) blocks.push_back(scan.webBlock);

  // The first disk also carries the stub, the trailer and each header block with its 4-byte
  // length. A 50000-byte stub with blocks of 200 and 300 bytes costs 50000 + 204 + 304 plus the
  // trailer.
  uint64_t firstOverhead = stub.size() + payload::kTrailerSize;
  for (const std::string& b : blocks) firstOverhead += 4 + b.size();
  if (settings.diskSize < firstOverhead + kMinEntryRoom) {
    error = "a disk of " + std::to_string(settings.diskSize) +
            " bytes is too small: the first disk needs " + std::to_string(firstOverhead) +
            " bytes for the stub, the header blocks and the trailer, and room for entries";
    return false;
  }
  const uint64_t firstRoom = settings.diskSize - firstOverhead;
  // Later disks hold only entries and a trailer, so they get more room than the first.
  const uint64_t room = settings.diskSize - payload::kTrailerSize;

  std::error_code ec;
  if (!FolderOf(launcherPath).empty())
    std::filesystem::create_directories(FolderOf(launcherPath), ec);
  ScratchFile scratch(launcherPath + ".pieces");
  std::vector<SizedJob> jobs;
  for (const RecordScan& r : scan.records) {
    if (r.isBlock) continue;
    // Raw entries of other builders are stored again: every record written carries a check.
    if (r.length > 0 && RecordSize(r) <= room) {
      SizedJob sized;
      sized.job.kind = payload::EntryJob::Kind::FileRecord;
      sized.job.sourcePath = input;
      sized.job.offset = r.offset;
      sized.job.length = RecordSize(r);
      sized.size = sized.job.length;
      jobs.push_back(std::move(sized));
    } else if (!RecutEntry(scan, r, room, settings.level, scratch, jobs, error)) {
      return false;
    }
  }
  // The scratch file must be closed before the writer reads the re-cut records from it.
  if (!scratch.Close()) {
    error = "cannot write " + scratch.Path();
    return false;
  }

  // Fill each disk in entry order.
  std::vector<std::vector<payload::EntryJob>> disks(1);
  uint64_t left = firstRoom;
  for (SizedJob& sized : jobs) {
    // Every job is at most room bytes, so it always fits a fresh disk. If the first job is larger
    // than firstRoom, disk 1 carries only the stub and the header blocks.
    if (sized.size > left) {
      disks.emplace_back();
      left = room;
    }
    left -= sized.size;
    disks.back().push_back(std::move(sized.job));
  }

  std::vector<BuiltFile> written;
  for (size_t i = 0; i < disks.size(); ++i) {
    payload::ContainerPlan plan = BasePlan(scan, settings);
    if (i == 0) {
      plan.stub = stub;
      plan.blocks = blocks;
      plan.finish = settings.finish;
    }
    // Every disk but the last is flagged as having a successor.
    if (i + 1 < disks.size()) plan.trailer.flags |= payload::kFlagNextDisk;
    plan.entries = std::move(disks[i]);
    BuiltFile file{
        DiskFileName(launcherPath, static_cast<int>(i + 1)), "disk " + std::to_string(i + 1), {}};
    payload::ProgressFn progress;
    if (settings.progress) {
      // The lambda captures the loop's own file, so progress reports name the disk being written.
      progress = [&settings, &file](uint32_t done, uint32_t total, uint64_t bytes) {
        settings.progress(file.path, done, total, bytes);
      };
    }
    if (!payload::WriteContainer(file.path, plan, progress, file.stats, error)) {
      error = file.path + ": " + error;
      return false;
    }
    written.push_back(file);
  }

  // The launcher last: it may replace the input file itself.
  payload::ContainerPlan launcher = BasePlan(scan, settings);
  launcher.stub = stub;
  launcher.blocks = blocks;
  launcher.trailer.flags |= payload::kFlagSpanFirstLevel;
  launcher.finish = settings.finish;
  BuiltFile file{launcherPath, "launcher", {}};
  if (!payload::WriteContainer(launcherPath, launcher, {}, file.stats, error)) {
    error = launcherPath + ": " + error;
    return false;
  }
  // The launcher comes first in files, followed by the disks in order.
  files.push_back(file);
  files.insert(files.end(), written.begin(), written.end());
  // Disks left over from an earlier, longer set would only confuse whoever copies the set.
  for (int n = static_cast<int>(disks.size()) + 1; n <= 999; ++n)
    std::remove(DiskFileName(launcherPath, n).c_str());
  return true;
}

}  // namespace tarvopack
