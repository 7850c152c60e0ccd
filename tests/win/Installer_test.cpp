// End-to-end runs of test installers under Wine: extraction with file times and appends, the
// engine's command line and show state, its exit code and hand-off atom, the dialog wait, the
// shortcut removal, and the damaged setup files.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../unit/DamagedInstaller.h"
#include "InstallerRun.h"
#include "payload/ExitCodes.h"
#include "payload/PayloadWriter.h"
#include "payload/win/SetupFolder.h"
#include "TestInstaller.h"
#include "util/Text.h"
#include "util/win/WinHandles.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace {

using e2e::Contains;
using e2e::Pattern;
using e2e::Payload;
using e2e::Quoted;
using e2e::Stage;

// Packs the calendar fields into the DOS date-time the entries carry. DOS times keep seconds in
// two-second steps, so every time these tests use has an even second and reads back from the
// extracted file exactly.
std::uint32_t Dos(int year, int month, int day, int hour, int minute, int second) {
  return payload::PackDosDateTime({year, month, day, hour, minute, second});
}

// The test process's own working folder, which the engine is expected to inherit from the stub.
// The buffer starts zeroed, so a failing call yields an empty string.
std::string CurrentFolder() {
  char cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, cwd);
  return cwd;
}

// The thread tag the stub gave the engine ("_" and digits), from the engine's command line.
std::string TagOf(const std::string& cmdline) {
  // For "x /TH_ID=_42 /OriginExe=..." the key is found at the '/', the tag starts seven characters
  // later, and its length runs to the next space, giving "_42". When the tag is the last argument,
  // find returns npos, the length becomes huge, and substr takes the rest of the line.
  const std::string key = "/TH_ID=";
  const size_t at = cmdline.find(key);
  if (at == std::string::npos) return "";
  return cmdline.substr(at + key.size(), cmdline.find(' ', at) - at - key.size());
}

// Each search restarts one character past the last hit, so overlapping matches count: "aaa" holds
// "aa" twice.
int CountOf(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// Always clicks the first button, so a box that should not appear still lets the run end and is
// counted in boxes.
int AnswerFirst(const boxdriver::BoxContents&) {
  return 0;
}

// The payload covers a plain file, a name with a numbered prefix, an empty file and two entries
// named big.dat, the second of which the stub appends to the first.
TEST(Installer, NormalRunExtractsStartsTheEngineAndTakesItsExitCode) {
  const Stage stage;
  const std::string& report = stage.report;
  const std::string& installer = stage.installer;
  const std::string big = Pattern(300000, 7);
  Payload p;
  p.engineArgs = stage.ReportArg() + " /E_exit=7";
  p.files = {
      {"readme.txt", "Read me first.\r\n", Dos(2021, 3, 4, 5, 6, 8), ""},
      {"00001#data.bin", Pattern(70000, 3), Dos(2019, 12, 31, 23, 59, 58), ""},
      {"big.dat", big.substr(0, 100000), Dos(2020, 1, 1, 0, 0, 0), ""},
      {"big.dat", big.substr(100000), Dos(2022, 2, 2, 2, 2, 2), ""},  // appended to the first
      {"empty.txt", "", Dos(2018, 6, 7, 8, 9, 10), ""},
  };
  ASSERT_EQ(stage.Write(p), "");
  const std::string folder = SetupFolderFor(installer);

  // The main window's class is the installer's full path, so passing that path lets the run record
  // whether the window became visible.
  const auto run =
      e2e::RunInstaller(stage.capture, Quoted(installer) + " /Lang=1", installer, nullptr);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 7u) << "the engine's exit code becomes the stub's";
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_TRUE(run.windowShown) << "the progress window shows in the foreground";

  const e2e::EngineReport engine = e2e::ReadEngineReport(report);
  ASSERT_TRUE(engine.present);
  // The thread tag is read back from the engine's own command line, because the stub chooses it at
  // run time.
  const std::string tag = TagOf(engine.cmdline);
  ASSERT_GT(tag.size(), 1u);
  EXPECT_EQ(tag[0], '_');
  EXPECT_EQ(engine.cmdline, folder + "\\Engine.exe /Lang=1 /E_report=" + report +
                                " /E_exit=7 /TH_ID=" + tag + " /OriginExe=\"" + installer + "\"")
      << "own arguments, the entry's text, the thread tag, the origin: in that order";
  EXPECT_TRUE(Contains(run.lines, " ==== WinExec(Engine.exe) >>" + engine.cmdline + "<<"));
  EXPECT_EQ(SameText(engine.program, folder + "\\Engine.exe"), true) << engine.program;
  EXPECT_EQ(engine.cwd, CurrentFolder()) << "the engine runs in the stub's current folder";
  EXPECT_EQ(engine.show, SW_SHOW);
  EXPECT_TRUE(engine.atomFound) << "the hand-off atom exists when the engine starts";

  struct Expected {
    const char* name;
    std::string content;
    std::uint32_t dosTime;
  };
  const Expected files[] = {
      {"readme.txt", p.files[0].content, p.files[0].dosTime},
      {"00001#data.bin", p.files[1].content, p.files[1].dosTime},
      {"big.dat", big, p.files[3].dosTime},  // both pieces, the later time
      {"empty.txt", "", p.files[4].dosTime},
  };
  // Five names: big.dat counts once because its second piece was appended to the first.
  EXPECT_EQ(engine.files.size(), 5u) << "the engine and four files";
  ASSERT_TRUE(engine.files.count("Engine.exe"));
  EXPECT_EQ(engine.files.at("Engine.exe").dosTime, e2e::kEngineDosTime);
  // big.dat must hold both pieces in order and carry the later entry's time, proving the append
  // replaced the time.
  for (const Expected& f : files) {
    ASSERT_TRUE(engine.files.count(f.name)) << f.name;
    const e2e::FileFacts& got = engine.files.at(f.name);
    EXPECT_EQ(got.size, f.content.size()) << f.name;
    EXPECT_EQ(got.crc, e2e::Crc32(f.content)) << f.name;
    EXPECT_EQ(got.dosTime, f.dosTime) << f.name;
  }

  const auto all = stage.capture.Lines();
  // The trailer counts entries, not names: the engine plus five file entries, both big.dat pieces
  // included.
  EXPECT_TRUE(Contains(all, "FileInfo.FilesCount=6"));
  EXPECT_TRUE(Contains(all, "========= ForegroundOp=TRUE =========="));
  EXPECT_FALSE(e2e::LineStarting(all, "UnCompressTime: ").empty());
  EXPECT_FALSE(e2e::FolderExists(folder)) << "the setup folder is removed afterwards";
  // GlobalFindAtomA returns 0 when no atom has that name, so the hand-off atom built from the tag
  // is gone after the run.
  EXPECT_EQ(GlobalFindAtomA(("AutoUpdateAtomTokenByTarvo" + tag).c_str()), 0);
}

TEST(Installer, HiddenRunAsksNothingShowsNothingAndKeepsTheCallersOrigin) {
  const Stage stage;
  Payload p;
  p.engineArgs = stage.ReportArg();
  // The notice flag would show the space question in a foreground run; here /hide must suppress
  // it.
  p.flags = payload::kFlagTempNotice;  // would ask in the foreground
  p.files = {{"a.txt", "a", 0, ""}};
  ASSERT_EQ(stage.Write(p), "");

  const std::string origin = "/OriginExe=\"C:\\media\\Original Setup.exe\"";
  // The caller already supplies /OriginExe, so the stub must keep it and add none of its own;
  // AnswerFirst keeps a stray box from blocking the run.
  const auto run = e2e::RunInstaller(stage.capture, Quoted(stage.installer) + " /hide " + origin,
                                     stage.installer, AnswerFirst);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.boxes.empty()) << "no space question when hidden";
  EXPECT_FALSE(run.windowShown);
  const e2e::EngineReport engine = e2e::ReadEngineReport(stage.report);
  ASSERT_TRUE(engine.present);
  EXPECT_EQ(engine.show, SW_HIDE) << "the engine starts hidden";
  // Exactly one /OriginExe shows the caller's origin was kept rather than doubled.
  EXPECT_EQ(CountOf(engine.cmdline, "/OriginExe="), 1) << engine.cmdline;
  EXPECT_NE(engine.cmdline.find(" /hide " + origin + " /E_report="), std::string::npos)
      << engine.cmdline;
  EXPECT_TRUE(Contains(stage.capture.Lines(), "========= ForegroundOp=FALSE =========="));
  EXPECT_FALSE(e2e::FolderExists(SetupFolderFor(stage.installer)));
}

// The engine's success signal (the atom deleted) decides the shortcut removal that the agent's
// settings files ask for; the exit code is the engine's either way.
TEST(Installer, AtomDecidesTheShortcutRemoval) {
  struct Case {
    const char* name;
    const char* atom;
    const char* exit;
    bool linkRemoved;
    DWORD exitCode;
  };
  const Case cases[] = {
      {"atom deleted: success", "", "0", true, 0},
      {"atom kept: no success", " /E_atom=keep", "5", false, 5},
  };
  for (const Case& c : cases) {
    const Stage stage;
    const e2e::Scratch& scratch = stage.scratch;
    const std::string link = scratch.At("Product start.lnk");
    const std::string other = scratch.At("Check.lnk");
    // Product.original names the two shortcuts; Product.info, named in the parameters, asks only
    // for the start-up one to be removed.
    WritePrivateProfileStringA("UnInstall", "StartUpLink", link.c_str(),
                               scratch.At("Product.original").c_str());
    WritePrivateProfileStringA("UnInstall", "CheckforNewUpdateLink", other.c_str(),
                               scratch.At("Product.original").c_str());
    WritePrivateProfileStringA("NewSetup", "RemoveStartUpShortcut", "1",
                               scratch.At("Product.info").c_str());
    // Empty files are enough: only whether each one still exists afterwards is checked.
    for (const std::string& f : {link, other}) {
      HANDLE h = CreateFileA(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      CloseHandle(h);
    }
    Payload p;
    p.engineArgs = stage.ReportArg() + c.atom + " /E_exit=" + c.exit;
    p.parameters.infoFile = "Product.info";
    ASSERT_EQ(stage.Write(p), "") << c.name;

    const auto run =
        e2e::RunInstaller(stage.capture, Quoted(stage.installer) + " /hide", "", nullptr);
    ASSERT_TRUE(run.ended) << c.name;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    const e2e::EngineReport engine = e2e::ReadEngineReport(stage.report);
    ASSERT_TRUE(engine.present) << c.name;
    // The start-up link is gone only in the success case, when the engine deleted the atom.
    EXPECT_EQ(GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES, c.linkRemoved) << c.name;
    EXPECT_NE(GetFileAttributesA(other.c_str()), INVALID_FILE_ATTRIBUTES)
        << c.name << ": the INFO file does not ask for the second one";
    // Whether or not the engine deleted it, no atom with the tag remains after the stub ends.
    EXPECT_EQ(GlobalFindAtomA(("AutoUpdateAtomTokenByTarvo" + TagOf(engine.cmdline)).c_str()), 0)
        << c.name << ": the stub deletes an atom the engine left";
  }
}

// An engine ending with 259 (the code a running process reports) ends the wait all the same.
TEST(Installer, ExitCode259EndsTheWait) {
  const Stage stage;
  Payload p;
  p.engineArgs = "/E_exit=259";
  ASSERT_EQ(stage.Write(p), "");
  // A shorter limit than the default, so a wait that never ends shows as ended false rather than
  // stalling the suite.
  const auto run =
      e2e::RunInstaller(stage.capture, Quoted(stage.installer) + " /hide", "", nullptr, 30000);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 259u);
}

// The stub waits while the engine's dialog window is open after the engine has ended.
TEST(Installer, WaitsForTheEnginesDialog) {
  const Stage stage;
  Payload p;
  p.engineArgs = stage.ReportArg() + " /E_dialog=5000 /E_exit=3";
  ASSERT_EQ(stage.Write(p), "");

  wintest::StubProcess stub(Quoted(stage.installer) + " /hide");
  ASSERT_TRUE(stub.Started());
  ASSERT_TRUE(e2e::WaitForEngineReport(stage.report, 15000)) << "the engine ran";
  // The clock starts once the report exists, so the later check measures the time the stub kept
  // waiting.
  const ULONGLONG reported = GetTickCount64();
  // The dialog's class carries the same thread tag as the engine's command line.
  const std::string dialog =
      ".SDialog_Class_Name." + TagOf(e2e::ReadEngineReport(stage.report).cmdline);
  ASSERT_NE(wintest::WaitForWindowClass(dialog, 5000), nullptr);
  ASSERT_TRUE(wintest::WaitUntil(
      [&] { return wintest::ChildProcesses(stub.Id(), "Engine.exe").empty(); }, 5000))
      << "the engine ends once its dialog is up";
  EXPECT_TRUE(stub.Running()) << "the engine has ended, the dialog is still open";
  EXPECT_EQ(stub.WaitExit(20000), 3u);
  EXPECT_EQ(FindWindowA(dialog.c_str(), nullptr), nullptr);
  // At least the dialog's five seconds passed between the report and the stub's exit.
  EXPECT_GE(GetTickCount64() - reported, 5000u);
}

// The main bar counts the files: one step for each name met for the first time.
TEST(Installer, ProgressStepsOncePerNewFile) {
  const Stage stage;
  Payload p;
  // /E_wait=3000 keeps the engine running, and with it the stub's window, long enough to read the
  // progress bar.
  p.engineArgs = stage.ReportArg() + " /E_wait=3000";
  p.files = {
      {"a.txt", "a1", 0, ""}, {"b.txt", "b", 0, ""}, {"a.txt", "a2", 0, ""}, {"c.txt", "", 0, ""}};
  ASSERT_EQ(stage.Write(p), "");
  wintest::StubProcess stub(Quoted(stage.installer) + " /hide");
  ASSERT_TRUE(stub.Started());
  ASSERT_TRUE(e2e::WaitForEngineReport(stage.report, 15000)) << "the engine runs";
  const HWND main = FindWindowA(stage.installer.c_str(), nullptr);
  ASSERT_NE(main, nullptr);
  const HWND bar = FindWindowExA(main, nullptr, "msctls_progress32", nullptr);
  ASSERT_NE(bar, nullptr);
  DWORD_PTR position = 0, maximum = 0;
  // SendMessageTimeoutA with SMTO_ABORTIFHUNG keeps a hung stub from blocking the test; the
  // results stay 0 on failure.
  SendMessageTimeoutA(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 2000, &position);
  // With wParam FALSE, PBM_GETRANGE returns the upper limit of the range.
  SendMessageTimeoutA(bar, PBM_GETRANGE, FALSE, 0, SMTO_ABORTIFHUNG, 2000, &maximum);
  EXPECT_EQ(maximum, 5u) << "the range is the trailer's count of entries";
  EXPECT_EQ(position, 4u) << "Engine.exe, a.txt, b.txt and c.txt; the second a.txt is appended";
  EXPECT_EQ(stub.WaitExit(20000), 0u);
}

// Destroying the main window removes the setup folder (what the running engine does not hold).
TEST(Installer, WindowTeardownRemovesTheSetupFolder) {
  const Stage stage;
  Payload p;
  p.engineArgs = stage.ReportArg() + " /E_wait=4000 /E_final";
  p.files = {{"a.txt", "a", 0, ""}};
  ASSERT_EQ(stage.Write(p), "");

  wintest::StubProcess stub(Quoted(stage.installer) + " /hide");
  ASSERT_TRUE(stub.Started());
  ASSERT_TRUE(e2e::WaitForEngineReport(stage.report, 15000)) << "the engine runs";
  const HWND main = FindWindowA(stage.installer.c_str(), nullptr);
  ASSERT_NE(main, nullptr);
  // The first close request only stops downloads; the second destroys the window.
  PostMessageA(main, WM_CLOSE, 0, 0);
  // Both requests are queued at once; the first is used up by the download stop, the second
  // destroys the window.
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(stub.WaitExit(30000), 0u) << "the engine's exit code still counts";
  const e2e::EngineReport final = e2e::ReadEngineFinal(stage.report);
  ASSERT_TRUE(final.present);
  EXPECT_EQ(final.files.count("a.txt"), 0u) << "the teardown removed it while the engine ran";
  EXPECT_TRUE(Contains(stage.capture.Lines(), "- wm_Destroy -"));
  EXPECT_FALSE(e2e::FolderExists(SetupFolderFor(stage.installer)));
}

// A setup file whose bytes do not match its checksum: the "s7" box and no engine.
TEST(Installer, DamagedPayloadShowsBadCrcAndStartsNoEngine) {
  const Stage stage;
  const std::string& installer = stage.installer;
  Payload p;
  p.engineArgs = stage.ReportArg();
  p.files = {{"a.bin", Pattern(50000, 9), 0, ""}};
  ASSERT_EQ(stage.Write(p), "");
  // The whole installer is read into memory so one byte can be changed and the file written back.
  std::string bytes = wintest::TempFolder::Read(installer);
  ASSERT_GT(bytes.size(), 1000u);
  // Two thousand bytes from the end falls inside the last entry's record, which the checksum
  // covers.
  bytes[bytes.size() - 2000] ^= 0x55;  // inside the last entry
  {
    // The block ends the write handle's life before the installer is started, since the file is
    // opened with no sharing.
    const win::UniqueFile h(CreateFileA(installer.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(h.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  }
  const auto run = e2e::RunInstaller(stage.capture, Quoted(installer) + " /hide", "", AnswerFirst);
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].contents.caption, "Error");
  EXPECT_NE(run.boxes[0].contents.text.find("Bad CRC!"), std::string::npos)
      << run.boxes[0].contents.text;
  EXPECT_FALSE(e2e::ReadEngineReport(stage.report).present);
  EXPECT_EQ(e2e::LineStarting(run.lines, " ==== WinExec"), "");
  EXPECT_EQ(run.exitCode, 1392u) << "a damaged setup file is no success";
  EXPECT_FALSE(e2e::FolderExists(SetupFolderFor(installer)));
}

// Damage the checksum cannot see (the test is off): a broken stream, or a name that would leave
// the extraction folder. An error box names it and no engine runs.
TEST(Installer, DamagedEntryShowsAnErrorAndStartsNoEngine) {
  std::string broken;
  // A record of the header, a NUL and 40000 bytes of 'z', compressed at level 9.
  ASSERT_TRUE(payload::EncodeEntryRecord(
      payload::EntryHeader("b.bin", 0) + std::string(1, '\0') + std::string(40000, 'z'), 9,
      broken));
  // Right after the four-byte length comes the zlib stream header, so the flip below lands inside
  // compressed data.
  ASSERT_EQ(broken.substr(4, 1), "\x78") << "a compressed record";
  // One flipped byte in the middle of the stream breaks the decompression, which the disabled
  // checksum would otherwise have caught.
  broken[broken.size() / 2] ^= 0x21;
  // The process id keeps the escape name unique, so a file left by another run cannot satisfy or
  // spoil the check.
  const std::string escapee = "tarvo_escape_" + std::to_string(GetCurrentProcessId()) + ".txt";
  // The same header layout as a real entry, but its name climbs one folder up, out of the
  // extraction folder.
  const std::string unsafe = "|..\\" + escapee + "|0|" + std::string(1, '\0') + "x";
  std::string stored(4, '\0');
  // A negative length marks the record as stored raw, as another builder may write it; its size is
  // the record's byte count.
  const std::int32_t length = -static_cast<std::int32_t>(unsafe.size());
  std::memcpy(stored.data(), &length, 4);
  stored += unsafe;
  struct Case {
    const char* name;
    std::string record;
    const char* why;
  };
  const Case cases[] = {
      {"damaged stream", broken, "zlib"},
      {"name outside the folder", stored, "not a plain file name"},
  };
  for (const Case& c : cases) {
    const Stage stage;
    Payload p;
    p.engineArgs = stage.ReportArg();
    // With the checksum off, the damage reaches the entry decoder, which must report it itself.
    p.checksum = false;
    // The damaged record sits between two sound entries, so the failure is in the middle of the
    // extraction.
    p.files = {{"a.txt", "a", 0, ""}, {"", "", 0, c.record}, {"c.txt", "c", 0, ""}};
    ASSERT_EQ(stage.Write(p), "") << c.name;
    const std::string folder = SetupFolderFor(stage.installer);
    const auto run =
        e2e::RunInstaller(stage.capture, Quoted(stage.installer), stage.installer, AnswerFirst);
    ASSERT_TRUE(run.ended) << c.name;
    ASSERT_EQ(run.boxes.size(), 1u) << c.name;
    EXPECT_NE(run.boxes[0].contents.text.find(c.why), std::string::npos)
        << c.name << ": " << run.boxes[0].contents.text;
    EXPECT_FALSE(e2e::ReadEngineReport(stage.report).present) << c.name;
    EXPECT_EQ(run.exitCode, 1392u) << c.name;
    // The parent of the setup folder is where "..\" plus the name would have landed.
    const std::string parent = folder.substr(0, folder.find_last_of('\\'));
    EXPECT_EQ(GetFileAttributesA((parent + "\\" + escapee).c_str()), INVALID_FILE_ATTRIBUTES)
        << c.name;
    EXPECT_FALSE(e2e::FolderExists(folder)) << c.name;
  }
}

// Bytes no compressor can shrink (xorshift32).
std::string Incompressible(size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& b : bytes) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    b = static_cast<char>(seed >> 24);
  }
  return bytes;
}

// Above 50 MiB there is no checksum test; an incompressible file still travels in a zlib stream
// (stored blocks), so one flipped byte in it fails that entry's Adler-32: refused by the stub and
// by tarvo-pack alike.
TEST(Installer, LargeInstallerWithAFlippedByteIsRefused) {
  const Stage stage;
  Payload p;
  p.engineArgs = stage.ReportArg();
  // Level 0 writes stored blocks, so the file's bytes appear unchanged inside the installer.
  p.level = 0;
  // Sixty MiB puts the installer above the 50 MiB limit where the checksum test stops.
  const std::string big = Incompressible(60u << 20, 0x2545F491u);
  p.files = {{"00001#big.bin", big, 0, ""}};
  ASSERT_EQ(stage.Write(p), "");
  std::string bytes = wintest::TempFolder::Read(stage.installer);
  ASSERT_GT(bytes.size(), 60u << 20);
  // Locating the first 256 bytes of the content finds where the stored data begins in the
  // installer.
  const size_t at = bytes.find(big.substr(0, 256));
  ASSERT_NE(at, std::string::npos) << "stored blocks carry the bytes as they are";
  {
    // OPEN_EXISTING keeps the file as it is, so only the single byte written below changes.
    const win::UniqueFile h(CreateFileA(stage.installer.c_str(), GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(SetFilePointer(h.get(), static_cast<LONG>(at + 1000), nullptr, FILE_BEGIN),
              INVALID_SET_FILE_POINTER);
    // Flipping one bit inside the stored data leaves the zlib framing intact but fails the entry's
    // Adler-32.
    const char flipped = static_cast<char>(bytes[at + 1000] ^ 0x04);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h.get(), &flipped, 1, &written, nullptr));
  }
  // The 60 MiB copy is no longer needed once the byte is written.
  bytes.clear();
  std::string report;
  // tarvo-pack's check must refuse the same file with the same zlib message the stub shows.
  EXPECT_EQ(payload_test::VerifyWithTarvoPack(stage.installer, report), 1) << report;
  EXPECT_TRUE(Contains(report, "incorrect data check")) << report;

  const std::string folder = SetupFolderFor(stage.installer);
  const auto run =
      e2e::RunInstaller(stage.capture, Quoted(stage.installer) + " /hide", "", AnswerFirst);
  ASSERT_TRUE(run.ended);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_TRUE(Contains(run.boxes[0].contents.text, "incorrect data check"))
      << run.boxes[0].contents.text;
  EXPECT_FALSE(e2e::ReadEngineReport(stage.report).present);
  EXPECT_EQ(e2e::LineStarting(run.lines, " ==== WinExec"), "");
  EXPECT_EQ(run.exitCode, 1392u);
  EXPECT_FALSE(e2e::FolderExists(folder));
}

// Other builders may store an entry raw (negative length); the stub still extracts it.
TEST(Installer, RawEntryOfAnotherBuilderIsExtracted) {
  const Stage stage;
  const std::string content = Incompressible(70000, 99);
  // The decoded record: the entry header with its name and time, a NUL, then the content.
  const std::string decoded = payload::EntryHeader("00002#raw.bin", Dos(2020, 5, 6, 7, 8, 10)) +
                              std::string(1, '\0') + content;
  // The four-byte length, negative for a raw record, is copied in the machine's byte order ahead
  // of the bytes it counts.
  std::string raw(4, '\0');
  const std::int32_t length = -static_cast<std::int32_t>(decoded.size());
  std::memcpy(raw.data(), &length, 4);
  raw += decoded;
  Payload p;
  p.engineArgs = stage.ReportArg();
  p.files = {{"00001#a.txt", "a", 0, ""}, {"", "", 0, raw}};
  ASSERT_EQ(stage.Write(p), "");
  const auto run =
      e2e::RunInstaller(stage.capture, Quoted(stage.installer) + " /hide", "", AnswerFirst);
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_EQ(run.exitCode, 0u);
  const e2e::EngineReport engine = e2e::ReadEngineReport(stage.report);
  ASSERT_TRUE(engine.present);
  ASSERT_TRUE(engine.files.count("00002#raw.bin"));
  const e2e::FileFacts& got = engine.files.at("00002#raw.bin");
  EXPECT_EQ(got.size, content.size());
  EXPECT_EQ(got.crc, e2e::Crc32(content));
  EXPECT_EQ(got.dosTime, Dos(2020, 5, 6, 7, 8, 10));
}

// A sound installer that starts no engine still tells a script so: no engine entry at all, or an
// engine entry whose name would leave the extraction folder (refused before anything is written
// under that name).
TEST(Installer, NoUsableEngineEndsWithItsOwnExitCode) {
  // The "*" marks an engine entry; its name climbs out of the extraction folder and its content is
  // just "MZ".
  const std::string engineAway = "|..\\Engine.exe*|0|" + std::string(1, '\0') + "MZ";
  std::string refused(4, '\0');
  const std::int32_t length = -static_cast<std::int32_t>(engineAway.size());
  std::memcpy(refused.data(), &length, 4);
  refused += engineAway;
  struct Case {
    const char* name;
    std::vector<e2e::Entry> files;
    size_t boxes;
    DWORD exitCode;
  };
  // A missing engine ends silently; a refused engine name shows one box. Each case has its own
  // exit code.
  const Case cases[] = {
      {"no engine entry", {{"a.txt", "a", 0, ""}}, 0, exitcode::kNoEngine},
      {"engine named outside the folder",
       {{"a.txt", "a", 0, ""}, {"", "", 0, refused}},
       1,
       exitcode::kEngineNameRefused},
  };
  for (const Case& c : cases) {
    const Stage stage;
    Payload p;
    // No engine entry is written, so the only engine, if any, comes from the case's files.
    p.withEngine = false;
    p.checksum = false;
    p.files = c.files;
    ASSERT_EQ(stage.Write(p), "") << c.name;
    const auto run =
        e2e::RunInstaller(stage.capture, Quoted(stage.installer), stage.installer, AnswerFirst);
    ASSERT_TRUE(run.ended) << c.name;
    EXPECT_EQ(run.boxes.size(), c.boxes) << c.name;
    EXPECT_EQ(e2e::LineStarting(run.lines, " ==== WinExec"), "") << c.name;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    EXPECT_FALSE(e2e::FolderExists(SetupFolderFor(stage.installer))) << c.name;
  }
}

// Without its main window nothing can run. The window's class is the installer's full path, so an
// installer whose path is longer than a class name may be has no window.
TEST(Installer, NoMainWindowEndsWithItsOwnExitCode) {
  const Stage stage;
  std::string folder = stage.scratch.Path();
  // Twenty-character folders are added, each with its separator, until the path reaches 230
  // characters.
  while (folder.size() < 230) {
    folder += "\\" + std::string(20, 'd');
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        << folder;
  }
  // For a folder of length f the name has 253 - f letters, so f + 1 + (253 - f) + 4 gives exactly
  // 258 characters.
  const std::string installer = folder + "\\" + std::string(258 - folder.size() - 5, 's') + ".exe";
  ASSERT_EQ(installer.size(), 258u);
  Payload p;
  p.engineArgs = stage.ReportArg();
  std::string error;
  ASSERT_TRUE(e2e::WriteTestInstaller(installer, p, error)) << error;
  // No window class is watched, since the expected outcome is that no main window exists.
  const auto run = e2e::RunInstaller(stage.capture, Quoted(installer), "", AnswerFirst);
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.boxes.empty());
  EXPECT_FALSE(e2e::ReadEngineReport(stage.report).present);
  EXPECT_NE(e2e::LineStarting(run.lines, " WinMain: no main window"), "");
  EXPECT_EQ(run.exitCode, static_cast<DWORD>(exitcode::kNoMainWindow));
}

}  // namespace
