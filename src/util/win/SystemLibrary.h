// SystemLibrary: system libraries loaded from the system folder only, and their functions bound by
// name, so that a library planted beside the program is never picked up.
#pragma once

#include <windows.h>

#include <string>

#include "util/win/WinHandles.h"

// Loads a system library from the system folder only; a name with a folder in it is loaded from
// that path. Null on failure.
HMODULE LoadSystemLibrary(const std::string& name);

// The function's address in the library (loaded by LoadSystemLibrary), or null; this form keeps
// the library loaded for the rest of the run.
FARPROC GetProcFromLibrary(const std::string& library, const std::string& function);
// The same, handing the library to module so that it is released with it.
FARPROC GetProcFromLibrary(const std::string& library, const std::string& function,
                           win::UniqueModule& module);

// Casts a looked-up address to the function type the caller knows it has.
template <typename Fn>
Fn ProcAs(FARPROC proc) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}
