// SystemLibrary: loading from the system folder, with the older systems' fallback.
#include "util/win/SystemLibrary.h"

#include "util/PathText.h"

namespace {

// Handles of 32 or below count as failure, so a null module fails too.
bool Loaded(HMODULE module) {
  return reinterpret_cast<UINT_PTR>(module) > 32;
}

// "C:\x\a.dll" and "sub/a.dll" name a folder; "a.dll" has none.
bool HasFolder(const std::string& name) {
  return name.find_first_of("\\/:") != std::string::npos;
}

HMODULE LoadWithFlags(const std::string& name, DWORD flags) {
  DWORD oldMode = 0;
  // A missing library must not pop up a system error box in front of the user.
  const BOOL modeSet =
      SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
  HMODULE module = LoadLibraryExA(name.c_str(), nullptr, flags);
  // The load's error is kept before the error mode is restored, so the caller reads the load's
  // code, not that of the mode call.
  const DWORD error = GetLastError();
  if (modeSet) SetThreadErrorMode(oldMode, nullptr);
  SetLastError(error);
  return module;
}

std::string SystemFolder() {
  char folder[MAX_PATH + 1] = {};
  const UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  if (n == 0 || n > MAX_PATH) return std::string();
  return std::string(folder, n);
}

}  // namespace

// A path loads its dependencies from its own folder and system32; a bare name only from system32.
// Only ERROR_INVALID_PARAMETER, from systems without these flags, leads to the older fallback; any
// other failure returns null at once.
HMODULE LoadSystemLibrary(const std::string& name) {
  if (name.empty()) return nullptr;
  if (HasFolder(name)) {
    HMODULE module =
        LoadWithFlags(name, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    return LoadWithFlags(name, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  HMODULE module = LoadWithFlags(name, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
  // Systems without the search flags: name the system folder explicitly.
  const std::string folder = SystemFolder();
  if (folder.empty()) return nullptr;
  return LoadWithFlags(SetTrailingBackslash(folder, true) + name, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC GetProcFromLibrary(const std::string& library, const std::string& function) {
  const HMODULE module = LoadSystemLibrary(library);
  if (!Loaded(module)) return nullptr;
  return GetProcAddress(module, function.c_str());
}

// The module goes into the caller's holder, which decides how long it stays loaded; the overload
// above never frees what it loads.
FARPROC GetProcFromLibrary(const std::string& library, const std::string& function,
                           win::UniqueModule& module) {
  module.reset(LoadSystemLibrary(library));
  if (!Loaded(module.get())) return nullptr;
  return GetProcAddress(module.get(), function.c_str());
}
