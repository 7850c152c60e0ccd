// UnPack: UnPackSetup, the extraction of an installer (or a spanned set, file by file) into the
// extraction folder: the checksum test, the entries with their file times, the progress steps,
// the update-agent copy of the stub, and the prompt for each further disk.
#pragma once

#include <string>

#include "ui/KProgBar.h"

// The question shown for a missing disk of a spanned set.
struct DiskPrompt {
  std::string text;  // "<DISK_NUM>" stands for the disk number
  std::string caption;
  std::string buttons;  // the message box's caption list
  int charset = 0;
};

// How an extraction ended.
struct UnPackResult {
  // No damaged record (a broken stream, an unsafe name) stopped it; otherwise the user has been
  // told in an error box.
  bool intact = true;
  bool checksumOK = false;     // the checksum test of the last file examined passed
  bool diskCancelled = false;  // the prompt for a further disk was cancelled
  // The engine entry's file name is not a plain file name (the extraction stopped there).
  bool engineNameRefused = false;
  // The name field of the engine entry ("Engine.exe*" and any extra text); empty when none was
  // met, a disk prompt was cancelled or a damaged record stopped the extraction.
  std::string engineEntry;
};

// Extracts sourceFile (a single installer or the first file of a spanned set) into destFolder.
// agentName: file name of the update-agent copy to write beside the entries (empty: none).
// forcePrompt asks for every further disk even when its file is there.
UnPackResult UnPackSetup(const std::string& sourceFile, const std::string& destFolder,
                         const std::string& agentName, ProgressCallback progress,
                         const DiskPrompt& prompt, bool forcePrompt);

// Failed file writes of this process so far; only the first one is reported.
int FailedWriteCount();
