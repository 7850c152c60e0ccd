// PathText: file-name and folder parts, joining, extensions and the closing backslash.
#include "util/PathText.h"

#include "util/Text.h"

namespace {

constexpr const char* kSeparators = "\\/:";

// Gives the index just past the last separator, or 0 when there is none, so "C:\a\b.txt" gives 5
// and a path that ends in a separator gives its size, which makes the name part empty.
std::size_t NameStart(const std::string& path, const char* separators) {
  const std::size_t cut = path.find_last_of(separators);
  return cut == std::string::npos ? 0 : cut + 1;
}

}  // namespace

std::string FileNamePart(const std::string& path) {
  return path.substr(NameStart(path, kSeparators));
}

std::string FolderPart(const std::string& path) {
  return path.substr(0, NameStart(path, kSeparators));
}

std::string ParentFolder(const std::string& path) {
  std::string folder = FolderPart(path);
  // A folder part that ends at a drive colon keeps it: "C:a.exe" gives "C:", because only a
  // closing "\" or "/" is dropped.
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // Only a closing "\" counts here, so a folder that ends in "/" still gets a "\" added.
  if (folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

std::string FileNameNoExt(const std::string& path, bool allExtensions) {
  std::string name = path.substr(NameStart(path, "\\:"));
  // With allExtensions, "a.tar.gz" gives "a"; without it, "a.tar".
  const std::size_t dot = allExtensions ? name.find('.') : name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string SetTrailingBackslash(const std::string& path, bool withBackslash) {
  std::string r = path;
  // "C:\" is three characters, so with withBackslash false it becomes "C:"; "C:\a\" becomes
  // "C:\a".
  if (r.size() > 2 && r.back() == '\\' && !IsLeadByte(r[r.size() - 2])) r.pop_back();
  if (withBackslash) r += '\\';
  return r;
}
