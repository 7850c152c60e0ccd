// Tests for the path parts.
#include "util/PathText.h"

#include <gtest/gtest.h>

#include <string>

#include "CaseTable.h"
#include "util/Text.h"

namespace {

using namespace std::string_literals;

// FileNameNoExt treats only backslash and colon as separators, so "a/b.c" keeps its slash. Its
// flag picks the cut: false drops the last extension only ("setup.tar.gz" to "setup.tar"), true
// drops all of them ("setup"). A name that is only an extension (".hidden") comes back empty.
TEST(PathText, Paths) {
  // Each row pairs a label with a computed value and the value expected. SetTrailingBackslash
  // removes at most one backslash: "C:\\dir\\\\" keeps one. It leaves strings of two characters or
  // fewer as they are ("\\" still gets one added, "a\\" keeps its own).
  Check<std::string>({
      {"last extension", FileNameNoExt("C:\\dir\\setup.tar.gz", false), "setup.tar"},
      {"all extensions", FileNameNoExt("C:\\dir\\setup.tar.gz", true), "setup"},
      {"after colon", FileNameNoExt("C:file.txt", false), "file"},
      {"dot name", FileNameNoExt(".hidden", false), ""},
      {"dotted folder", FileNameNoExt("dir.d\\name", false), "name"},
      {"no extension", FileNameNoExt("noext", true), "noext"},
      {"slash is not a separator", FileNameNoExt("a/b.c", false), "a/b"},
      {"drive root without", SetTrailingBackslash("C:\\", false), "C:"},
      {"drive root with", SetTrailingBackslash("C:\\", true), "C:\\"},
      {"lone backslash kept", SetTrailingBackslash("\\", true), "\\\\"},
      {"two chars kept", SetTrailingBackslash("a\\", false), "a\\"},
      {"double loses one", SetTrailingBackslash("C:\\dir\\\\", false), "C:\\dir\\"},
      {"appended", SetTrailingBackslash("C:\\dir", true), "C:\\dir\\"},
      {"empty with", SetTrailingBackslash("", true), "\\"},
  });
  // A plain ASCII letter must not be reported as a lead byte.
  EXPECT_FALSE(IsLeadByte('A'));
}

// A backslash goes between the parts only when the folder lacks one, and an empty folder yields
// the name alone.
TEST(PathText, JoinPath) {
  EXPECT_EQ(JoinPath("C:\\", "a.txt"), "C:\\a.txt");
  EXPECT_EQ(JoinPath("C:\\x", "a.txt"), "C:\\x\\a.txt");
  EXPECT_EQ(JoinPath("C:\\x\\", "a.txt"), "C:\\x\\a.txt");
  EXPECT_EQ(JoinPath("", "a.txt"), "a.txt");
}

// One answer for one question: every separator the system accepts ends a folder part.
TEST(PathText, FileNameAndFolderParts) {
  // One path with the three parts expected from it.
  struct Row {
    const char* path;
    const char* name;
    const char* folder;
    const char* parent;
  };
  // Unlike FileNameNoExt, these parts also split at '/', as the "dir/sub/b.exe" row shows.
  // ParentFolder is FolderPart without its trailing backslash, yet "C:b.exe" gives "C:" for both.
  const Row rows[] = {
      {"C:\\a\\b.exe", "b.exe", "C:\\a\\", "C:\\a"},
      {"C:\\b.exe", "b.exe", "C:\\", "C:"},
      {"C:b.exe", "b.exe", "C:", "C:"},
      {"b.exe", "b.exe", "", ""},
      {"C:\\a b\\Web.exe", "Web.exe", "C:\\a b\\", "C:\\a b"},
      {"C:\\a\\", "", "C:\\a\\", "C:\\a"},
      {"dir/sub/b.exe", "b.exe", "dir/sub/", "dir/sub"},
      {"..\\..\\evil.exe", "evil.exe", "..\\..\\", "..\\.."},
      {"\\\\server\\share\\f.txt", "f.txt", "\\\\server\\share\\", "\\\\server\\share"},
      {"", "", "", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(FileNamePart(r.path), r.name) << r.path;
    EXPECT_EQ(FolderPart(r.path), r.folder) << r.path;
    EXPECT_EQ(ParentFolder(r.path), r.parent) << r.path;
    // Folder part plus name must rebuild the path exactly, so no separator may be dropped or
    // doubled between them.
    EXPECT_EQ(FolderPart(r.path) + FileNamePart(r.path), r.path) << r.path;
  }
}

}  // namespace
