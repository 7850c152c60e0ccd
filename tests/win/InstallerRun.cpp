// InstallerRun: builds test installers with the builder library, runs them like a user and reads
// the engine stand-in's report.
#include "InstallerRun.h"

#include <zlib.h>

#include <algorithm>

#include "TestInstaller.h"
#include "util/KSUB.h"
#include "util/Text.h"
#include "util/win/Files.h"
#include "util/win/WinHandles.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace e2e {
namespace {

// Builds an entry whose header and content are both held in memory.
payload::EntryJob MemoryJob(const std::string& header, const std::string& content) {
  payload::EntryJob job;
  job.kind = payload::EntryJob::Kind::Memory;
  job.header = header;
  job.bytes = content;
  return job;
}

}  // namespace

// Assembles the stub, the two blocks, the entries and the trailer into a container plan and writes
// it; any failure returns false.
bool WriteTestInstaller(const std::string& path, const Payload& p, std::string& error) {
  payload::ContainerPlan plan;
  // The stub is read from beside the test program; an empty read counts as unreadable.
  plan.stub = wintest::TempFolder::Read(wintest::BesideTests("tarvostub.exe"));
  if (plan.stub.empty()) {
    error = "the built stub cannot be read";
    return false;
  }
  const std::string language =
      payload::BuildLanguageBlock({payload::LanguageSection{"English", p.language}}, error);
  const std::string parameters = payload::BuildParameterBlock(p.parameters, error);
  // An empty block is taken as a builder failure; error is then whatever the builders left in it.
  if (language.empty() || parameters.empty()) return false;
  plan.blocks = {language, parameters};

  std::vector<std::uint64_t> sizes;
  // With an engine, it is the first entry: "Engine.exe*", followed by a space and the engine
  // arguments when there are any, stamped with kEngineDosTime.
  if (p.withEngine) {
    const std::string engine =
        wintest::TempFolder::Read(wintest::BesideTests("engine_standin.exe"));
    if (engine.empty()) {
      error = "the engine stand-in cannot be read";
      return false;
    }
    plan.entries.push_back(MemoryJob(
        payload::EntryHeader("Engine.exe*" + (p.engineArgs.empty() ? "" : " " + p.engineArgs),
                             kEngineDosTime),
        engine));
    sizes.push_back(engine.size());
  }
  for (const Entry& e : p.files) {
    // A non-empty record is stored as given, and its size does not count toward the required
    // space; other entries are built from name, time and content.
    if (!e.record.empty()) {
      payload::EntryJob job;
      job.kind = payload::EntryJob::Kind::Record;
      job.bytes = e.record;
      plan.entries.push_back(job);
    } else {
      plan.entries.push_back(MemoryJob(payload::EntryHeader(e.name, e.dosTime), e.content));
      sizes.push_back(e.content.size());
    }
  }
  // Required space is computed from the engine's and the memory entries' sizes; a nonzero
  // p.requiredSpace replaces every element.
  payload::RequiredSpace space = payload::ComputeRequiredSpace(sizes, 0);
  if (p.requiredSpace != 0) space.fill(p.requiredSpace);
  // Copied element by element into the trailer's array.
  for (size_t i = 0; i < space.size(); ++i) plan.trailer.requiredSpace[i] = space[i];
  plan.trailer.flags = p.flags;
  plan.trailer.makeAgent = p.makeAgent ? 1 : 0;
  plan.checksum = p.checksum;
  plan.level = p.level;
  payload::ContainerStats stats;
  return payload::WriteContainer(path, plan, nullptr, stats, error);
}

// Both the report folder and the installer lie in the "e2e" scratch folder; the report folder is
// created here, and if it already exists CreateDirectoryA just fails.
Stage::Stage(const std::string& installerName)
    : scratch("e2e"), report(scratch.At("report")), installer(scratch.At(installerName)) {
  CreateDirectoryA(report.c_str(), nullptr);
}

// Returns the empty string on success; a failure always gives non-empty text, with a fallback when
// the writer left error empty.
std::string Stage::Write(const Payload& p) const {
  std::string error;
  if (WriteTestInstaller(installer, p, error)) return "";
  return error.empty() ? "the installer could not be written" : error;
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// The same generator as the size-seeded Pattern of the HTTP tests, but the caller picks the seed,
// so equal size and seed give equal bytes.
std::string Pattern(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<char>(seed >> 16);
  }
  return bytes;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// zlib's CRC-32 started from 0; the size is narrowed to uInt.
std::uint32_t Crc32(const std::string& bytes) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

namespace {

EngineReport ReadReportFile(const std::string& file) {
  EngineReport report;
  const std::string text = wintest::TempFolder::Read(file);
  // Present means the read gave some text, so a missing report and an empty one look alike.
  report.present = !text.empty();
  size_t at = 0;
  while (at < text.size()) {
    // Lines end in CRLF; a last line without one runs to the end of the text, and at then passes
    // the size, which ends the loop.
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    // The key is the text before the first '='. A line without '=' becomes its own key with an
    // empty value, and std::min keeps substr from starting past the end.
    const std::string key = line.substr(0, line.find('='));
    const std::string value = line.substr(std::min(line.size(), key.size() + 1));
    if (key == "cmdline") report.cmdline = value;
    if (key == "program") report.program = value;
    if (key == "cwd") report.cwd = value;
    // show falls back to -1 when its value is not a number.
    if (key == "show") report.show = static_cast<int>(TextToInt64Def(value, -1));
    if (key == "atom") report.atomFound = value == "found";
    if (key == "file") {
      // The value is wrapped in bars before fields 0 to 3 are taken with SUB::Field: the name
      // becomes the map key, and the three numbers default to 0. For "a.txt|1|0|5" the list is
      // "|a.txt|1|0|5|". A repeated name overwrites the earlier entry.
      const std::string list = "|" + value + "|";
      report.files[SUB::Field(list, 0, "")] = {
          static_cast<std::uint64_t>(SUB::FieldInt(list, 1, 0)),
          static_cast<std::uint32_t>(SUB::FieldInt(list, 2, 0)),
          static_cast<std::uint32_t>(SUB::FieldInt(list, 3, 0))};
    }
  }
  return report;
}

}  // namespace

EngineReport ReadEngineReport(const std::string& folder) {
  return ReadReportFile(folder + "\\engine_report.txt");
}

EngineReport ReadEngineFinal(const std::string& folder) {
  return ReadReportFile(folder + "\\engine_final.txt");
}

bool WaitForEngineReport(const std::string& folder, DWORD timeoutMs) {
  // The stand-in renames its report into place whole, so present means complete.
  return wintest::WaitUntil([&] { return ReadEngineReport(folder).present; }, timeoutMs);
}

// Captions are compared with their '&' mnemonic markers removed; the result is -1 when no button
// matches.
int ButtonIndex(const boxdriver::BoxContents& box, const std::string& caption) {
  for (size_t i = 0; i < box.buttons.size(); ++i)
    if (ReplaceAll(box.buttons[i], "&", "") == caption) return static_cast<int>(i);
  return -1;
}

// Clicks the button with that caption, or button 0 when the box has none.
BoxAnswer Press(const std::string& caption) {
  return [caption](const boxdriver::BoxContents& box) {
    const int index = ButtonIndex(box, caption);
    return index >= 0 ? index : 0;
  };
}

// The first line that begins with prefix, or the empty string when none does.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) return line;
  return "";
}

bool FolderExists(const std::string& folder) {
  const DWORD a = GetFileAttributesA(folder.c_str());
  // A missing path and a plain file both give false.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WaitUntilGone(const std::string& folder, DWORD timeoutMs) {
  return wintest::WaitUntil([&] { return !FolderExists(folder); }, timeoutMs);
}

namespace {

// Answers the boxes of a running process until it ends or the time is up.
void Drive(HANDLE process, DWORD processId, const std::string& mainWindowClass,
           const BoxAnswer& answer, DWORD timeoutMs, bool anyProcess, RunResult& r) {
  // Polls until the process ends or the deadline passes; each box that appears meanwhile is read,
  // answered and logged in order.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (WaitForSingleObject(process, 0) == WAIT_TIMEOUT && GetTickCount64() < deadline) {
    if (!mainWindowClass.empty()) {
      const HWND main = FindWindowA(mainWindowClass.c_str(), nullptr);
      // windowShown latches: once the main window has been seen visible, it stays true.
      if (main != nullptr && IsWindowVisible(main)) r.windowShown = true;
    }
    // Waits up to 100 ms for a box, which paces the loop; a process id of 0 accepts boxes of any
    // process.
    const HWND box = boxdriver::WaitForBox(100, anyProcess ? 0 : processId);
    if (box == nullptr) continue;
    SeenBox seen;
    boxdriver::ReadBox(box, seen.contents);
    // Without an answer function, the first button is clicked.
    seen.clicked = answer ? answer(seen.contents) : 0;
    boxdriver::ClickButton(box, seen.clicked);
    // A box still there after 5 s is sent WM_CLOSE.
    if (!boxdriver::WaitUntilGone(box, 5000)) PostMessageA(box, WM_CLOSE, 0, 0);
    r.boxes.push_back(seen);
  }
}

}  // namespace

RunResult RunInstaller(const wintest::TraceCapture& capture, const std::string& commandLine,
                       const std::string& mainWindowClass, const BoxAnswer& answer, DWORD timeoutMs,
                       bool anyProcess) {
  RunResult r;
  wintest::StubProcess stub(commandLine);
  r.started = stub.Started();
  r.processId = stub.Id();
  if (!r.started) return r;
  Drive(stub.Handle(), stub.Id(), mainWindowClass, answer, timeoutMs, anyProcess, r);
  // ended is taken before the exit code is read, so a stub still running after the time-out shows
  // as not ended.
  r.ended = !stub.Running();
  r.exitCode = stub.WaitExit(0);
  // Trace pieces travel as sent messages, each handled before its send returns: once the
  // process has ended, every piece it sent is in the capture.
  r.lines = capture.LinesOf(stub.Id());
  return r;
}

RunResult FollowProcess(const wintest::TraceCapture& capture, DWORD processId,
                        const std::string& mainWindowClass, const BoxAnswer& answer,
                        DWORD timeoutMs) {
  RunResult r;
  // Opens an existing process with the rights to wait on it, query it and end it.
  const win::UniqueHandle process(
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, processId));
  r.started = static_cast<bool>(process);
  r.processId = processId;
  if (!r.started) return r;
  Drive(process.get(), processId, mainWindowClass, answer, timeoutMs, false, r);
  r.ended = WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0;
  if (!r.ended) {
    // If the process is still running at the deadline, it is ended with 0xDEAD and waited for up
    // to 5 s; the exit code is read only for a process that ended on its own.
    TerminateProcess(process.get(), 0xDEAD);
    WaitForSingleObject(process.get(), 5000);
  } else {
    GetExitCodeProcess(process.get(), &r.exitCode);
  }
  r.lines = capture.LinesOf(processId);
  return r;
}

DWORD WaitForStubStart(const wintest::TraceCapture& capture, const std::string& text,
                       DWORD timeoutMs) {
  // The process id is the number in front of this marker in the trace line, and text must appear
  // after the marker.
  const std::string marker = " ==== STUB START ====> ";
  DWORD id = 0;
  wintest::WaitUntil(
      [&] {
        for (const std::string& line : capture.Lines()) {
          const size_t at = line.find(marker);
          if (at != std::string::npos && line.find(text, at) != std::string::npos) {
            id = static_cast<DWORD>(TextToInt64Def(line.substr(0, at), 0));
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  // 0 when no matching line arrives before the time-out.
  return id;
}

}  // namespace e2e
