// StdFile: a C stdio file that closes itself. The portable core reads and appends small files
// through this instead of the stream classes, which would drag the whole locale machinery into
// every program that links the core (the stub above all).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct StdFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Empty when the file could not be opened.
using StdFile = std::unique_ptr<std::FILE, StdFileCloser>;

// fopen with the path in the program's narrow (ANSI) code page, as the streams opened it.
inline StdFile OpenStdFile(const std::string& path, const char* mode) {
  return StdFile(std::fopen(path.c_str(), mode));
}
