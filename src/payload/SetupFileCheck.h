// SetupFileCheck: the extraction's verdict on an installer file, in the order the stub reaches
// it: the trailer, the checksum test, the magic, then every entry through the walker. The stub
// and tarvo-pack both judge a file by these steps, so they cannot disagree on a damaged one.
#pragma once

#include <string>

#include "payload/ByteSource.h"
#include "payload/EntryReader.h"
#include "payload/PayloadFormat.h"

namespace payload {

enum class SetupFileState {
  kReadable,       // the checksum passes and the trailer carries the magic: walk its records
  kChecksumFails,  // the stub refuses the file (and the rest of a set) before reading a record
  kNoTrailer,      // the checksum passes but there is no magic: nothing in it to extract
};

// The test before the records are read. record receives the trailer as read (ReadTrailer).
SetupFileState CheckSetupFile(const ByteSource& file, Trailer& record);

// One installer file read the way the stub's extraction reads it, its entries going through
// walker into sink. Empty when every entry came out whole and an engine entry was met (so the
// stub would start the engine), else why not.
std::string ExtractionVerdict(const ByteSource& file, EntryWalker& walker, EntrySink& sink);

}  // namespace payload
