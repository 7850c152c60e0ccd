// NoticeLink: which link a notice may open. The link comes from a server-supplied settings file,
// so only web addresses are handed to the shell: a file name or any other scheme could start a
// program on the user's machine.
#pragma once

#include <string>

namespace notice {

// "http://" or "https://" (any letter case) followed by at least one character.
bool IsWebLink(const std::string& link);

// The link trimmed of leading and trailing blanks when it is a web link; otherwise empty, so the
// notice neither opens it nor shows a button for it.
std::string UsableLink(const std::string& link);

}  // namespace notice
