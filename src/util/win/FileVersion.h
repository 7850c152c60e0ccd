// FileVersion: the fixed version of a program file as "a.b.c.d".
#pragma once

#include <string>

// "a.b.c.d" from the file's fixed version; empty names the running program, and a file without
// a version resource gives the empty text.
std::string FileVersionText(const std::string& file);
