// Fuzz target over the path macros: the expansion, the tail rule, dot folding and backslash
// collapsing, with arbitrary text and arbitrary folder values. Nothing may crash, and no result
// may be longer than the bound or than the text it came from when that was longer already.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "util/PathMacros.h"

namespace {

// Splits the input at code-1 bytes: the text, the tail, then one value per folder.
class Pieces {
 public:
  Pieces(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}
  std::string Next() {
    if (at_ > bytes_.size()) return std::string();
    size_t end = bytes_.find('\x01', at_);
    if (end == std::string::npos) end = bytes_.size();
    std::string piece = bytes_.substr(at_, end - at_);
    at_ = end + 1;
    return piece;
  }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

class FuzzMacros : public MacroSystem {
 public:
  explicit FuzzMacros(Pieces& p) {
    names = MacroNames{p.Next(), p.Next(), p.Next(), p.Next(), p.Next()};
    for (std::string* f :
         {&folders.winDir, &folders.winSysDir, &folders.winSys16Dir, &folders.startMenuDir,
          &folders.programFilesDir, &folders.commonFilesDir, &folders.fontDir, &folders.srcDir,
          &folders.originDir, &folders.tempDir, &folders.userDir, &folders.userAppDataDir,
          &folders.userLocalAppDataDir, &folders.myDocumentsDir, &folders.userStartMenuDir,
          &folders.userStartProgramMenuDir, &folders.userDesktopDir,
          &folders.documentsAndSettingsDir, &folders.allUsersDir, &folders.allUsersAppDataDir,
          &folders.allUsersDocumentsDir, &folders.allUsersStartMenuDir,
          &folders.allUsersStartProgramMenuDir, &folders.allUsersDesktopDir})
      *f = p.Next();
    fullPrefix = p.Next();
  }
  MacroNames Names() override { return names; }
  MacroFolders Folders() override { return folders; }
  double Now() override { return 45356.5; }
  SysFacts::DateLocale DateLocale() override {
    return SysFacts::DateLocale{"/", ":", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
                                           "l"}};
  }
  // Paths resolve to a prefix and themselves, as long as the system's answers may be.
  std::string FullPath(const std::string& path) override { return fullPrefix + path; }

  MacroNames names;
  MacroFolders folders;
  std::string fullPrefix;
};

void CheckBound(const std::string& in, const std::string& out) {
  if (out.size() > kMaxMacroText && out.size() > in.size()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Pieces pieces(data, size);
  const std::string text = pieces.Next();
  const std::string tail = pieces.Next();
  const std::string install = pieces.Next(), common = pieces.Next(), aux = pieces.Next();
  SetInstallFolders(install, common, aux);
  FuzzMacros system(pieces);
  for (int flags = 0; flags < 4; ++flags)
    CheckBound(text, ExpandMacros(text, tail, flags & 1, flags & 2, system));
  CheckBound(text, ReplaceFolderMacro(text, "<InstallDir>", install, tail));
  CheckBound(text, FoldDotDot(text, system));
  const std::string collapsed = CollapseBackslashes(text);
  if (collapsed.size() > text.size()) abort();
  if (!text.empty() && collapsed[0] != text[0]) abort();
  return 0;
}
