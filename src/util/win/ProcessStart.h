// ProcessStart: the one way the program starts another program: the application name is given
// apart from the command line, so that an unquoted path with blanks at the head of the line can
// never make the system try a shorter program name first.
#pragma once

#include <windows.h>

#include <string>

#include "util/win/WinHandles.h"

struct ProcessStart {
  std::string program;      // full path of the program file
  std::string commandLine;  // the whole line the program reads, its own path at the head
  int showCommand = SW_SHOWNORMAL;
  DWORD creationFlags = 0;
  std::string folder;  // working folder; empty: the caller's
};

// Starts the program; the owned process handle, or none with error set to the system's code. A
// failure is traced with who at the head of the line.
win::UniqueHandle StartProgram(const ProcessStart& start, const char* who, DWORD& error);
