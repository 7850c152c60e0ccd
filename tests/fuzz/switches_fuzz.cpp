// Fuzz target over switch reading: arbitrary command lines and program paths, every switch the
// stub and the agent read plus one arbitrary name, each value held against a plain reading of
// the switch list; a value the agent passes on a command line must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "util/Switches.h"
#include "util/Text.h"

namespace {

const char* const kReadSwitches[] = {
    "/SpanCdLvl=", "/SpanDiskFName1=", "/hide",        "/SleepX=",        "/OriginExe=",
    "/_ZZ=",       "/WAIT=",           "/TRANSIENT=",  "/DELAY=",         "/STOP=",
    "/WM_MSG=",    "/TEST=",           "/TRANSIENTx=", "/AutoUpdateProg", "-hide",
};

// The switch list read plainly: the argument text cut at every blank followed by the prefix,
// quotes gone, then the first field whose start is the key (ignoring case, one blank after the
// cut and the blanks before "=" dropped) gives the text up to the next cut.
std::string ReferenceGetSwitch(const std::string& arguments, const std::string& name,
                               const std::string& def) {
  const std::string trimmed = Trim(name);
  if (trimmed.empty()) return def;
  const char prefix = (trimmed[0] == '-' || trimmed[0] == '/') ? trimmed[0] : '/';
  std::string key;
  for (char c : trimmed)
    if (c != prefix) key += c;
  if (key.empty() || key.back() != '=') key += '=';
  std::string list = "\x01";
  const std::string spaced = " " + fuzz::ReplaceEvery(arguments, "\"", "", false);
  list += fuzz::ReplaceEvery(spaced, std::string(" ") + prefix, "\x01", false);
  list += '\x01';
  list = fuzz::ReplaceEvery(list, "\x01 ", "\x01", false);
  list = fuzz::ReplaceEvery(list, " =", "=", false);
  const std::size_t at = fuzz::Find(list, "\x01" + key, 0, true);
  if (at == std::string::npos) return Trim(def);
  const std::size_t from = at + 1 + key.size();
  const std::size_t end = list.find('\x01', from);
  return Trim(list.substr(from, (end == std::string::npos ? list.size() : end) - from));
}

bool ReferenceHasSwitch(const std::string& arguments, const std::string& name) {
  const std::string trimmed = Trim(name);
  return !trimmed.empty() &&
         fuzz::Find(arguments + " ", trimmed + " ", 0, true) != std::string::npos;
}

void CheckName(const CommandLine& line, const std::string& arguments, const std::string& name) {
  const std::string def =
      "\x7f"
      "none";
  const std::string value = GetSwitch(line, name, def);
  fuzz::Require(value == ReferenceGetSwitch(arguments, name, def),
                "GetSwitch agrees with the plain reading");
  fuzz::Require(value.find_first_of("\"\x01") == std::string::npos,
                "a value holds no quote and no separator");
  std::int64_t number = 0;
  const std::string text = GetSwitch(line, name, "");
  const std::int64_t want = TryTextToInt64(text, number) ? number : -7;
  fuzz::Require(GetSwitchInt(line, name, -7) == want, "GetSwitchInt reads the value as a number");
  fuzz::Require(HasSwitch(line, name) == ReferenceHasSwitch(arguments, name),
                "HasSwitch agrees with the plain test");
}

// A value the agent can hand on: one that the list keeps as it is.
bool PassesUnchanged(const std::string& value) {
  return value == Trim(value) && value.find_first_of("\"\x01") == std::string::npos &&
         value.find(" /") == std::string::npos && value.find(" =") == std::string::npos;
}

}  // namespace

// Input: program path, a zero byte, a switch name (also a value to pass on), a zero byte, the raw
// command line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> f = fuzz::Fields(data, size, 3);
  const CommandLine line{f[2], f[0]};
  const std::string arguments = CommandArguments(line);
  fuzz::Require(arguments == Trim(arguments), "the argument text is trimmed");
  for (const char* name : kReadSwitches) CheckName(line, arguments, name);
  CheckName(line, arguments, f[1]);

  // How the plain agent hands a value to its working copy, read back by the copy.
  const std::string& value = f[1];
  if (PassesUnchanged(value)) {
    const CommandLine copy{"\"C:\\Tarvo Suite\\X_Agent.exe\" /TRANSIENTx=" + value + " /SleepX=3",
                           "C:\\Tarvo Suite\\X_Agent.exe"};
    fuzz::Require(GetSwitch(copy, "/TRANSIENTx=", "\x7f") == value, "a passed value reads back");
    fuzz::Require(GetSwitchInt(copy, "/SleepX=", -1) == 3, "the next switch stays apart");
  }
  return 0;
}
