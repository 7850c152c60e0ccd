// CliArgs: the option parser of tarvo-pack's subcommands (see CliArgs.h).
#include "tarvo-pack/CliArgs.h"

namespace tarvopack {

namespace {

// An empty name or a zero shortName never matches. That lets one function serve both the lookup by
// long name and the lookup by short letter.
const Option* FindOption(const CommandHelp& command, const std::string& name, char shortName) {
  for (const Option& o : command.options) {
    if ((!name.empty() && o.name == name) || (shortName != 0 && o.shortName == shortName))
      return &o;
  }
  return nullptr;
}

}  // namespace

std::string ParsedArgs::Get(const std::string& name, const std::string& def) const {
  const auto it = values_.find(name);
  // An option given several times keeps all its values, and Get answers the last one. Flags store
  // empty values, so Has, not Get, tells whether a flag was given.
  return it == values_.end() || it->second.empty() ? def : it->second.back();
}

const std::vector<std::string>& ParsedArgs::All(const std::string& name) const {
  // A static empty vector lets the answer be a reference even for an option that was never given.
  static const std::vector<std::string> none;
  const auto it = values_.find(name);
  return it == values_.end() ? none : it->second;
}

bool ParseArgs(const CommandHelp& command, const std::vector<std::string>& args, ParsedArgs& parsed,
               std::string& error) {
  // parsed is cleared first, so a reused object holds only this call's results.
  parsed = ParsedArgs{};
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-", anything not starting with "-", and everything after "--" are operands.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.positional_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name;
    std::string value;
    bool hasValue = false;
    const Option* option = nullptr;
    if (arg[1] == '-') {
      const size_t equals = arg.find('=');
      // "--level=5" gives name "level" and value "5". "--quiet" gives name "quiet" and no value.
      name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
        hasValue = true;
      }
      option = FindOption(command, name, 0);
    } else {
      option = FindOption(command, "", arg[1]);
      // "-j4" takes "4" as the value. "-qv", where q is a flag, is refused as an unknown option
      // rather than read as bundled flags.
      if (option != nullptr && arg.size() > 2) {
        if (option->valueName.empty()) option = nullptr;  // no bundled flags
        value = arg.substr(2);                            // "-j4"
        hasValue = true;
      }
    }
    if (option == nullptr) {
      error = "unknown option " + arg + " (see tarvo-pack " + command.name + " --help)";
      return false;
    }
    if (option->valueName.empty()) {
      if (hasValue) {
        error = "--" + option->name + " takes no value";  // "--quiet=1"
        return false;
      }
    } else if (!hasValue) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value (" + option->valueName + ")";
        return false;
      }
      // The next argument is taken as the value even when it starts with "-". So "-o -x" names a
      // file "-x".
      value = args[++i];
    }
    // Each option is recorded under its long name, whether it was given long or short, in both
    // values_ and ordered_.
    parsed.values_[option->name].push_back(value);
    parsed.ordered_.emplace_back(option->name, value);
  }
  // Operands are counted only after every argument is read, so options and operands may be mixed
  // in any order.
  if (parsed.positional_.size() < command.minPositional ||
      parsed.positional_.size() > command.maxPositional) {
    error = "usage: tarvo-pack " + command.name + " " + command.usage;
    return false;
  }
  return true;
}

std::string HelpText(const CommandHelp& command) {
  std::string text =
      "usage: tarvo-pack " + command.name + " " + command.usage + "\n\n" + command.summary + "\n";
  if (!command.options.empty()) {
    text += "\noptions:\n";
    for (const Option& o : command.options) {
      std::string left = "  ";
      left += o.shortName != 0 ? std::string("-") + o.shortName + ", " : "    ";
      left += "--" + o.name;
      if (!o.valueName.empty()) left += " " + o.valueName;
      // The option column is 30 characters wide. A longer left part puts the help on the next
      // line, indented to the same column.
      if (left.size() < 30)
        left.resize(30, ' ');
      else
        left += "\n" + std::string(30, ' ');
      text += left + o.help + "\n";
    }
  }
  if (!command.details.empty()) text += "\n" + command.details;
  return text;
}

}  // namespace tarvopack
