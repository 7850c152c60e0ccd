// FuzzRuntime: sanitizer settings linked into every fuzz target. A small quarantine, and freed
// pages handed back to the system, keep the resident memory of a long run low enough for the RSS
// limit that make test sets.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=4:malloc_context_size=10:allocator_release_to_os_interval_ms=500";
}
