// SetupFileCheck: the extraction's verdict on an installer file (see SetupFileCheck.h).
#include "payload/SetupFileCheck.h"

#include "payload/Checksum.h"
#include "payload/TrailerReader.h"

namespace payload {

SetupFileState CheckSetupFile(const ByteSource& file, Trailer& record) {
  // Cleared first, so any field that ReadTrailer leaves unfilled starts from its default rather
  // than from the caller's earlier value.
  record = Trailer{};
  ReadTrailer(file, record);
  // The checksum is tested before the magic, so a file that fails both reports kChecksumFails. The
  // checksum is computed with the trailer size just read.
  if (!ChecksumPasses(ChecksumOf(file, record.trailerSize), record.checksum))
    return SetupFileState::kChecksumFails;
  return record.magic == kMagic ? SetupFileState::kReadable : SetupFileState::kNoTrailer;
}

std::string ExtractionVerdict(const ByteSource& file, EntryWalker& walker, EntrySink& sink) {
  Trailer record{};
  switch (CheckSetupFile(file, record)) {
    case SetupFileState::kChecksumFails:
      return "the checksum fails";
    case SetupFileState::kNoTrailer:
      return "no trailer with the magic: nothing to extract";
    case SetupFileState::kReadable:
      break;
  }
  // A failed walk reports "cancelled" when the walker was cancelled, else the walker's own error
  // text.
  if (!walker.Walk(file, record, sink)) return walker.Cancelled() ? "cancelled" : walker.Error();
  // A walk that succeeds but meets no engine entry still gets a verdict, because the stub would
  // have nothing to start.
  if (walker.EngineEntry().empty()) return "no engine entry: nothing to start";
  return "";
}

}  // namespace payload
