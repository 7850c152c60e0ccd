// AgentUpdateRules: the update's rules that need no system: which server-supplied file names the
// agent refuses to fetch, how the vendor's shut-down method reads, and the texts of the offer.
#pragma once

#include <string>
#include <vector>

namespace agent {

// The file names (name parts only) that belong to the agent itself.
struct OwnFileNames {
  std::string agentFile;     // the plain agent, "Product.AutoUpdate.exe"
  std::string programFile;   // the running program's own file name
  std::string infoFile;      // the INFO file
  std::string originalFile;  // the ORIGINAL file
  std::string logFile;       // the agent's log
};

// Why a fetched file may not be stored under name (already cut to its file-name part): empty,
// ".", "..", or one of the agent's own files or its working copy (names compared ignoring case).
// allowInfo: the INFO fetch itself may store the INFO file. Empty when the name may be used.
std::string RefusedFileName(const std::string& name, const OwnFileNames& own, bool allowInfo);

// In the order of the INFO file's list of methods.
enum class ShutDownMethod {
  kMessageBox,   // "Issue a Message Box"
  kClose,        // "Using WM_CLOSE"
  kQuit,         // "Using WM_QUIT"
  kTerminate,    // "Using Terminate Process"
  kNone,         // "Don't Shut Down"
  kUnknown,      // anything else, also empty: nothing is sent, but the agent waits
};

// The method named exactly (letter case included).
ShutDownMethod ShutDownMethodOf(const std::string& text);
// Whether the agent waits for the product's end after the method.
bool WaitsForEnd(ShutDownMethod method);

// The texts of the download offer: "s11" and the part that says what comes after the download.
struct OfferTexts {
  std::string s11, s12, s13, s18, s19;
};
// With a forced download the second part says whether the install is confirmed later ("s19")
// or not ("s18"); otherwise it is "s13" (install confirmed) or "s12".
std::string DownloadOfferText(const OfferTexts& texts, bool confirmInstall, bool downloadForced);

}  // namespace agent
