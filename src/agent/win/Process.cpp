// Process: the Windows side of process control (see Process.h). The process-status functions and
// the snapshot functions are bound by name from the system folder.
#include "agent/win/Process.h"

#include <tlhelp32.h>

#include <vector>

#include "agent/ProcessRules.h"
#include "util/KDebug.h"
#include "util/MessagePump.h"
#include "util/Numbers.h"
#include "util/Text.h"
#include "util/win/Platform.h"
#include "util/win/SystemLibrary.h"

namespace {

using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
using GetModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, char*, DWORD);
using QueryFullProcessImageNameFn = BOOL(WINAPI*)(HANDLE, DWORD, char*, DWORD*);
using CreateSnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
using Process32Fn = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);

// Room for a program path; well above MAX_PATH.
constexpr DWORD kPathRoom = 1024;
// Buffer size for a window title; LookAt only needs to know whether the title is non-empty.
constexpr DWORD kTitleRoom = 1024;
// Length of one waiting pass in WaitForProcessEnd, so its wait ends at most about a second after
// the process ends.
constexpr DWORD kWaitPassMs = 1000;
// Upper bound on owner-chain steps in RootOwner, so that a chain with a loop still ends.
constexpr int kMaxOwnerChain = 256;

// Looks up a function by name in a system library; callers get null when the library or the export
// is missing, and each caller checks for null.
template <typename Fn>
Fn Bound(const char* library, const char* function) {
  return ProcAs<Fn>(GetProcFromLibrary(library, function));
}

// Each of these getters looks up its function once, on the first call, through the function-local
// static, and then returns the cached pointer.
EnumProcessesFn EnumProcessesProc() {
  static const auto fn = Bound<EnumProcessesFn>("psapi.dll", "EnumProcesses");
  return fn;
}
EnumProcessModulesFn EnumProcessModulesProc() {
  static const auto fn = Bound<EnumProcessModulesFn>("psapi.dll", "EnumProcessModules");
  return fn;
}
GetModuleFileNameExFn GetModuleFileNameExProc() {
  static const auto fn = Bound<GetModuleFileNameExFn>("psapi.dll", "GetModuleFileNameExA");
  return fn;
}
QueryFullProcessImageNameFn QueryImageNameProc() {
  static const auto fn =
      Bound<QueryFullProcessImageNameFn>("kernel32.dll", "QueryFullProcessImageNameA");
  return fn;
}
CreateSnapshotFn CreateSnapshotProc() {
  static const auto fn = Bound<CreateSnapshotFn>("kernel32.dll", "CreateToolhelp32Snapshot");
  return fn;
}
Process32Fn Process32FirstProc() {
  static const auto fn = Bound<Process32Fn>("kernel32.dll", "Process32First");
  return fn;
}
Process32Fn Process32NextProc() {
  static const auto fn = Bound<Process32Fn>("kernel32.dll", "Process32Next");
  return fn;
}

// kByPlatform chooses the process-status path only on NT-family systems; kToolHelp never chooses
// it.
bool UsesProcessStatus(ProcessLister lister) {
  if (lister == ProcessLister::kByPlatform) return IsWindowsNT();
  return lister == ProcessLister::kProcessStatus;
}

// The ids of all processes; empty when the list cannot be had.
std::vector<DWORD> ProcessIds() {
  // Without EnumProcesses the list is empty, so IsProcessIdAlive reports every id as gone.
  const EnumProcessesFn enumProcesses = EnumProcessesProc();
  std::vector<DWORD> ids;
  if (enumProcesses == nullptr) return ids;
  // EnumProcesses gives no count of the processes that did not fit, so the buffer grows by 256 ids
  // until the bytes written fall short of its size. For example, with 300 processes, 256 fill the
  // first buffer exactly, and the 512-id buffer then returns 1200 bytes, which resize to 300 ids.
  for (DWORD room = 256;; room += 256) {
    ids.assign(room, 0);
    DWORD bytes = 0;
    if (!enumProcesses(ids.data(), room * sizeof(DWORD), &bytes)) return {};
    if (bytes < room * sizeof(DWORD)) {
      ids.resize(bytes / sizeof(DWORD));
      return ids;
    }
  }
}

// Opens the process with the most rights granted: waiting and ending come first, and a process
// that refuses them is still opened for reading its path.
win::UniqueHandle OpenProcessForMatch(DWORD id) {
  // Each entry is tried in turn. The first set has the wait and terminate rights and the limited
  // query right. Later sets drop SYNCHRONIZE or PROCESS_TERMINATE. The last one only reads the
  // path, through the module functions.
  static const DWORD kAccess[] = {
      PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE | PROCESS_TERMINATE,
      PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE | PROCESS_TERMINATE,
      PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE,
      PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE,
      PROCESS_QUERY_INFORMATION | PROCESS_VM_READ};
  for (const DWORD access : kAccess) {
    win::UniqueHandle h(OpenProcess(access, FALSE, id));
    if (h) return h;
  }
  return win::UniqueHandle();
}

// The first module's path, for systems without the image-name call.
std::string ModulePath(HANDLE process) {
  // Asks for room for exactly one module handle; the first module listed is the program file.
  const EnumProcessModulesFn enumModules = EnumProcessModulesProc();
  const GetModuleFileNameExFn moduleFileName = GetModuleFileNameExProc();
  if (enumModules == nullptr || moduleFileName == nullptr) return std::string();
  HMODULE first = nullptr;
  DWORD needed = 0;
  if (!enumModules(process, &first, sizeof(first), &needed) || first == nullptr)
    return std::string();
  char path[kPathRoom] = {};
  const DWORD length = moduleFileName(process, first, path, kPathRoom);
  // A result as long as the buffer or longer may be cut off, so it counts as unreadable.
  return length > 0 && length < kPathRoom ? std::string(path, length) : std::string();
}

// The program path of the process; empty when it cannot be read.
std::string ImagePath(HANDLE process) {
  // Without limited query rights this call fails and the module path is tried instead.
  const QueryFullProcessImageNameFn queryImage = QueryImageNameProc();
  if (queryImage != nullptr) {
    char path[kPathRoom] = {};
    // On input this is the buffer size; on output it is the number of characters written.
    DWORD length = kPathRoom;
    if (queryImage(process, 0, path, &length) && length > 0) return std::string(path, length);
  }
  return ModulePath(process);
}

// The short form of a full path; empty when there is none (no such file, or not a full path).
std::string ShortForm(const std::string& path) {
  // Bare names, such as the tool-help snapshot's entries, get no short form, so matching falls
  // back to the long name only.
  if (path.find('\\') == std::string::npos) return std::string();
  char shortPath[kPathRoom] = {};
  const DWORD length = GetShortPathNameA(path.c_str(), shortPath, kPathRoom);
  // A short path that does not fit comes back as its required size, which is at least kPathRoom,
  // so it yields empty.
  return length > 0 && length < kPathRoom ? std::string(shortPath, length) : std::string();
}

FoundProcess FindByProcessStatus(const ProcessName& name, bool fullPathOnly, bool firstMatch) {
  FoundProcess found;
  const std::vector<DWORD> ids = ProcessIds();
  // The ids are walked from the end. Without firstMatch, the loop stops at the first hit, which is
  // the last listed. With it, every later hit overwrites the earlier one, so the earliest listed
  // id wins.
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    if (found.id != 0 && !firstMatch) break;
    win::UniqueHandle process = OpenProcessForMatch(*it);
    // Processes that refuse every access set are skipped, not matched by id alone.
    if (!process) continue;
    const std::string path = ImagePath(process.get());
    if (path.empty()) continue;
    if (ProcessMatches(name, path, ShortForm(path), fullPathOnly)) {
      found.id = *it;
      // The handle that was opened for the match is kept, so the caller waits on or ends that same
      // process.
      found.handle = std::move(process);
    }
  }
  return found;
}

FoundProcess FindByToolHelp(const ProcessName& name, bool fullPathOnly, bool firstMatch) {
  FoundProcess found;
  const CreateSnapshotFn createSnapshot = CreateSnapshotProc();
  const Process32Fn first = Process32FirstProc();
  const Process32Fn next = Process32NextProc();
  if (createSnapshot == nullptr || first == nullptr || next == nullptr) return found;
  const win::UniqueFile snapshot(createSnapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  // This walks forward, the reverse of FindByProcessStatus. Without firstMatch each hit overwrites
  // the last, leaving the last listed; with it, the loop stops at the first.
  for (BOOL more = first(snapshot.get(), &entry); more; more = next(snapshot.get(), &entry)) {
    const std::string path = entry.szExeFile;
    if (!ProcessMatches(name, path, ShortForm(path), fullPathOnly)) continue;
    found.id = entry.th32ProcessID;
    if (firstMatch) break;
  }
  // The snapshot lists ids only; the process is opened as soon as it is chosen.
  if (found.id != 0) found.handle = OpenProcessForMatch(found.id);
  return found;
}

// True while the process held in found runs.
bool StillRuns(const FoundProcess& found) {
  // A handle without SYNCHRONIZE makes the wait fail with neither result, so the check falls
  // through to the id list.
  if (found.handle) {
    const DWORD state = WaitForSingleObject(found.handle.get(), 0);
    if (state == WAIT_OBJECT_0) return false;
    if (state == WAIT_TIMEOUT) return true;
  }
  // No wait right: the id stays this process's while the handle is held.
  return IsProcessIdAlive(found.id);
}

// On the clock the pump's waits keep, so that a pass and the limit agree.
bool LimitPassed(std::int64_t start, DWORD limitMs) {
  // A limit of 0 never passes. The comparison is strict, so with 3000 ms the wait ends once more
  // than 3000 ms have gone.
  return limitMs != 0 && MillisecondClock() - start > static_cast<std::int64_t>(limitMs);
}

struct Collect {
  // Passed through EnumWindows' LPARAM as a pointer to this struct.
  TAnalizer* analizer;
};

// Keeps the top-level windows of the analyzer's process. A refused Add returns FALSE and stops the
// enumeration.
BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  TAnalizer& analizer = *reinterpret_cast<Collect*>(param)->analizer;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // The window handle is stored as an integer, and FindMainWindow turns it back into an HWND.
  if (owner == analizer.ProcessId() && !analizer.Add(reinterpret_cast<std::uintptr_t>(window)))
    return FALSE;
  return TRUE;
}

WindowLook LookAt(HWND window) {
  WindowLook look;
  look.rootOwner = reinterpret_cast<std::uintptr_t>(RootOwner(window));
  char title[kTitleRoom] = {};
  look.titled = GetWindowTextA(window, title, kTitleRoom) > 0;
  look.visible = IsWindowVisible(window) != FALSE;
  return look;
}

}  // namespace

FoundProcess FindProcess(const std::string& name, bool fullPathOnly, bool firstMatch,
                         ProcessLister lister) {
  // An empty name would otherwise be matched against every process.
  if (name.empty()) return FoundProcess();
  // The search key carries both the given name and its short form, so either spelling can match a
  // listed path.
  const ProcessName key = MakeProcessName(name, ShortForm(name));
  return UsesProcessStatus(lister) ? FindByProcessStatus(key, fullPathOnly, firstMatch)
                                   : FindByToolHelp(key, fullPathOnly, firstMatch);
}

DWORD FindProcessId(const std::string& name, bool fullPathOnly, bool firstMatch,
                    ProcessLister lister) {
  return FindProcess(name, fullPathOnly, firstMatch, lister).id;
}

bool IsProcessIdAlive(DWORD id) {
  for (const DWORD listed : ProcessIds())
    if (listed == id) return true;
  return false;
}

bool IsProcessRunning(const std::string& name, ProcessLister lister) {
  // Neither full-path-only nor first-match is asked for; only whether some process matches counts.
  return FindProcessId(UnquoteTrimmed(name, true), false, false, lister) != 0;
}

void WaitForProcessEnd(const std::string& name, DWORD limitMs, ProcessLister lister) {
  const std::string unquoted = UnquoteTrimmed(name, true);
  const std::int64_t start = MillisecondClock();
  // The first pass happens before any lookup, so that a process just told to close has a second to
  // go.
  YieldWait(0, kWaitPassMs);
  if (UsesProcessStatus(lister)) {
    // Found once and held open: the wait follows this process, even if its id is reused or a new
    // process of the same name starts.
    const FoundProcess found = FindProcess(unquoted, false, false, lister);
    if (found.id == 0) return;
    do {
      YieldWait(0, kWaitPassMs);
    } while (!LimitPassed(start, limitMs) && StillRuns(found));
    return;
  }
  // The tool-help path looks up the name again on each pass, so with nothing running it returns
  // after this second pass.
  do {
    YieldWait(0, kWaitPassMs);
  } while (!LimitPassed(start, limitMs) && IsProcessRunning(unquoted, lister));
}

HWND RootOwner(HWND window) {
  // A window without an owner is reported as null, not as its own root.
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner == nullptr) return nullptr;
  for (int step = 0; step < kMaxOwnerChain; ++step) {
    const HWND next = GetWindow(owner, GW_OWNER);
    if (next == nullptr) break;
    owner = next;
  }
  return owner;
}

HWND FindMainWindow(const std::string& name, bool fullPathOnly, bool firstMatch) {
  const DWORD id = FindProcessId(name, fullPathOnly, firstMatch);
  if (id == 0) return nullptr;
  TAnalizer analizer;
  analizer.SetProcessId(id);
  Collect collect{&analizer};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&collect));
  // One look per collected window, in the order Add received them, so each index of looks matches
  // Window(i).
  std::vector<WindowLook> looks(static_cast<size_t>(analizer.Count()));
  for (int i = 0; i < analizer.Count(); ++i)
    looks[static_cast<size_t>(i)] = LookAt(reinterpret_cast<HWND>(analizer.Window(i)));
  analizer.ScoreWindows(looks.data());
  return reinterpret_cast<HWND>(analizer.Best());
}

bool PostToProcess(const std::string& name, bool fullPathOnly, UINT message, WPARAM first,
                   LPARAM second) {
  // The last-listed matching process is taken, because first-match is off.
  const HWND window = FindMainWindow(name, fullPathOnly, false);
  if (window == nullptr) return false;
  PostMessageA(window, message, first, second);
  return true;
}

bool CloseProcessWindow(const std::string& name, bool fullPathOnly) {
  return PostToProcess(name, fullPathOnly, WM_CLOSE, 15, 255);
}

bool QuitProcessWindow(const std::string& name, bool fullPathOnly) {
  return PostToProcess(name, fullPathOnly, WM_QUIT, 15, 255);
}

bool TerminateProcessByName(const std::string& name, bool fullPathOnly) {
  const FoundProcess found = FindProcess(name, fullPathOnly, false);
  const bool exists = GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
  TraceLine("PID=" + std::to_string(found.id) + "\t   Exists=" + (exists ? "TRUE" : "FALSE") +
            "\t  >" + name + "<");
  if (found.id == 0) return false;
  // The handle may lack PROCESS_TERMINATE. In that case the termination is tried again below
  // through a handle opened with that right alone.
  if (found.handle && TerminateProcess(found.handle.get(), 0)) return true;
  // Held open, the process keeps its id, so asking for the right by id reaches the same one.
  const win::UniqueHandle terminator(OpenProcess(PROCESS_TERMINATE, FALSE, found.id));
  return terminator && TerminateProcess(terminator.get(), 0) != FALSE;
}

// Polls by class and title until no such window is left; there is no time limit.
void WaitWhileWindowExists(const char* windowClass, const char* title) {
  while (FindWindowA(windowClass, title) != nullptr) YieldX(100);
}
