// AgentUpdateRules: refused names, shut-down methods and the offer text.
#include "agent/AgentUpdateRules.h"

#include <iterator>

#include "agent/AgentSettings.h"
#include "util/Text.h"

namespace agent {

std::string RefusedFileName(const std::string& name, const OwnFileNames& own, bool allowInfo) {
  if (name.empty() || name == "." || name == "..") return "no file name";
  const struct {
    const std::string& file;
    const char* what;
  } owned[] = {{own.agentFile, "the agent"},
               {"X_" + own.agentFile, "the agent's working copy"},
               {own.programFile, "the running program"},
               {own.originalFile, "the ORIGINAL file"},
               {own.logFile, "the agent's log"}};
  for (const auto& o : owned)
    if (!o.file.empty() && SameText(name, o.file)) return std::string("the name of ") + o.what;
  if (!allowInfo && !own.infoFile.empty() && SameText(name, own.infoFile))
    return "the name of the INFO file";
  return "";
}

ShutDownMethod ShutDownMethodOf(const std::string& text) {
  // The list's order is the enumeration's.
  for (std::size_t i = 0; i < std::size(info::kShutDownMethods); ++i)
    if (text == info::kShutDownMethods[i]) return static_cast<ShutDownMethod>(i);
  return ShutDownMethod::kUnknown;
}

bool WaitsForEnd(ShutDownMethod method) {
  return method != ShutDownMethod::kNone;
}

std::string DownloadOfferText(const OfferTexts& texts, bool confirmInstall, bool downloadForced) {
  if (downloadForced) return texts.s11 + (confirmInstall ? texts.s19 : texts.s18);
  return texts.s11 + (confirmInstall ? texts.s13 : texts.s12);
}

}  // namespace agent
