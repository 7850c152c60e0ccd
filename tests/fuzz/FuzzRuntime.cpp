// FuzzRuntime: sanitizer settings linked into every fuzz target. A small quarantine keeps the
// resident memory of a long run low enough for the RSS limit that make test sets.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:malloc_context_size=10";
}
