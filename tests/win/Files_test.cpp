// The file and disk helpers on real folders under Wine: sizes and seeks, reads and writes, free
// space, deletion by mask and of trees (links included), searches and the self-deletion script.
#include "util/win/Files.h"

#include <winioctl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScratchTree.h"
#include "util/win/WinHandles.h"
#include "WinTestSupport.h"

namespace {

using Scratch = wintest::ScratchTree;

// Each byte mixes the index times 7 with the index divided by 251, so the sequence does not repeat
// every 256 bytes. Byte 0 is 0, but byte 256 is 1792 + 1 = 1793, which masks to 1. A shifted or
// duplicated piece in a read or write therefore shows as a mismatch.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// Replaces all of the file's attributes with read-only alone. The return value is ignored, so a
// failure shows only in later checks.
void MakeReadOnly(const std::string& file) {
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY);
}

TEST(Files, SizesAndSeeks) {
  Scratch dir;
  const std::string file = dir.Put("sized.bin", Pattern(3000));
  // A missing file gives 0 by name, while an invalid handle gives -1.
  EXPECT_EQ(FileSizeByName(file), 3000);
  EXPECT_EQ(FileSizeByName(dir.At("missing.bin")), 0);
  const win::UniqueFile h(
      CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(h);
  EXPECT_EQ(FileSizeByHandle(h.get()), 3000);
  // The origin runs begin, current, end as 0, 1, 2. So 100 from the start is 100, then 50 more
  // gives 150, then 1000 back from the 3000-byte end gives 2000.
  EXPECT_EQ(FileSeek64(h.get(), 0, 100), 100);
  EXPECT_EQ(FileSeek64(h.get(), 1, 50), 150);
  EXPECT_EQ(FileSeek64(h.get(), 2, -1000), 2000);
  // The high half travels: a position past 4 GiB is legal without any data there.
  const std::int64_t beyond = (std::int64_t{5} << 30) + 7;
  EXPECT_EQ(FileSeek64(h.get(), 0, beyond), beyond);
  // A position before the start fails and yields -1 rather than wrapping.
  EXPECT_EQ(FileSeek64(h.get(), 0, -1), -1) << "before the start";
  EXPECT_EQ(FileSizeByHandle(INVALID_HANDLE_VALUE), -1);
}

TEST(Files, ReadFileBytesCases) {
  Scratch dir;
  const std::string bytes = Pattern(300);
  const std::string file = dir.Put("r.bin", bytes);
  struct Case {
    const char* name;
    std::int64_t limit, offset;
    std::string expected;
  } cases[] = {
      {"whole file", 0, 0, bytes},
      {"limit above the size", 1000, 0, bytes},
      {"limit and offset", 50, 100, bytes.substr(100, 50)},
      {"offset to the end", 0, 250, bytes.substr(250)},
      {"last byte", 0, 299, bytes.substr(299)},
      {"offset at the end", 0, 300, ""},
      {"offset beyond the end", 0, 301, ""},
      {"negative offset", 0, -1, ""},
  };
  // A limit of 0 reads to the end of the file, and a limit above the size is cut to it. An offset
  // at or past the end, or below zero, yields an empty string. Example: limit 50 at offset 100
  // returns bytes 100 to 149.
  for (const Case& c : cases)
    EXPECT_EQ(ReadFileBytes(file, c.limit, c.offset), c.expected) << c.name;
  EXPECT_EQ(ReadFileBytes(dir.At("missing.bin"), 0, 0), "");
  EXPECT_EQ(ReadFileBytes(dir.Put("empty.bin", ""), 0, 0), "");
  // Others keep their access: a file held open for writing is still read.
  const win::UniqueFile writer(CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(writer);
  // This read succeeds only if the helper's open grants write sharing to the writer held above.
  EXPECT_EQ(ReadFileBytes(file, 10, 0), bytes.substr(0, 10));
}

TEST(Files, WriteAppendAndDate) {
  Scratch dir;
  const std::string file = dir.At("w.txt");
  EXPECT_TRUE(WriteStringToFile(file, "first", 0, false));
  EXPECT_TRUE(WriteStringToFile(file, "second", 0, false));
  EXPECT_EQ(ReadFileBytes(file, 0, 0), "second") << "truncated";
  // With the flag true the bytes go after the existing content, and the next check shows the flag
  // also creates a missing file.
  EXPECT_TRUE(WriteStringToFile(file, "+more", 0, true));
  EXPECT_EQ(ReadFileBytes(file, 0, 0), "second+more");
  EXPECT_TRUE(WriteStringToFile(dir.At("new.txt"), "made", 0, true)) << "append creates";
  EXPECT_TRUE(AppendStringToFile(dir.At("log.txt"), "a\r\n", 0));
  EXPECT_TRUE(AppendStringToFile(dir.At("log.txt"), "b\r\n", 0));
  EXPECT_EQ(ReadFileBytes(dir.At("log.txt"), 0, 0), "a\r\nb\r\n");
  EXPECT_TRUE(WriteStringToFile(dir.At("empty.txt"), "", 0, false));
  EXPECT_TRUE(FileExists(dir.At("empty.txt")));
  // A missing parent folder is not created, so both writers fail.
  EXPECT_FALSE(WriteStringToFile(dir.At("no\\such\\folder.txt"), "x", 0, false));
  EXPECT_FALSE(AppendStringToFile(dir.At("no\\such\\folder.txt"), "x", 0));

  // 2005-04-20 13:45:30 local, packed: the date the entries of an installer carry.
  const std::uint32_t dosDate =
      (((2005 - 1980) << 9 | 4 << 5 | 20) << 16) | (13 << 11 | 45 << 5 | 15);
  // The packing puts the date in the high 16 bits (years since 1980 shifted by 9, month by 5, then
  // day). The time goes in the low 16 bits (hour by 11, minute by 5, then seconds halved, so 15
  // stands for 30). A non-zero date is stamped on the file and read back unchanged.
  EXPECT_TRUE(WriteStringToFile(dir.At("dated.txt"), "x", dosDate, false));
  EXPECT_EQ(FileDosDateTime(dir.At("dated.txt")), dosDate);
  EXPECT_TRUE(AppendStringToFile(dir.At("dated2.txt"), "x", dosDate));
  EXPECT_EQ(FileDosDateTime(dir.At("dated2.txt")), dosDate);
  EXPECT_TRUE(WriteStringToFile(dir.At("dated.txt"), "y", 0, true));
  EXPECT_NE(FileDosDateTime(dir.At("dated.txt")), dosDate)
      << "a write without a date leaves the system's time (now)";
  // A missing file yields 0.
  EXPECT_EQ(FileDosDateTime(dir.At("missing.txt")), 0u);
}

TEST(Files, LargeWritesGoInPiecesAndArriveWhole) {
  Scratch dir;
  // The sizes sit at exactly 1 MiB, one byte past it, and 5 bytes past 3 MiB. Each is written,
  // appended to and compared byte for byte, so a lost, doubled or reordered piece fails.
  for (std::size_t size : {std::size_t{1048576}, std::size_t{1048577}, std::size_t{3 << 20} + 5}) {
    const std::string bytes = Pattern(size);
    const std::string file = dir.At("big" + std::to_string(size) + ".bin");
    EXPECT_TRUE(WriteStringToFile(file, bytes, 0, false)) << size;
    EXPECT_TRUE(WriteStringToFile(file, "tail", 0, true)) << size;
    EXPECT_EQ(ReadFileBytes(file, 0, 0), bytes + "tail") << size;
  }
}

TEST(Files, DiskFreeSpaceCases) {
  Scratch dir;
  const std::string file = dir.Put("f.txt", "x");
  struct Case {
    const char* name;
    std::string path;
    bool expectSpace;
  } cases[] = {
      {"temporary folder", dir.Path(), true},
      {"a file: the letter's root answers", file, true},
      {"drive root", "C:\\", true},
      {"two-character drive", "c:", true},
      {"forward slashes", "C:/windows", true},
      {"unknown share", "\\\\nosuchserver\\share\\dir", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    // -1 marks failure, which an unreachable share and an empty path both give. A file path, a
    // bare letter or a forward-slashed path resolves to its drive.
    const double free = DiskFreeSpace(c.path);
    if (c.expectSpace) {
      EXPECT_GT(free, 0) << c.name;
    } else {
      EXPECT_EQ(free, -1) << c.name;
    }
  }
}

TEST(Files, DeleteFilesByMaskKeepsFoldersAndReadOnlyWithoutTheFlag) {
  Scratch dir;
  dir.Put("a.txt", "a");
  dir.Put("b.txt", "b");
  dir.Put("c.log", "c");
  MakeReadOnly(dir.Put("r.txt", "r"));
  // A folder whose name matches the mask checks that only files are deleted.
  ForceDirectories(dir.At("folder.txt"));
  // True here because files matched; once nothing matches, the result is false.
  EXPECT_TRUE(DeleteFilesByMask(dir.At("*.txt"), false));
  EXPECT_FALSE(FileExists(dir.At("a.txt")));
  EXPECT_FALSE(FileExists(dir.At("b.txt")));
  EXPECT_TRUE(FileExists(dir.At("r.txt"))) << "read-only stays without the flag";
  EXPECT_TRUE(FileExists(dir.At("c.log")));
  EXPECT_TRUE(DirectoryExists(dir.At("folder.txt")));
  EXPECT_TRUE(DeleteFilesByMask(dir.At("*.txt"), true));
  EXPECT_FALSE(FileExists(dir.At("r.txt"))) << "the flag clears read-only";
  EXPECT_FALSE(DeleteFilesByMask(dir.At("*.txt"), true)) << "nothing matches any more";
  // A mask in a missing folder also gives false.
  EXPECT_FALSE(DeleteFilesByMask(dir.At("nothere\\*.*"), true));
}

TEST(Files, RemoveTreeCases) {
  {
    Scratch dir;
    dir.Put("t\\a.txt", "a");
    dir.Put("t\\s1\\s2\\deep.txt", "d");
    MakeReadOnly(dir.Put("t\\s1\\ro.txt", "r"));
    // Removal goes on past a read-only file. Everything else under the tree, s1\s2 included, is
    // removed, and only the file and its parent folders remain.
    EXPECT_FALSE(RemoveTree(dir.At("t"), false)) << "a read-only file keeps the tree";
    EXPECT_TRUE(FileExists(dir.At("t\\s1\\ro.txt")));
    EXPECT_FALSE(FileExists(dir.At("t\\a.txt"))) << "the rest is deleted";
    EXPECT_FALSE(DirectoryExists(dir.At("t\\s1\\s2")));
    EXPECT_TRUE(RemoveTree(dir.At("t"), true));
    EXPECT_FALSE(DirectoryExists(dir.At("t")));
    // Removing a tree that is already gone, or an empty path, reports false.
    EXPECT_FALSE(RemoveTree(dir.At("t"), true)) << "no longer there";
    EXPECT_FALSE(RemoveTree("", true));
  }
  {
    Scratch dir;
    dir.Put("t\\a.txt", "a");
    const std::string busy = dir.Put("t\\sub\\busy.txt", "b");
    // Shares reading only, so deleting busy.txt is refused while this handle lives.
    const win::UniqueFile hold(CreateFileA(busy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(hold);
    // The open file stops removal even with the read-only flag set, yet its sibling is still
    // deleted.
    EXPECT_FALSE(RemoveTree(dir.At("t"), true)) << "a file in use";
    EXPECT_FALSE(FileExists(dir.At("t\\a.txt")));
    EXPECT_TRUE(FileExists(busy));
  }
  {
    Scratch dir;
    const std::string trailing = dir.At("t") + "\\";
    dir.Put("t\\x\\y.txt", "y");
    // A trailing backslash is accepted as naming the same folder.
    EXPECT_TRUE(RemoveTree(trailing, false)) << "a final backslash";
  }
}

// ---- Links --------------------------------------------------------------------------------------

using UnixNameFn = char*(CDECL*)(LPCWSTR);

// Wine maps Windows paths onto its host; null on Windows itself.
UnixNameFn UnixNameOf() {
  // GetProcAddress yields null when kernel32 lacks this export, and the casts carry that null
  // through.
  const FARPROC proc = GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
  return reinterpret_cast<UnixNameFn>(reinterpret_cast<void (*)()>(proc));
}

std::string UnixPath(const std::string& path) {
  const UnixNameFn toUnix = UnixNameOf();
  wchar_t wide[MAX_PATH + 1] = {};
  // Converts through the ANSI code page into at most MAX_PATH wide characters; the zeroed buffer
  // keeps the result terminated.
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  char* unix = toUnix ? toUnix(wide) : nullptr;
  // Empty when the mapping function is absent or the path has no host name.
  if (!unix) return "";
  std::string result(unix);
  // The name comes from the process heap and is freed there once copied.
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

// A junction (Windows) from link to target.
bool MakeJunction(const std::string& link, const std::string& target) {
  // The link starts as an empty folder, and the reparse point is set on it below.
  if (!CreateDirectoryA(link.c_str(), nullptr)) return false;
  // These flags open the folder itself rather than what it may point to, with the write access
  // that setting a reparse point needs.
  win::UniqueFile h(CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                nullptr));
  wchar_t wide[MAX_PATH + 1] = {};
  MultiByteToWideChar(CP_ACP, 0, ("\\??\\" + target).c_str(), -1, wide, MAX_PATH);
  const std::wstring substitute(wide);
  const auto bytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  std::vector<BYTE> buffer(16 + bytes + 2 * sizeof(wchar_t), 0);
  auto put16 = [&](std::size_t at, WORD v) { memcpy(buffer.data() + at, &v, 2); };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  memcpy(buffer.data(), &tag, 4);
  put16(4, static_cast<WORD>(buffer.size() - 8));
  put16(8, 0);
  put16(10, bytes);
  put16(12, static_cast<WORD>(bytes + 2));
  put16(14, 0);
  memcpy(buffer.data() + 16, substitute.c_str(), bytes);
  DWORD returned = 0;
  const bool made =
      h && DeviceIoControl(h.get(), FSCTL_SET_REPARSE_POINT, buffer.data(),
                           static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
  h.reset();  // an open folder is not removed at once
  // A failed attempt leaves no empty folder behind, so the host-link fallback can create a link by
  // that name.
  if (!made) RemoveDirectoryA(link.c_str());
  return made;
}

// A link to a folder by whatever means this system has: a junction on Windows, a host symbolic
// link under Wine (Wine's own API creates neither). Empty when none could be made; otherwise how
// it was made.
std::string MakeFolderLink(const std::string& link, const std::string& target) {
  if (MakeJunction(link, target)) return "junction";
  // Reached only when the junction failed; the host's ln needs host paths.
  const std::string unixLink = UnixPath(link);
  const std::string unixTarget = UnixPath(target);
  // Wine hands a host program its arguments with any quotes left in, so only plain paths work.
  if (unixLink.empty() || unixTarget.empty() ||
      (unixLink + unixTarget).find(' ') != std::string::npos) {
    return "";
  }
  // ln takes the target first, then the link name.
  wintest::RunAndWait("/bin/ln -s " + unixTarget + " " + unixLink, 10000);
  for (int wait = 0; wait < 100; ++wait) {  // the host program's end cannot be waited for
    // The link counts as made once it shows as a reparse point; 100 tries 20 ms apart give it
    // about 2 seconds.
    const DWORD attributes = GetFileAttributesA(link.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      return "host symlink";
    }
    Sleep(20);
  }
  return "";
}

// Removes a link left behind (Wine cannot remove a host symbolic link through the API).
void DropFolderLink(const std::string& link) {
  // Nothing to do when the link is already gone.
  if (GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  // A junction goes with RemoveDirectory; the host rm is used only when that fails.
  if (RemoveDirectoryA(link.c_str())) return;
  const std::string unixLink = UnixPath(link);
  if (unixLink.empty()) return;
  wintest::RunAndWait("/bin/rm -f " + unixLink, 10000);
  // Waits up to about 2 seconds for the host program's removal to show.
  for (int wait = 0; wait < 100 && GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES;
       ++wait) {
    Sleep(20);
  }
}

TEST(Files, RemoveTreeNeverFollowsALinkOutOfTheTree) {
  // The target lives in a separate scratch folder, so removing the tree can reach it only through
  // the link.
  Scratch outside("outside");
  const std::string keep = outside.Put("keep\\precious.txt", "keep me");
  Scratch dir;
  dir.Put("tree\\plain.txt", "p");
  ForceDirectories(dir.At("tree\\sub"));
  const std::string link = dir.At("tree\\sub\\link");
  const std::string how = MakeFolderLink(link, outside.At("keep"));
  // Skipped rather than failed where neither a junction nor a host link can be made.
  if (how.empty()) GTEST_SKIP() << "no folder link can be made here";
  // Checked first, so a passing survival check means the link really was there to follow.
  ASSERT_TRUE(FileExists(link + "\\precious.txt")) << how << " reaches its target";

  // With the flag set, read-only attributes do not stop removal, so whatever remains is down to
  // the link.
  const bool removed = RemoveTree(dir.At("tree"), true);
  EXPECT_TRUE(FileExists(keep)) << how << ": the target's file survives";
  EXPECT_TRUE(DirectoryExists(outside.At("keep"))) << how;
  EXPECT_FALSE(FileExists(dir.At("tree\\plain.txt"))) << how;
  if (how == "junction") {
    EXPECT_TRUE(removed) << "Windows removes the junction itself";
  } else {
    // Wine 8 reports the host link as a reparse point but can neither remove it with
    // RemoveDirectory (ERROR_DIR_NOT_EMPTY) nor delete it, so the tree stays with just the link.
    EXPECT_EQ(removed, !DirectoryExists(dir.At("tree"))) << how;
  }
  // Removes the link whichever way it was made, whether or not RemoveTree took it.
  DropFolderLink(link);

  // The folder given may itself be the link: only the link goes.
  const std::string top = dir.At("toplink");
  if (!MakeFolderLink(top, outside.At("keep")).empty()) {
    // The result is not checked; only the target's file surviving matters here.
    RemoveTree(top, true);
    EXPECT_TRUE(FileExists(keep)) << how << ": link given as the tree";
    DropFolderLink(top);
  }
}

TEST(Files, SearchesDoNotEnterLinks) {
  Scratch outside("outside");
  // This file is reachable only through the link, so finding it would mean a search entered the
  // link.
  outside.Put("keep\\linked_only.dat", "x");
  Scratch dir;
  dir.Put("a\\b\\found.dat", "x");
  const std::string how = MakeFolderLink(dir.At("a\\link"), outside.At("keep"));
  if (how.empty()) GTEST_SKIP() << "no folder link can be made here";
  EXPECT_EQ(FindFileInTree(dir.Path(), "found.dat"), dir.At("a\\b\\found.dat"));
  EXPECT_EQ(FindFileInTree(dir.Path(), "linked_only.dat"), "") << how;
  EXPECT_EQ(FindDirInTree(dir.Path(), "keep"), "") << how;
  DropFolderLink(dir.At("a\\link"));
}

// ---- Searches -----------------------------------------------------------------------------------

TEST(Files, FindInTreeCases) {
  Scratch dir;
  dir.Put("top.txt", "t");
  dir.Put("one\\two\\deep.txt", "d");
  dir.Put("one\\Three\\x.txt", "x");
  // A folder named like a file checks that the file search skips folders.
  ForceDirectories(dir.At("one\\name.txt"));
  struct Case {
    const char* name;
    std::string folder, target, expected;
    bool file;
  } cases[] = {
      {"file at the top", dir.Path(), "top.txt", dir.At("top.txt"), true},
      {"file deep down", dir.Path(), "deep.txt", dir.At("one\\two\\deep.txt"), true},
      {"file with a relative part", dir.Path(), "two\\deep.txt", dir.At("one\\two\\deep.txt"),
       true},
      {"a folder is no file", dir.Path(), "name.txt", "", true},
      {"missing file", dir.Path(), "none.txt", "", true},
      {"empty file name", dir.Path(), "", "", true},
      {"folder by name, other case", dir.Path(), "three", dir.At("one\\Three"), false},
      {"folder path itself", dir.At("one"), "ONE", dir.At("one"), false},
      {"folder by a path tail", dir.Path(), "one\\two", dir.At("one\\two"), false},
      {"missing folder", dir.Path(), "four", "", false},
      {"missing tree", dir.At("nothing"), "x", "", false},
  };
  // Name matching ignores case, and a target with a backslash matches the tail of a path. The
  // starting folder itself counts when its own name matches. An empty result means nothing was
  // found.
  for (const Case& c : cases) {
    const std::string got =
        c.file ? FindFileInTree(c.folder, c.target) : FindDirInTree(c.folder, c.target);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(Files, FindOnDrivesCases) {
  Scratch dir;
  // Unique names, so the first hit is ours; the temporary folder lies on a fixed drive.
  const std::string fileName = "tarvo_unique_" + std::to_string(GetTickCount()) + ".dat";
  const std::string dirName = "tarvo_unique_dir_" + std::to_string(GetTickCount());
  const std::string file = dir.Put("x\\" + fileName, "x");
  ForceDirectories(dir.At("y\\" + dirName));
  // The first three characters give the temporary folder's drive root, such as C:\, and the
  // searches below depend on it being fixed.
  ASSERT_EQ(GetDriveTypeA(dir.Path().substr(0, 3).c_str()), static_cast<UINT>(DRIVE_FIXED));

  // The full path of the first hit is returned.
  EXPECT_EQ(FindFileOnDrives(fileName, DRIVE_FIXED), file);
  EXPECT_EQ(FindDirOnDrives(dirName, DRIVE_FIXED), dir.At("y\\" + dirName));
  struct Case {
    const char* name;
    std::string found;
  } empty[] = {
      {"negative type, file", FindFileOnDrives(fileName, -1)},
      {"negative type, folder", FindDirOnDrives(dirName, -1)},
      {"no drive of that type", FindFileOnDrives(fileName, DRIVE_RAMDISK)},
      {"path on a drive of another type", FindDirOnDrives(dir.Path(), DRIVE_CDROM)},
      {"path that does not exist", FindDirOnDrives(dir.At("nope"), DRIVE_FIXED)},
      {"path of a file", FindDirOnDrives(file, DRIVE_FIXED)},
  };
  // Each yields an empty string: a negative type, a type no drive has, a path on a drive of
  // another type, a missing path, or a file given to the folder search.
  for (const Case& c : empty) EXPECT_EQ(c.found, "") << c.name;
  // A full path names the folder directly, with no search by name.
  EXPECT_EQ(FindDirOnDrives(dir.At("y"), DRIVE_FIXED), dir.At("y")) << "a path is taken as it is";
}

// ---- Self-deletion and the CD tray --------------------------------------------------------------

bool GoneWithin(const std::string& path, DWORD ms) {
  const DWORD start = GetTickCount();
  // Polls every 50 ms until the path has no attributes, that is, until it no longer exists.
  while (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
    // Unsigned subtraction keeps the elapsed time right across a tick-count wrap.
    if (GetTickCount() - start > ms) return false;
    Sleep(50);
  }
  return true;
}

TEST(Files, DeleteMySelfRemovesTheEndedProgram) {
  const std::string probe = wintest::BesideTests("del_me_probe.exe");
  ASSERT_TRUE(FileExists(probe));
  // The script name is fixed in the system temporary folder, so every case waits on the same path.
  const std::string script = SystemTempFolder() + kDeleteMeScriptName;
  struct Case {
    const char* name;
    const char* folderTag;  // cmd.exe must read these names literally
    const char* switches;
    bool readOnly;
  } cases[] = {
      {"keep folder", "plain", "", false},
      {"remove folder", "plain", " /rd", false},
      // Batch files are read in the OEM code page, the paths are ANSI.
      {"ANSI letters with an OEM form", "caf\xe9 \xc4\xdf", " /rd", false},
      {"ANSI signs without an OEM form (short name)", "cost \x80\xa4", " /rd", false},
      {"percent signs", "50%PATH%off", " /rd", false},
      {"percent, ampersand, caret, bang", "a%%b & c^d !e!", " /rd", false},
      {"read-only copy, still running a while", "ro(1)", " /rd /stay=700", true},
  };
  for (const Case& c : cases) {
    // A fresh scratch folder per case, so leftovers from one case cannot satisfy the next.
    Scratch dir("del");
    const std::string folder = dir.At(c.folderTag);
    ASSERT_TRUE(ForceDirectories(folder)) << c.name;
    const std::string copy = folder + "\\Y_probe.exe";
    // A copy is run rather than the probe, so the probe stays for the next case.
    ASSERT_TRUE(CopyFileA(probe.c_str(), copy.c_str(), FALSE)) << c.name;
    if (c.readOnly) MakeReadOnly(copy);
    // The path is quoted because the folder names hold spaces and signs cmd.exe treats specially.
    // Exit code 0 is expected within 20 seconds.
    EXPECT_EQ(wintest::RunAndWait("\"" + copy + "\"" + c.switches, 20000), 0u) << c.name;
    EXPECT_TRUE(GoneWithin(copy, 20000)) << c.name << ": program file";
    // Only /rd asks for the folder to go.
    const bool removeFolder = std::string(c.switches).find("/rd") != std::string::npos;
    if (removeFolder) {
      EXPECT_TRUE(GoneWithin(folder, 5000)) << c.name << ": folder";
    } else {
      EXPECT_TRUE(DirectoryExists(folder)) << c.name << ": folder stays";
    }
    EXPECT_TRUE(GoneWithin(script, 5000)) << c.name << ": the script removes itself";
    // Clears read-only in case the copy survived, so scratch cleanup can remove it.
    SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

TEST(Files, EjectCDOnlyForCdDrives) {
  char temp[MAX_PATH] = {};
  // The temporary folder's path stands for a hard disk.
  GetTempPathA(MAX_PATH, temp);
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"hard disk", temp},
      {"network path", "\\\\server\\share\\setup.exe.002"},
      {"empty", ""},
      {"not a letter", "1:\\x"},
      {"drive that does not exist", "Q:\\setup.exe"},
  };
  // Each path is on no CD drive, cannot be read as a drive letter, or names a drive that does not
  // exist, and each gives false.
  for (const Case& c : cases) EXPECT_FALSE(EjectCD(c.path)) << c.name;
}

}  // namespace
