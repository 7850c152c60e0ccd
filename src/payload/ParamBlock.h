// ParamBlock: the parameter block "|server|info|agent|token|hidden|" that follows the language
// block, read and written in this one place, and the rule for any text that stands in a "|" list.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace payload {

struct ParameterFields {
  std::string updateServer = "http:";  // the fixed fragments of a build without update settings
  std::string infoFile = ".info";
  std::string agentFile = ".exe";
  std::string scrambledToken;  // the build token in its stored form
  bool hidden = false;         // "1": the stub runs as if /hide were given
};

// The fields of a block as stored; a missing field reads as empty text (and not hidden).
ParameterFields ParseParameterBlock(const std::string& block);
// Empty error on success.
std::string BuildParameterBlock(const ParameterFields& fields, std::string& error);

// Empty when text may stand in a "|" list (no "|" and no byte 0), else a message naming what.
std::string CheckFieldText(const std::string& what, const std::string& text);
// "|" before every field and after the last; each field is given with what it is, for the error.
// Empty (and the error set) when a field fails CheckFieldText.
std::string BuildFieldList(const std::vector<std::pair<std::string, std::string>>& fields,
                           std::string& error);

}  // namespace payload
