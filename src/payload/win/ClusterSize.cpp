// Bytes per cluster of a drive root, from the system's free-space query.
#include "payload/ClusterSize.h"

#include "util/win/Files.h"

namespace payload {

uint32_t GetClusterSize(const std::string& path) {
  DriveClusters clusters;
  if (!QueryDriveClusters(path.substr(0, 3), clusters)) return 0;
  return static_cast<uint32_t>(clusters.bytesPerCluster);
}

}  // namespace payload
