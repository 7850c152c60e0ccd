// OriginalSample: a sample ORIGINAL file for a built update agent. The product's installer puts
// the ORIGINAL file beside the agent; it records the installed release and holds the agent's
// schedule, box look and texts. Without it the agent never offers an update, and without the
// texts its boxes are empty, so the builder writes a complete one for the vendor to start from.
#pragma once

#include <cstdint>
#include <string>

namespace tarvopack {

struct OriginalSample {
  int32_t versionOriginal = 1;  // the release the installer installs
  int32_t stamp = 0;
  std::string programName;  // the product's name in the agent's texts
};

// The file's text, keys spelt and sectioned as the agent reads them.
std::string OriginalSampleText(const OriginalSample& sample);

}  // namespace tarvopack
