// FileVersion: the version resource read through the version library, bound by name.
#include "util/win/FileVersion.h"

#include <windows.h>

#include <vector>

#include "util/ProcessFacts.h"
#include "util/SysInfoRules.h"
#include "util/win/SystemLibrary.h"

namespace {

// The version functions are bound at run time from the system folder: a static import of
// version.dll would be resolved from the program's own folder first.
using GetFileVersionInfoSizeFn = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using GetFileVersionInfoFn = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using VerQueryValueFn = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);

std::string FixedVersionOf(const std::string& path) {
  win::UniqueModule library;
  const auto sizeOf = ProcAs<GetFileVersionInfoSizeFn>(
      GetProcFromLibrary("version.dll", "GetFileVersionInfoSizeA", library));
  const auto infoOf =
      ProcAs<GetFileVersionInfoFn>(GetProcAddress(library.get(), "GetFileVersionInfoA"));
  const auto query = ProcAs<VerQueryValueFn>(GetProcAddress(library.get(), "VerQueryValueA"));
  if (!sizeOf || !infoOf || !query) return std::string();

  DWORD ignored = 0;
  const DWORD size = sizeOf(path.c_str(), &ignored);
  // A version resource is small; refuse what no real one needs.
  if (size == 0 || size > (1u << 20)) return std::string();
  std::vector<BYTE> data(size);
  if (!infoOf(path.c_str(), 0, size, data.data())) return std::string();
  void* block = nullptr;
  UINT length = 0;
  if (!query(data.data(), "\\", &block, &length) || !block || length < sizeof(VS_FIXEDFILEINFO))
    return std::string();
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block);
  if (fixed->dwSignature != 0xFEEF04BD) return std::string();
  return FormatFileVersion(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
}

}  // namespace

std::string FileVersionText(const std::string& file) {
  try {
    return FixedVersionOf(file.empty() ? ProgramFullPath() : file);
  } catch (...) {
    return std::string();
  }
}
