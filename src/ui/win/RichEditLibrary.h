// RichEditLibrary: the rich-edit control's library, which the message box and the notice window
// load before they make their text areas.
#pragma once

constexpr const char* kRichEditLibrary = "RICHED32.DLL";
constexpr const char* kRichEditClass = "RICHEDIT";

// Loads the library on the first call and keeps it until the program ends; later calls do nothing.
void LoadRichEditOnce();
