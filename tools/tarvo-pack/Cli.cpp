// Cli: dispatch of the tarvo-pack subcommands and the overall help (see Cli.h).
#include "tarvo-pack/Cli.h"

#include <algorithm>
#include <functional>

#include "tarvo-pack/CliArgs.h"

namespace tarvopack {

namespace {

// One row per subcommand: its name on the command line, the line shown in the overall help, and
// the function that receives the arguments after the name.
struct Command {
  const char* name;
  const char* summary;
  int (*run)(const std::vector<std::string>&, CliContext&);
};

// The order of this table is the order of the overall help.
const Command kCommands[] = {
    {"build", "build an installer from a project file (and command-line overrides)", CommandBuild},
    {"agent", "build an update agent: the stub with the project's blocks and the agent flag",
     CommandAgent},
    {"publish", "write the INFO file that offers a built installer to update agents",
     CommandPublish},
    {"split", "cut an installer into a spanned set: launcher, .001, .002, ...", CommandSplit},
    {"inform", "write an INFORM notice file for update agents", CommandInform},
    {"inspect", "show everything about an installer file and whether it can be trusted",
     CommandInspect},
    {"list", "list the files an installer (or spanned set) extracts", CommandList},
    {"verify", "check an installer (or spanned set); exit 0 only when it is sound", CommandVerify},
    {"extract", "extract an installer's files into a folder, as the stub would", CommandExtract},
};

std::string OverallHelp() {
  std::string text =
      "usage: tarvo-pack <command> [options] [operands]\n\n"
      "Builds and examines installers of the Tarvo installation suite.\n\ncommands:\n";
  for (const Command& c : kCommands) {
    std::string name = std::string("  ") + c.name;
    // Each name is padded to 12 columns so the summaries line up. For example, "  build" gets five
    // more spaces.
    name.resize(12, ' ');
    text += name + c.summary + "\n";
  }
  text += "\n'tarvo-pack <command> --help' describes a command's options.\n";
  return text;
}

}  // namespace

int Fail(CliContext& context, const std::string& message) {
  context.err << "tarvo-pack: error: " << message << "\n";
  return kExitFailed;
}

int Usage(CliContext& context, const std::string& message) {
  context.err << "tarvo-pack: " << message << "\n";
  return kExitUsage;
}

std::optional<int> StartCommand(const CommandHelp& command, const std::vector<std::string>& argv,
                                CliContext& context, ParsedArgs& args) {
  // The scan covers every argument, option values and operands included, before any parsing. So
  // help is shown even when the other arguments would not parse.
  const bool help = std::any_of(argv.begin(), argv.end(),
                                [](const std::string& a) { return a == "--help" || a == "-h"; });
  if (help) {
    context.out << HelpText(command);
    return kExitOk;
  }
  std::string error;
  if (!ParseArgs(command, argv, args, error)) return Usage(context, error);
  // nullopt tells the caller to go on with the parsed args.
  return std::nullopt;
}

std::string Grouped(uint64_t value) {
  std::string digits = std::to_string(value);
  // Example: 1234567 has 7 digits, so commas go in at position 4 and then at 1, giving
  // "1,234,567". 123 gets none.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

int RunTarvoPack(const std::vector<std::string>& args, CliContext& context) {
  // No command at all prints the overall help to err and counts as a usage error.
  if (args.empty()) {
    context.err << OverallHelp();
    return kExitUsage;
  }
  const std::string& name = args[0];
  if (name == "--help" || name == "-h" || name == "help") {
    // "help build" is turned into "build --help", so the command's own help answers.
    if (args.size() > 1) return RunTarvoPack({args[1], "--help"}, context);
    context.out << OverallHelp();
    return kExitOk;
  }
  for (const Command& c : kCommands) {
    // Only the arguments after the command name are handed on.
    if (name == c.name)
      return c.run(std::vector<std::string>(args.begin() + 1, args.end()), context);
  }
  return Usage(context, "unknown command \"" + name + "\" (try tarvo-pack --help)");
}

}  // namespace tarvopack
