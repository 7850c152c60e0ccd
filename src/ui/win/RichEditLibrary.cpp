// RichEditLibrary: loads the rich-edit control once per run.
#include "ui/win/RichEditLibrary.h"

#include <windows.h>

#include <cstdint>

#include "util/win/WinHandles.h"

namespace {

win::UniqueModule richEditLibrary;

}  // namespace

void LoadRichEditOnce() {
  if (richEditLibrary) return;
  HMODULE library = LoadLibraryA(kRichEditLibrary);
  if (reinterpret_cast<std::uintptr_t>(library) > 32) richEditLibrary.reset(library);
}
