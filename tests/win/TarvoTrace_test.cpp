// Checks the debug viewer tarvo-trace.exe under Wine: it receives the trace stream of another
// process and writes whole lines to its standard output and to its file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "TraceCapture.h"
#include "util/KDebug.h"
#include "util/win/KDebugOutput.h"
#include "util/win/WinHandles.h"
#include "WinTempFolder.h"
#include "WinTestSupport.h"

namespace {

// tarvo-trace with its standard output going to a file.
struct Viewer {
  Viewer(const std::string& arguments, const std::string& stdoutFile) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    // CREATE_ALWAYS empties any earlier console file. The inheritable attributes let the child
    // process receive this handle, because CreateProcessA below passes TRUE for handle
    // inheritance.
    out = win::UniqueFile(CreateFileA(stdoutFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    // Standard output and standard error both go to the one file, so any message the viewer prints
    // ends up in the text the tests read.
    si.hStdOutput = out.get();
    si.hStdError = out.get();
    PROCESS_INFORMATION pi{};
    // The quotes keep a path with blanks together as the program name, ahead of the caller's
    // arguments.
    std::string line = "\"" + wintest::BesideTests("tarvo-trace.exe") + "\" " + arguments;
    // If the start fails, process stays empty, which each test checks with
    // ASSERT_TRUE(viewer.process) before going on.
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                       &pi)) {
      process.reset(pi.hProcess);
      // Only the process handle is kept; the thread handle is closed at once.
      CloseHandle(pi.hThread);
    }
  }
  // A viewer that is still running (a zero wait gives WAIT_TIMEOUT) is ended with code 1 and
  // awaited for up to 5 s, so it does not outlive its test.
  ~Viewer() {
    if (process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process.get(), 1);
      WaitForSingleObject(process.get(), 5000);
    }
  }
  // Gives 0xFFFFFFFF when the viewer never started or has not ended within ms, so a hang fails the
  // comparison with 0 or 1.
  DWORD WaitExit(DWORD ms) {
    DWORD code = 0xFFFFFFFF;
    if (process && WaitForSingleObject(process.get(), ms) == WAIT_OBJECT_0)
      GetExitCodeProcess(process.get(), &code);
    return code;
  }
  win::UniqueFile out;
  win::UniqueHandle process;
};

TEST(TarvoTrace, WritesWholeLinesToItsOutputAndFile) {
  InstallTraceStream();
  wintest::TempFolder folder;
  const std::string console = folder.File("console.txt");
  const std::string file = folder.File("trace.txt");
  {
    // "--count 3" is what makes the viewer end with code 0 after the three traced lines below.
    Viewer viewer("--file \"" + file + "\" --count 3", console);
    ASSERT_TRUE(viewer.process);
    HWND found = nullptr;
    // Polls at most 400 times with 50 ms pauses, about 20 s in all, so that tracing starts only
    // once the viewer's window can be found.
    for (int i = 0; i < 400 && found == nullptr; ++i) {
      found = FindWindowA(kdebug::kViewerClass, nullptr);
      if (found == nullptr) Sleep(50);
    }
    ASSERT_NE(found, nullptr);
    // A 300-character line checks that a long line arrives whole.
    const std::string longLine(300, 'x');
    TraceLine("first line");
    Trace() << longLine << EndLine;
    // An empty line still counts as the third line and appears as a bare line ending.
    Trace() << EndLine;
    EXPECT_EQ(viewer.WaitExit(15000), 0u) << "it ends after the three lines asked for";
    // The test's own copy of the output handle is closed before the file is read.
    viewer.out.reset();
    EXPECT_EQ(wintest::TempFolder::Read(console), "first line\n" + longLine + "\n\n");
    // The console gets "\n" line endings while the file gets "\r\n".
    EXPECT_EQ(wintest::TempFolder::Read(file), "first line\r\n" + longLine + "\r\n\r\n");
  }
}

TEST(TarvoTrace, ListsTheLinesInItsWindow) {
  InstallTraceStream();
  wintest::TempFolder folder;
  Viewer viewer("--window --quiet --count 2", folder.File("console.txt"));
  ASSERT_TRUE(viewer.process);
  HWND view = nullptr;
  for (int i = 0; i < 400 && view == nullptr; ++i) {
    // Waits for the viewer's window class first, then for the "TarvoTraceView" window that holds
    // the list.
    if (FindWindowA(kdebug::kViewerClass, nullptr) != nullptr)
      view = FindWindowA("TarvoTraceView", nullptr);
    if (view == nullptr) Sleep(50);
  }
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(IsWindowVisible(view));
  HWND list = FindWindowExA(view, nullptr, "ListBox", nullptr);
  ASSERT_NE(list, nullptr);
  TraceLine("shown in the list");
  // Expects the line in the list straight after TraceLine returns, with no wait in between.
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
  // Read as UTF-16: Wine hands an ANSI reader of another process's list box the wide text.
  wchar_t text[64] = {};
  // 64 wide characters hold the 17-character text and its terminator.
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, L"shown in the list");
  // This second line reaches "--count 2".
  TraceLine("last");
  EXPECT_EQ(viewer.WaitExit(15000), 0u);
  viewer.out.reset();
  // With "--quiet", nothing is written to standard output.
  EXPECT_EQ(wintest::TempFolder::Read(folder.File("console.txt")), "") << "--quiet";
}

TEST(TarvoTrace, RefusesToRunBesideAnotherViewer) {
  // The in-process capture already owns the viewer window, so a second viewer started with no
  // arguments must exit with code 1 and print its refusal.
  wintest::TraceCapture capture;
  wintest::TempFolder folder;
  const std::string console = folder.File("console.txt");
  Viewer viewer("", console);
  EXPECT_EQ(viewer.WaitExit(15000), 1u);
  viewer.out.reset();
  EXPECT_NE(wintest::TempFolder::Read(console).find("another debug viewer is already running"),
            std::string::npos);
}

}  // namespace
