// InformSplit: takes an INFORM notice file apart. The file, once unscrambled, is four fields each
// closed by "|" (an ignored one, the build token in stored form, two more ignored ones) and then
// the notice text, which may hold "|" itself.
#pragma once

#include <string>

namespace agent {

struct InformText {
  std::string token;   // the build token, descrambled
  std::string notice;  // rich text, shown as it is
};

// A text that begins with "Scrambled=01" is unscrambled first. A field not closed by "|" reads as
// empty, and so does everything after it: fewer than four "|" leave no notice text, fewer than two
// no token field (whose descrambling then fails, so it matches no agent's token).
InformText SplitInform(const std::string& fileText);

}  // namespace agent
