// tarvo-trace: the debug viewer. Receives the trace stream of tarvostub.exe (every piece sent to a
// ".KDebug." window) and writes the lines to its console, to a file and/or to a list window.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "util/KDebug.h"
#include "util/TraceLines.h"
#include "util/win/KDebugReceiver.h"
#include "ViewerOutput.h"

namespace {

// The text ends each line with "\r\n" because it may be shown in a message box as well as on the
// console.
constexpr const char* kUsage =
    "Usage: tarvo-trace [--file PATH] [--window] [--quiet] [--count N]\r\n"
    "Shows the trace lines of every running tarvostub.exe.\r\n"
    "  --file PATH  also append each line to PATH\r\n"
    "  --window     list the lines in a window even when a console is attached\r\n"
    "  --quiet      write nothing to the console\r\n"
    "  --count N    end after N lines\r\n"
    "Without a console the lines are listed in a window. Ctrl+C or closing the window ends it.\r\n";

struct Options {
  std::string file;
  bool window = false;
  bool quiet = false;
  long long count = -1;  // no limit
  bool help = false;
  std::string error;
};

// An option that needs a value but comes last falls through to "unknown option". When several
// arguments are wrong, only the last error is kept.
Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--file" && hasValue) {
      o.file = argv[++i];
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--count" && hasValue) {
      char* end = nullptr;
      o.count = std::strtoll(argv[++i], &end, 10);
      // strtoll must consume the whole argument, so "5x" or "" is refused, as is any count below
      // 1.
      if (end == nullptr || *end != '\0' || o.count < 1) o.error = "--count needs a number above 0";
    } else if (a == "--help" || a == "-h" || a == "/?") {
      o.help = true;
    } else {
      o.error = "unknown option " + a;
    }
  }
  return o;
}

// Set before the console handler is installed; the handler runs on another thread and posts
// WM_QUIT to this one.
DWORD mainThread = 0;

BOOL WINAPI OnConsoleBreak(DWORD) {
  // WM_QUIT ends the message loop on the main thread, so text still pending is written out before
  // exit.
  PostThreadMessageA(mainThread, WM_QUIT, 0, 0);
  // Returning TRUE tells the system that Ctrl+C was handled, so the process is not ended at once.
  return TRUE;
}

// Tells the user, on the console when there is one, else in a box.
void Report(ViewerOutput& out, bool haveConsole, const std::string& text) {
  if (haveConsole) {
    out.WriteLine(text);
  } else {
    MessageBoxA(nullptr, text.c_str(), "tarvo-trace", MB_OK);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const Options options = ParseOptions(__argc, __argv);
  ViewerOutput out;
  // --quiet never opens a console, so messages then go to a box instead.
  const bool haveConsole = !options.quiet && out.OpenConsole();
  if (options.help || !options.error.empty()) {
    Report(out, haveConsole,
           (options.error.empty() ? std::string() : "tarvo-trace: " + options.error + "\r\n") +
               kUsage);
    // Help exits with 0 and a bad option with 2; the other failures below exit with 1.
    return options.help ? 0 : 2;
  }
  // Pieces go to the first viewer the tracing program finds; a second one would see nothing.
  if (FindWindowA(kdebug::kViewerClass, nullptr) != nullptr) {
    Report(out, haveConsole, "tarvo-trace: another debug viewer is already running");
    return 1;
  }
  if (!options.file.empty() && !out.OpenFile(options.file)) {
    Report(out, haveConsole, "tarvo-trace: cannot open " + options.file);
    return 1;
  }
  // A window is opened either on request or because there is no console for the lines to go to.
  if ((options.window || !haveConsole) && !out.OpenWindow()) return 1;

  mainThread = GetCurrentThreadId();
  SetConsoleCtrlHandler(&OnConsoleBreak, TRUE);
  TraceLineAssembler assembler;
  long long written = 0;
  KDebugReceiver receiver;
  const bool listening = receiver.Create([&](const std::string& piece) {
    for (const std::string& line : assembler.Add(piece)) {
      // PostQuitMessage only ends the loop once GetMessage runs again, so lines that arrive after
      // the limit are dropped here.
      if (options.count > 0 && written >= options.count) return;  // ending: quit is posted
      out.WriteLine(line);
      if (options.count > 0 && ++written >= options.count) PostQuitMessage(0);
    }
  });
  if (!listening) {
    Report(out, haveConsole, "tarvo-trace: cannot create the viewer window");
    return 1;
  }
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Text received without a final line end is still written once before the viewer exits.
  if (!assembler.Pending().empty()) out.WriteLine(assembler.Pending());
  return 0;
}
