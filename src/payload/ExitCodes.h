// ExitCodes: what the stub's process ends with when no installer engine ran to its end, so that a
// script never reads a run without an installation as success. Each is a system error code whose
// own meaning fits the case; README's table of exit codes lists them.
#pragma once

namespace exitcode {

// The installer file is damaged: checksum, a broken entry, or a downloaded setup file that is not
// this product's. ERROR_FILE_CORRUPT.
constexpr int kDamagedSetup = 1392;
// The user declined the question about the temporary drive. ERROR_INSTALL_USEREXIT.
constexpr int kSpaceDeclined = 1602;
// The user declined the web installer's download question. ERROR_CANCELLED.
constexpr int kDownloadDeclined = 1223;
// The setup file could not be downloaded: no connection, an error from the server, the download
// aborted. ERROR_NETWORK_UNREACHABLE.
constexpr int kDownloadFailed = 1231;
// The prompt for a further disk of a spanned set was cancelled. ERROR_NO_MEDIA_IN_DRIVE.
constexpr int kDiskCancelled = 1112;
// A sound installer that carries no engine entry. ERROR_NOT_FOUND.
constexpr int kNoEngine = 1168;
// The engine entry's file name is not a plain file name; nothing was started. ERROR_INVALID_NAME.
constexpr int kEngineNameRefused = 123;
// The main window could not be created (no interactive desktop, say).
// ERROR_REQUIRES_INTERACTIVE_WINDOWSTATION.
constexpr int kNoMainWindow = 1459;

}  // namespace exitcode
