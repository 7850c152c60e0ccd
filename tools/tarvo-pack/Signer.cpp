// Signer: the signing step of a build and its checks (see Signer.h).
#include "tarvo-pack/Signer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include "payload/ByteSource.h"
#include "payload/PayloadFormat.h"
#include "payload/StubImage.h"
#include "tarvo-pack/InstallerCheck.h"
#include "tarvo-pack/InstallerScan.h"

namespace tarvopack {

namespace {

// Files are read in chunks of 1 MiB, so hashing a large installer never holds the whole range in
// memory.
constexpr size_t kReadSize = 1 << 20;

// CRC-32 of the bytes from `from` up to `to`; false when they are not all there.
bool CrcOfRange(const std::string& path, uint64_t from, uint64_t to, uint32_t& crc) {
  // Refuses a range that runs past the file's end before reading anything, so a short file gives
  // false rather than a checksum of fewer bytes.
  const payload::FileSource file(path);
  if (!file.IsOpen() || file.Size() < to) return false;
  std::vector<char> buffer(kReadSize);
  uLong sum = crc32(0L, nullptr, 0);
  // A span of 2.5 MiB is read as 1 MiB, then 1 MiB, then 0.5 MiB, and each chunk is folded into
  // the running sum.
  for (uint64_t at = from; at < to;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(to - at, buffer.size()));
    if (file.ReadAt(at, buffer.data(), want) != want) return false;
    sum = crc32(sum, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(want));
    at += want;
  }
  crc = static_cast<uint32_t>(sum);
  return true;
}

// The exit status of a finished std::system call; -1 when the command could not be run.
int ExitStatus(int result) {
#if defined(_WIN32)
  return result;
#else
  // A command killed by a signal gives -1, not a status, so SignFile treats it as a failure like
  // any other nonzero result.
  if (result == -1 || !WIFEXITED(result)) return -1;
  return WEXITSTATUS(result);
#endif
}

// The character after each '%' is skipped, so "%%2" is a percent sign followed by a literal 2 and
// gives false, while "%2" gives true.
bool NamesSignedCopy(const std::string& command) {
  for (size_t i = 0; i + 1 < command.size(); ++i) {
    if (command[i] != '%') continue;
    if (command[i + 1] == '2') return true;
    ++i;  // "%%" and "%1"
  }
  return false;
}

}  // namespace

// Each '%' must pair with the character after it. A lone '%' at the end is reported as "%", and a
// command without any %1 is refused even if it has %2.
std::string CheckSignCommand(const std::string& command) {
  bool namesFile = false;
  for (size_t i = 0; i < command.size(); ++i) {
    if (command[i] != '%') continue;
    const char next = i + 1 < command.size() ? command[i + 1] : '\0';
    if (next != '1' && next != '2' && next != '%')
      return "\"%" + std::string(next == '\0' ? "" : std::string(1, next)) +
             "\" in the signing command: only %1 (the file), %2 (a signed copy) and %% (a "
             "percent sign) are replaced";
    namesFile = namesFile || next == '1';
    ++i;
  }
  if (!namesFile) return "the signing command must name the file to sign as %1";
  return "";
}

// One pass from left to right: the inserted paths are never scanned again, so a path that itself
// contains "%1" is kept as it stands.
std::string ExpandSignCommand(const std::string& command, const std::string& file,
                              const std::string& signedCopy) {
  std::string out;
  for (size_t i = 0; i < command.size(); ++i) {
    const char next = i + 1 < command.size() ? command[i + 1] : '\0';
    if (command[i] == '%' && (next == '1' || next == '2' || next == '%')) {
      out += next == '1' ? file : next == '2' ? signedCopy : "%";
      ++i;
    } else {
      out.push_back(command[i]);
    }
  }
  return out;
}

// The steps run in this order. First the recorded end and the CRC of the signed range are taken
// from the untouched file. Then the command runs, the copy is moved into place, and the end, the
// CRC and a full scan are compared against the first readings.
bool SignFile(const std::string& command, const std::string& path, std::string& error) {
  error = CheckSignCommand(command);
  if (!error.empty()) return false;
  int64_t realEnd = 0;
  {
    const payload::FileSource file(path);
    if (payload::IsStubImage(file)) realEnd = payload::ReadRealEnd(file);
  }
  uint32_t before = 0;
  // A file that is not a stub image leaves realEnd at 0, which this test refuses together with
  // ends that lie inside the skipped head.
  if (realEnd <= static_cast<int64_t>(payload::kChecksumSkippedHead) ||
      !CrcOfRange(path, payload::kChecksumSkippedHead, static_cast<uint64_t>(realEnd), before)) {
    error = "only a file that starts with the stub and records its length can be signed";
    return false;
  }
  const std::string copy = path + ".signed";
  const bool usesCopy = NamesSignedCopy(command);
  std::error_code ec;
  // A stale copy from an earlier run is removed first, so a copy found after the command can only
  // have been written by this run.
  std::filesystem::remove(copy, ec);
  const std::string line = ExpandSignCommand(command, path, copy);
  // Flushes this process's buffered output so it appears before anything the command prints.
  std::fflush(nullptr);
  const int status = ExitStatus(std::system(line.c_str()));
  if (status != 0) {
    std::filesystem::remove(copy, ec);
    error = "the signing command failed (exit status " + std::to_string(status) + "): " + line;
    return false;
  }
  if (usesCopy) {
    // A failed rename is taken to mean the command wrote no copy, and the copy is removed again.
    std::filesystem::rename(copy, path, ec);
    if (ec) {
      std::filesystem::remove(copy, ec);
      error = "the signing command left no signed copy at " + copy;
      return false;
    }
  }
  int64_t endAfter = 0;
  {
    const payload::FileSource file(path);
    if (payload::IsStubImage(file)) endAfter = payload::ReadRealEnd(file);
  }
  if (endAfter != realEnd) {
    error = "the signing command changed the recorded length at 0xF8..0xFF";
    return false;
  }
  uint32_t after = 0;
  if (!CrcOfRange(path, payload::kChecksumSkippedHead, static_cast<uint64_t>(realEnd), after) ||
      after != before) {
    error = "the signing command changed the file between its header (the first " +
            std::to_string(payload::kChecksumSkippedHead) + " bytes) and its recorded end (" +
            std::to_string(realEnd) +
            "): a signer may change only the PE header and append after the end";
    return false;
  }
  FileScan scan;
  if (!ScanInstaller(path, scan, error)) return false;
  const Verdict verdict = CheckFile(scan);
  if (!verdict.Sound()) {
    // Only the first problem of the verdict is reported.
    error = "the signed file does not verify: " + verdict.problems.front();
    return false;
  }
  return true;
}

}  // namespace tarvopack
