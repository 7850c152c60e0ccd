// StubState: the process-wide state of a run.
#include "payload/StubState.h"

#include <memory>

namespace {

// Null outside the span from CreateFileInfo to FreeFileInfo. During that time FileInfo hands out a
// static empty reader instead.
std::unique_ptr<TGFileInfo> fileInfo;
bool autoUpdateProg = false;
std::string instanceMarker;
int exitCode = 0;

}  // namespace

const TGFileInfo& FileInfo() {
  static const TGFileInfo empty;
  return fileInfo ? *fileInfo : empty;
}

void CreateFileInfo(const std::string& programFullPath) {
  fileInfo = std::make_unique<TGFileInfo>(programFullPath);
  // The agent flag is taken once, here. It outlives FreeFileInfo and changes only on another
  // CreateFileInfo.
  autoUpdateProg = fileInfo->IsAgent();
}

void FreeFileInfo() {
  fileInfo.reset();
}

bool ThisIs_AutoUpdateProg() {
  return autoUpdateProg;
}

const std::string& InstanceMarker() {
  return instanceMarker;
}

void SetInstanceMarker(const std::string& marker) {
  instanceMarker = marker;
}

int StubExitCode() {
  return exitCode;
}

void SetStubExitCode(int code) {
  exitCode = code;
}
