// The stub's last word on an exception that nothing caught: one trace line, then the same end
// the library's handler gives (abort). It takes the place of libstdc++'s verbose terminate
// handler, which names the exception on stderr, a stream this GUI program does not have, and
// brings the whole C++ name demangler (some 46 KB) into every installer.
#include <cstdlib>
#include <exception>
#include <string>

#include "util/KDebug.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  static bool entered = false;  // a terminate while tracing ends at once
  if (!entered) {
    entered = true;
    std::string message = "no active exception";
    if (const std::exception_ptr active = std::current_exception()) {
      try {
        std::rethrow_exception(active);
      } catch (const std::exception& e) {
        message = e.what();
      } catch (...) {
        message = "unknown exception";
      }
    }
    TraceException("terminate", "", message);
    Trace().Flush();
  }
  std::abort();
}

}  // namespace __gnu_cxx
