// Files: sizes, seeks, path facts, whole reads and writes and free space on the ANSI file
// interface.
#include "util/win/Files.h"

#include <algorithm>
#include <exception>

#include "util/PathText.h"
#include "util/win/WinHandles.h"

namespace {

// Other handles may read and write the file while it is open here.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::int64_t Join64(DWORD high, DWORD low) {
  // Example: high 1 and low 5 give 4294967301.
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// Writes size bytes in one call; the count written.
std::int64_t WriteOnce(HANDLE file, const char* data, std::int64_t size) {
  DWORD written = 0;
  if (!WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr)) return 0;
  return written;
}

// Writes all of data, in pieces when it is large; the count written.
std::int64_t WriteAll(HANDLE file, const std::string& data) {
  const auto total = static_cast<std::int64_t>(data.size());
  if (total <= kWholeWriteLimit) return WriteOnce(file, data.data(), total);
  const std::int64_t chunk = WriteChunkSize(total);
  std::int64_t done = 0;
  while (done < total) {
    const std::int64_t n = WriteOnce(file, data.data() + done, std::min(chunk, total - done));
    // A piece that writes nothing ends the loop, which could otherwise spin forever; done then
    // falls short of total.
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Reads exactly count bytes from the current position; false on a short read.
bool ReadExactly(HANDLE file, std::string& bytes, std::int64_t count) {
  try {
    // resize throws bad_alloc or length_error for a count too large, both caught here as
    // std::exception.
    bytes.resize(static_cast<std::size_t>(count));
  } catch (const std::exception&) {
    return false;  // more than this process can hold
  }
  std::int64_t done = 0;
  while (done < count) {
    // At most 16 MiB per call keeps each request well within a DWORD.
    const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(count - done, 1 << 24));
    DWORD got = 0;
    // got == 0 means the file ended early, for instance because it shrank after its size was read.
    if (!ReadFile(file, bytes.data() + done, want, &got, nullptr) || got == 0) return false;
    done += got;
  }
  return true;
}

}  // namespace

std::int64_t FileSeek64(HANDLE file, int origin, std::int64_t distance) {
  // SetFilePointer takes the low 32 bits as its distance and the high 32 through high, and writes
  // the new position's high part back into it.
  LONG high = static_cast<LONG>(distance >> 32);
  const DWORD low = SetFilePointer(file, static_cast<LONG>(distance & 0xFFFFFFFF), &high,
                                   static_cast<DWORD>(origin));
  // 0xFFFFFFFF is also a valid low part of a large position, so only a set last error means
  // failure.
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
  return Join64(static_cast<DWORD>(high), low);
}

std::int64_t FileSizeByName(const std::string& fileName) {
  WIN32_FIND_DATAA found{};
  const HANDLE first = FindFirstFileA(fileName.c_str(), &found);
  const win::UniqueFindHandle find(first);
  return find ? Join64(found.nFileSizeHigh, found.nFileSizeLow) : 0;
}

std::int64_t FileSizeByHandle(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) return -1;
  return size.QuadPart;
}

bool FileExists(const std::string& fileName) {
  const DWORD attributes = GetFileAttributesA(fileName.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& folder) {
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::string& folder) {
  const std::string path = SetTrailingBackslash(folder, false);
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  // Stops at a drive ("C:") or a share root, which cannot be made.
  const std::string parent = ParentFolder(path);
  // The results of the parent call and of CreateDirectoryA are not checked: only the final
  // existence test decides, so a folder made meanwhile by someone else still counts.
  if (!parent.empty() && parent.back() != ':' && parent.back() != '\\') ForceDirectories(parent);
  CreateDirectoryA(path.c_str(), nullptr);
  return DirectoryExists(path);
}

std::uint32_t FileDosDateTime(const std::string& fileName) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  FILETIME local{};
  WORD date = 0;
  WORD time = 0;
  if (!GetFileAttributesExA(fileName.c_str(), GetFileExInfoStandard, &data) ||
      !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
      !FileTimeToDosDateTime(&local, &date, &time)) {
    return 0;
  }
  return (static_cast<std::uint32_t>(date) << 16) | time;
}

std::string SystemTempFolder() {
  char temp[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(MAX_PATH + 1, temp);
  // GetTempPathA returns the needed size instead of the length when the path does not fit, so n
  // above MAX_PATH means failure.
  if (n == 0 || n > MAX_PATH) return "";
  return SetTrailingBackslash(std::string(temp, n), true);
}

std::string ProgramFile() {
  char path[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH + 1);
  // A truncated name fills the buffer and returns its size, MAX_PATH + 1, which is refused here.
  if (n == 0 || n > MAX_PATH) return "";
  return std::string(path, n);
}

std::string ReadFileBytes(const std::string& fileName, std::int64_t limit, std::int64_t offset) {
  std::string bytes;
  const win::UniqueFile file(CreateFileA(fileName.c_str(), GENERIC_READ, kShareAll, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return bytes;
  const std::int64_t size = FileSizeByHandle(file.get());
  // A size of -1 makes count negative, so an unreadable size ends in the empty result below.
  // Example: size 100, offset 40, limit 10 reads 10 bytes; limit 0 reads 60.
  std::int64_t count = size - offset;
  if (limit > 0 && count > limit) count = limit;
  if (offset < 0 || offset >= size || count <= 0) return bytes;
  // Any failed seek or short read gives the empty text, never part of the bytes.
  if (FileSeek64(file.get(), 0, offset) != offset || !ReadExactly(file.get(), bytes, count)) {
    return std::string();
  }
  return bytes;
}

bool WriteStringToFile(const std::string& fileName, const std::string& data, std::uint32_t fileDate,
                       bool append) {
  // An append lets others keep writing; a rewrite lets them only read.
  const DWORD share = append ? kShareAll : FILE_SHARE_READ;
  const win::UniqueFile file(CreateFileA(fileName.c_str(), GENERIC_WRITE, share, nullptr,
                                         append ? OPEN_ALWAYS : CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  if (append && FileSeek64(file.get(), 2, 0) < 0) return false;
  const bool whole = WriteAll(file.get(), data) == static_cast<std::int64_t>(data.size());
  // The date is set only after a complete write; a short write leaves the file's time as the write
  // made it.
  if (whole && fileDate != 0) SetFileDosDate(file.get(), fileDate);
  return whole;
}

bool AppendStringToFile(const std::string& fileName, const std::string& data,
                        std::uint32_t fileDate) {
  const win::UniqueFile file(CreateFileA(fileName.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file || FileSeek64(file.get(), 2, 0) < 0) return false;
  const auto size = static_cast<std::int64_t>(data.size());
  // A single WriteFile call, without the chunking that WriteStringToFile uses.
  const bool whole = WriteOnce(file.get(), data.data(), size) == size;
  if (whole && fileDate != 0) SetFileDosDate(file.get(), fileDate);
  return whole;
}

namespace {

using FreeSpaceExFn = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// Looked up once per process: systems before it lack the 64-bit query.
FreeSpaceExFn FreeSpaceEx() {
  // A missing function leaves fn null, and DiskFreeSpace then falls back to the cluster query.
  static const FreeSpaceExFn fn = [] {
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const FARPROC proc = kernel ? GetProcAddress(kernel, "GetDiskFreeSpaceExA") : nullptr;
    return reinterpret_cast<FreeSpaceExFn>(reinterpret_cast<void (*)()>(proc));
  }();
  return fn;
}

bool FreeToCaller(FreeSpaceExFn query, const std::string& root, double& bytes) {
  ULARGE_INTEGER available{};
  ULARGE_INTEGER total{};
  ULARGE_INTEGER free{};
  // Only the bytes available to the caller are kept; total and free are read but unused.
  if (root.empty() || !query(root.c_str(), &available, &total, &free)) return false;
  bytes = static_cast<double>(available.QuadPart);
  return true;
}

}  // namespace

void SetFileDosDate(HANDLE file, std::uint32_t dosDateTime) {
  FILETIME local{};
  FILETIME utc{};
  // Date in the high word, time in the low, the packing FileDosDateTime produces; only the
  // last-write time changes.
  if (DosDateTimeToFileTime(HIWORD(dosDateTime), LOWORD(dosDateTime), &local) &&
      LocalFileTimeToFileTime(&local, &utc)) {
    SetFileTime(file, nullptr, nullptr, &utc);
  }
}

bool QueryDriveClusters(const std::string& root, DriveClusters& clusters) {
  // An empty root would name the current drive.
  if (root.empty()) return false;
  DWORD sectorsPerCluster = 0;
  DWORD bytesPerSector = 0;
  DWORD freeClusters = 0;
  DWORD totalClusters = 0;
  if (!GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                         &totalClusters))
    return false;
  // Multiplied in 64 bits, so large clusters cannot overflow a DWORD.
  clusters.bytesPerCluster = static_cast<std::uint64_t>(sectorsPerCluster) * bytesPerSector;
  clusters.freeClusters = freeClusters;
  return true;
}

double DiskFreeSpace(const std::string& path) {
  double bytes = -1;
  if (const FreeSpaceExFn query = FreeSpaceEx()) {
    // The drive letter's root is tried only when the first root fails; bytes stays -1 unless one
    // call succeeds.
    if (!FreeToCaller(query, DriveRootOf(path, false), bytes)) {
      FreeToCaller(query, DriveRootOf(path, true), bytes);
    }
    return bytes;
  }
  DriveClusters clusters;
  // Example: 8 sectors of 512 bytes make 4096-byte clusters, and 1000 free clusters give 4096000
  // bytes.
  if (QueryDriveClusters(DriveRootOf(path, true), clusters))
    bytes = static_cast<double>(clusters.bytesPerCluster) * clusters.freeClusters;
  return bytes;
}
