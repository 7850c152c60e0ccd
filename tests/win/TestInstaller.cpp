// TestInstaller: small installers for the Wine tests, and the stub processes they start.
#include "TestInstaller.h"

#include <cstdint>

#include "payload/PayloadFormat.h"
#include "payload/PayloadWriter.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace wintest {
namespace {

// Little-endian: 0x01020304 becomes the bytes 04 03 02 01.
std::string U32(std::uint32_t v) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}

// A 4-byte length in front of the bytes; a 5-byte block becomes 05 00 00 00 followed by the 5
// bytes.
std::string Block(const std::string& bytes) {
  return U32(static_cast<std::uint32_t>(bytes.size())) + bytes;
}

}  // namespace

// The file is the stub's bytes, then the language block, then the parameter block, each with its
// length in front, then the encoded trailer.
bool WriteInstaller(const std::string& path, const InstallerRecipe& recipe) {
  const std::string stub = TempFolder::Read(BesideTests("tarvostub.exe"));
  // An empty read means the built stub could not be had.
  if (stub.empty()) return false;
  std::string error;
  payload::LanguageSection english{"English", recipe.language};
  const std::string language = payload::BuildLanguageBlock({english}, error);
  payload::ParameterFields parameters;
  parameters.agentFile = recipe.agentFile;
  const std::string parameterBlock = payload::BuildParameterBlock(parameters, error);
  // The builders return empty text on failure; their error text is not passed on.
  if (language.empty() || parameterBlock.empty()) return false;

  payload::Trailer trailer{};
  trailer.format = 1;
  // 2 matches the two Block calls below.
  trailer.headerBlocks = 2;
  // The header blocks begin right after the stub, so its size is their offset.
  trailer.startOffset = static_cast<std::int32_t>(stub.size());
  trailer.magic = payload::kMagic;
  trailer.checksum = recipe.checksum;
  trailer.flags = recipe.flags;
  trailer.agent = recipe.agent ? 1 : 0;
  trailer.trailerSize = payload::kTrailerSize;
  const std::string file =
      stub + Block(language) + Block(parameterBlock) + payload::EncodeTrailer(trailer);

  const win::UniqueFile h(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  // A short write also gives false.
  return h && WriteFile(h.get(), file.data(), static_cast<DWORD>(file.size()), &written, nullptr) &&
         written == file.size();
}

StubProcess::StubProcess(const std::string& commandLine) {
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  std::string line = commandLine;
  // Handles are not inherited here. On failure, process_ stays empty and id_ stays 0.
  if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                     &pi)) {
    process_.reset(pi.hProcess);
    CloseHandle(pi.hThread);
    id_ = pi.dwProcessId;
  }
}

StubProcess::~StubProcess() {
  Terminate();
}

DWORD StubProcess::WaitExit(DWORD timeoutMs) {
  if (!process_ || WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0)
    return 0xFFFFFFFF;
  DWORD code = 0xFFFFFFFF;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

bool StubProcess::Running() const {
  return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

void StubProcess::Terminate() {
  if (!Running()) return;
  // The exit code 0xDEAD marks a forced end; the wait of up to 5 s lets the process finish ending.
  TerminateProcess(process_.get(), 0xDEAD);
  WaitForSingleObject(process_.get(), 5000);
}

HWND WaitForWindowClass(const std::string& windowClass, DWORD timeoutMs) {
  // The deadline is taken before the first wait, so both waits share one timeout.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  HWND found = nullptr;
  // The class is known from the start of the window's creation, before its handler has run.
  if (!WaitUntil([&] { return (found = FindWindowA(windowClass.c_str(), nullptr)) != nullptr; },
                 timeoutMs))
    return nullptr;
  const ULONGLONG now = GetTickCount64();
  // When the first wait used up the time, the answer wait still gets 1 ms rather than a wrapped
  // value; with a deadline of 1000 and now at 1003, left is 1.
  const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 1;
  return WaitUntilAnswering(found, left) ? found : nullptr;
}

}  // namespace wintest
