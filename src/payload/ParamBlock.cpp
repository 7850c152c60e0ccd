// ParamBlock: the parameter block, read and written (see ParamBlock.h).
#include "payload/ParamBlock.h"

#include "payload/PayloadFormat.h"
#include "util/KSUB.h"

namespace payload {

namespace {

// The positions the parser asks for. They must stay in the order BuildParameterBlock writes the
// fields, or each field after a change reads as its neighbour.
enum Field { kServer, kInfo, kAgent, kToken, kHidden };

}  // namespace

ParameterFields ParseParameterBlock(const std::string& block) {
  ParameterFields f;
  f.updateServer = SUB::Field(block, kServer, "");
  f.infoFile = SUB::Field(block, kInfo, "");
  f.agentFile = SUB::Field(block, kAgent, "");
  f.scrambledToken = SUB::Field(block, kToken, "");
  // Only the exact text "1" turns the switch on; "0", a missing field or any other text reads as
  // not hidden.
  f.hidden = SUB::Field(block, kHidden, "") == "1";
  return f;
}

std::string BuildParameterBlock(const ParameterFields& f, std::string& error) {
  return BuildFieldList({{"the update server", f.updateServer},
                         {"the info file name", f.infoFile},
                         {"the agent file name", f.agentFile},
                         {"the scrambled token", f.scrambledToken},
                         {"the hidden switch", f.hidden ? "1" : "0"}},
                        error);
}

std::string CheckFieldText(const std::string& what, const std::string& text) {
  if (text.find(kFieldSep) != std::string::npos) return what + " must not contain \"|\"";
  if (text.find('\0') != std::string::npos) return what + " must not contain a byte 0";
  return "";
}

std::string BuildFieldList(const std::vector<std::pair<std::string, std::string>>& fields,
                           std::string& error) {
  // The opening separator gives n fields n + 1 separators: fields a and b become "|a|b|", and no
  // fields give "|".
  std::string list(1, kFieldSep);
  for (const auto& [what, text] : fields) {
    // Each check overwrites error, so after a full pass it holds the last field's empty result;
    // the first failing field returns at once with its message.
    error = CheckFieldText(what, text);
    if (!error.empty()) return "";
    list += text;
    list.push_back(kFieldSep);
  }
  return list;
}

}  // namespace payload
