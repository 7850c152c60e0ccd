// WinINet: the internet library bound by name (see WinINet.h), and its release at the end of the
// run.
#include "net/win/WinINet.h"

#include <array>

#include "util/win/SystemLibrary.h"
#include "util/win/WinHandles.h"

namespace wininet {
namespace {

// Each value indexes kNames, procs and looked, and kFnCount sizes those arrays. The order here
// must match kNames entry for entry.
enum Fn : int {
  kGetConnectedState,
  kCloseHandle,
  kOpen,
  kOpenUrl,
  kQueryInfo,
  kReadFile,
  kSetOption,
  kGetLastResponseInfo,
  kFnCount
};

// Names must stay in the same order as Fn.
constexpr std::array<const char*, kFnCount> kNames = {"InternetGetConnectedState",
                                                      "InternetCloseHandle",
                                                      "InternetOpenA",
                                                      "InternetOpenUrlA",
                                                      "HttpQueryInfoA",
                                                      "InternetReadFile",
                                                      "InternetSetOptionA",
                                                      "InternetGetLastResponseInfoA"};

// The library and the entry points looked up so far; all of it goes with UnloadWinINet.
struct Binding {
  win::UniqueModule module;
  // Allows one load attempt per Binding; a failed load is not retried until UnloadWinINet replaces
  // the binding.
  bool loadTried = false;
  std::array<FARPROC, kFnCount> procs{};
  // Records lookups that failed as well, so a missing entry point is searched for only once.
  std::array<bool, kFnCount> looked{};
};

Binding& TheBinding() {
  // A function-local static, built on first use and reset only by UnloadWinINet.
  static Binding binding;
  return binding;
}

// The entry point, loading the library on the first call.
FARPROC WinINetProc(Fn fn) {
  Binding& b = TheBinding();
  if (!b.loadTried) {
    b.loadTried = true;
    b.module.reset(LoadSystemLibrary("wininet.dll"));
  }
  // Without the library, every entry point is null and every wrapper fails.
  if (!b.module) return nullptr;
  if (!b.looked[fn]) {
    b.looked[fn] = true;
    b.procs[fn] = GetProcAddress(b.module.get(), kNames[fn]);
  }
  return b.procs[fn];
}

template <typename F>
F Bound(Fn fn) {
  F f = ProcAs<F>(WinINetProc(fn));
  // Callers that read GetLastError after a FALSE or null result then see ERROR_PROC_NOT_FOUND
  // rather than an unrelated code.
  if (f == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return f;
}

}  // namespace

BOOL GetConnectedState(DWORD* flags, DWORD reserved) {
  using F = BOOL(WINAPI*)(DWORD*, DWORD);
  const F f = Bound<F>(kGetConnectedState);
  // Each wrapper below follows this pattern: a missing entry point returns FALSE or null, the same
  // failure values the library's own functions use.
  return f != nullptr ? f(flags, reserved) : FALSE;
}

HINTERNET Open(const char* agent, DWORD accessType, const char* proxy, const char* proxyBypass,
               DWORD flags) {
  using F = HINTERNET(WINAPI*)(const char*, DWORD, const char*, const char*, DWORD);
  const F f = Bound<F>(kOpen);
  return f != nullptr ? f(agent, accessType, proxy, proxyBypass, flags) : nullptr;
}

HINTERNET OpenUrl(HINTERNET internet, const char* url, const char* headers, DWORD headersLength,
                  DWORD flags, DWORD_PTR context) {
  using F = HINTERNET(WINAPI*)(HINTERNET, const char*, const char*, DWORD, DWORD, DWORD_PTR);
  const F f = Bound<F>(kOpenUrl);
  return f != nullptr ? f(internet, url, headers, headersLength, flags, context) : nullptr;
}

BOOL QueryInfo(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength,
               DWORD* index) {
  using F = BOOL(WINAPI*)(HINTERNET, DWORD, void*, DWORD*, DWORD*);
  const F f = Bound<F>(kQueryInfo);
  return f != nullptr ? f(request, infoLevel, buffer, bufferLength, index) : FALSE;
}

BOOL ReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read) {
  using F = BOOL(WINAPI*)(HINTERNET, void*, DWORD, DWORD*);
  const F f = Bound<F>(kReadFile);
  return f != nullptr ? f(request, buffer, toRead, read) : FALSE;
}

BOOL CloseHandle(HINTERNET handle) {
  using F = BOOL(WINAPI*)(HINTERNET);
  const F f = Bound<F>(kCloseHandle);
  return f != nullptr ? f(handle) : FALSE;
}

BOOL SetOption(HINTERNET internet, DWORD option, void* buffer, DWORD bufferLength) {
  using F = BOOL(WINAPI*)(HINTERNET, DWORD, void*, DWORD);
  const F f = Bound<F>(kSetOption);
  return f != nullptr ? f(internet, option, buffer, bufferLength) : FALSE;
}

BOOL GetLastResponseInfo(DWORD* error, char* buffer, DWORD* bufferLength) {
  using F = BOOL(WINAPI*)(DWORD*, char*, DWORD*);
  const F f = Bound<F>(kGetLastResponseInfo);
  return f != nullptr ? f(error, buffer, bufferLength) : FALSE;
}

HMODULE Module() {
  // Returns null before the first call, after a failed load and after UnloadWinINet; it never
  // triggers a load itself.
  return TheBinding().module.get();
}

}  // namespace wininet

// Assigning a fresh Binding clears loadTried, procs and looked, so the next wrapper call loads the
// library and looks up every entry point again.
void UnloadWinINet() {
  // Handles live only inside one operation, so none is open here; the next use loads anew.
  wininet::TheBinding() = wininet::Binding{};
}
