// Program entry of tarvostub.exe: the hardened start, the run, and the run's exit code.
#include <windows.h>

#include "core/win/Global.h"
#include "core/win/StubMain.h"
#include "payload/StubState.h"
#include "util/KDebug.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RunStartup();
  StubMain();
  Trace().Flush();
  return StubExitCode();
}
