// AgentDownload: the one fetch routine of the agent for the INFO file, the new installer and the
// notice file, from a folder or over HTTP, with the build-token check of the fetched file.
#pragma once

#include <string>

struct AgentWindow;

namespace agent {

enum class DownloadKind : int { kInfo = 1, kUpdate = 2, kInform = 3 };

// Fetches location + name (only the name's file-name part counts) into the program folder; true
// when the file was fetched and accepted. error: the fetch error, empty when the fetch itself
// went well. A name that would land on one of the agent's own files is refused: nothing is
// fetched, the reason is logged, and the result is false.
bool DownloadFileAU(const AgentWindow& window, const std::string& location,
                    const std::string& name, DownloadKind kind, std::string& error);
// The notice file's text; empty when it is missing or larger than a notice may be (1 MiB).
std::string ReadInformFile(const std::string& path);
// Whether the file at path carries the agent's own build token (kinds kUpdate and kInform).
bool TokenMatches(const std::string& path, DownloadKind kind);
// The INFO fetch of agent command 32: fetched and written, nothing decided or recorded.
void JustDownloadInfoFile(const AgentWindow& window);

}  // namespace agent
