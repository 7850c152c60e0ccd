// Cli, release side: the publish subcommand, which writes the INFO file that offers a built
// installer to the product's update agents (see Cli.h).
#include "agent/AgentSettings.h"
#include "agent/AgentUpdateRules.h"
#include "payload/PayloadFormat.h"
#include "payload/TGFileInfo.h"
#include "tarvo-pack/Cli.h"
#include "tarvo-pack/CliArgs.h"
#include "tarvo-pack/HostFiles.h"
#include "tarvo-pack/InstallerCheck.h"
#include "tarvo-pack/InstallerScan.h"
#include "tarvo-pack/Project.h"
#include "tarvo-pack/ReleaseInfo.h"
#include "util/PathText.h"

namespace tarvopack {

namespace {

// The help text and option table for publish; CommandPublish passes them to StartCommand, which
// parses argv against them and handles --help.
CommandHelp PublishHelp() {
  return {
      "publish",
      "[PROJECT] [options]",
      "Writes the INFO file of a release: the file update agents fetch from their update server\n"
      "at every check. NameOfUpdateFile and SizeOfUpdateFile are taken from the installer itself;\n"
      "VersionNew (required), Stamp (default VersionNew), DownloadURL_UPDATE (default the\n"
      "agent's update server) and the vendor's switches come from the project's [Release]\n"
      "section or --set Release.KEY=VALUE, under the agent's own key names. The installer must\n"
      "verify, be one file and carry the build token of the agent (--agent) or the project.",
      "Nothing is written when anything is refused. Put the INFO file and the installer on the\n"
      "server under the names printed.\n",
      {{"installer", 0, "FILE", "the new installer ([Installer] Output)"},
       {"agent", 0, "AGENT", "the product's update agent: its token, server and INFO file name"},
       {"info", 0, "FILE",
        "the INFO file to write (default: beside the installer, as the agent names it)"},
       {"token", 0, "TEXT", "the product's build token ([Installer] Token)"},
       {"set", 0, "SEC.KEY=VALUE", "replace a project value, e.g. --set Release.VersionNew=7"},
       {"help", 'h', "", "show this help"}},
      0,
      1};
}

// What the update agent says about itself in its parameter block.
struct AgentFacts {
  // Set only by ReadAgent after every check has passed, so facts built by FromProject always keep
  // it false.
  bool given = false;
  // token is the descrambled build token and is filled only from an agent file; server is empty
  // when neither the agent nor the project names one.
  std::string path, token, server;
  // Only the name parts are kept, because publish places the INFO file beside the installer and
  // not beside the agent.
  std::string infoName, originalName, agentName;  // bare file names
};

// Rejects a file that lacks the suite's magic, is not marked as an agent or has an empty parameter
// block, then reads the agent's token, server and file names. The agent is filled only after every
// check passes, so a failed read leaves it unmarked.
bool ReadAgent(const std::string& path, AgentFacts& agent, std::string& error) {
  const TGFileInfo file(path);
  if (file.Record().magic != payload::kMagic || !file.IsAgent() || file.ParameterBlock().empty()) {
    error = path + " is not an update agent (tarvo-pack agent builds one)";
    return false;
  }
  if (!TokenDescrambles(file.GetBuildToken(false), agent.token)) {
    error = path + ": the agent's build token does not descramble";
    return false;
  }
  // The INFO and original-file names are derived from the agent's own path and its INFO file name
  // by the rule the agent itself uses.
  const agent::SettingsPaths paths = agent::SettingsFilePaths(path, file.GetInfoFileName());
  agent.given = true;
  agent.path = path;
  agent.server = file.GetUpdateServer();
  agent.infoName = FileNamePart(paths.info);
  agent.originalName = FileNamePart(paths.original);
  agent.agentName = FileNamePart(file.GetAgentFileName());
  return true;
}

// The same facts from the project's [Update] section, for a release published without the agent.
AgentFacts FromProject(const Project& project) {
  AgentFacts facts;
  // Without an [Update] section all names stay empty, so CommandPublish then needs --info and
  // reports the server only as the agent's update server.
  if (!project.hasUpdate) return facts;
  const agent::SettingsPaths paths = agent::SettingsFilePaths("", project.infoFile);
  facts.server = project.updateServer;
  facts.infoName = FileNamePart(paths.info);
  facts.originalName = FileNamePart(paths.original);
  facts.agentName = FileNamePart(project.agentFile);
  return facts;
}

// An agent downloads one file, checks it as a whole and runs it: only a sound, single installer.
bool CheckInstaller(const std::string& path, std::string& token, std::string& error) {
  FileScan scan;
  if (!ScanInstaller(path, scan, error)) return false;
  // Disk number 0 means a plain file can only be called an installer, never a numbered disk;
  // spanned pieces are recognised on the next line instead.
  std::string kind = KindOf(scan, 0);
  // A file named as a continuation disk, or one whose trailer announces a further disk, is one
  // piece of a set an agent could not run by itself.
  if (scan.magicOk && (scan.continuation || (scan.trailer.flags & payload::kFlagNextDisk)))
    kind = "a disk of a spanned set";
  if (scan.magicOk && kind != "installer") {
    // Picks the article for the message, for example "update agent" gives "an update agent",
    // "spanned launcher" gives "a spanned launcher", and "a disk of a spanned set" already has
    // one.
    const bool article = kind.rfind("a ", 0) == 0;
    const bool vowel = std::string("aeiou").find(kind[0]) != std::string::npos;
    error = path + " is " +
            (article ? ""
             : vowel ? "an "
                     : "a ") +
            kind + ", not a single installer: an agent downloads one file and runs it";
    return false;
  }
  Verdict verdict = CheckFile(scan);
  // Checking the file as a one-disk set also requires its next-disk flag to be clear and exactly
  // one engine entry to come first.
  const Verdict set = CheckSet({scan}, nullptr);
  verdict.problems.insert(verdict.problems.end(), set.problems.begin(), set.problems.end());
  if (!verdict.Sound()) {
    // Only the first problem is reported; verify lists them all.
    error = path + " does not verify: " + verdict.problems.front() + " (see tarvo-pack verify)";
    return false;
  }
  if (!TokenDescrambles(TGFileInfo(path).GetBuildToken(false), token)) {
    error = path + ": the installer's build token does not descramble";
    return false;
  }
  return true;
}

// Compares the installer's descrambled token with the expected one as exact strings; whose names
// the source of the expected token in the message.
bool TokenMatches(const std::string& installer, const std::string& token, const std::string& want,
                  const std::string& whose, std::string& error) {
  if (token == want) return true;
  error = installer + " carries the build token \"" + token + "\", " + whose + " \"" + want +
          "\": the agent would delete it unrun";
  return false;
}

// The installer is fetched into the agent's folder: the agent refuses a name that would land on
// one of its own files, and so does publish, by the agent's own rule.
bool NameIsFree(const std::string& name, const AgentFacts& agent, std::string& error) {
  // An empty answer means the name clashes with none of the agent's own files; otherwise it is the
  // agent's description of the clash.
  const std::string refused = agent::RefusedFileName(
      name, agent::OwnFileNames{agent.agentName, "", agent.infoName, agent.originalName, ""},
      false);
  if (refused.empty()) return true;
  error = "the installer is named " + name + ", " + refused +
          " in the agent's folder, where the agent fetches it to: rename the installer";
  return false;
}

void PrintWhere(CliContext& context, const std::string& local, const std::string& location,
                const std::string& name) {
  // With no known location the line names only the file on the agent's update server; otherwise
  // LocationOf combines the location and the name.
  context.out << "  " << local << "  ->  "
              << (location.empty() ? name + " on the agent's update server"
                                   : LocationOf(location, name))
              << "\n";
}

}  // namespace

int CommandPublish(const std::vector<std::string>& argv, CliContext& context) {
  const CommandHelp command = PublishHelp();
  ParsedArgs args;
  // StartCommand gives an exit code when it has already finished, for example after --help or on a
  // usage error.
  if (const auto exit = StartCommand(command, argv, context, args)) return *exit;
  std::string error;
  Project project;
  if (!LoadFromArgs(args, ProjectUse::Release, context, project, error))
    return Fail(context, error);
  // --installer wins over [Installer] Output.
  const std::string installer =
      args.Has("installer") ? Absolute(args.Get("installer")) : project.outputPath;
  if (installer.empty())
    return Usage(context, "name the installer with --installer FILE (or [Installer] Output)");

  AgentFacts agent;
  if (args.Has("agent") && !ReadAgent(Absolute(args.Get("agent")), agent, error))
    return Fail(context, error);
  // The installer's token must be checked against at least one source, because an agent deletes an
  // installer whose token differs from its own.
  if (!agent.given && project.token.empty())
    return Fail(context,
                "nothing to check the installer's build token against: give the product's agent "
                "(--agent) or its token (--token or [Installer] Token)");
  std::string token;
  // The checks short-circuit in order: the installer must verify first, then match the agent's
  // token and then the project's; when both sources are present, both must match.
  if (!CheckInstaller(installer, token, error) ||
      (agent.given &&
       !TokenMatches(installer, token, agent.token, "the agent " + agent.path, error)) ||
      (!project.token.empty() &&
       !TokenMatches(installer, token, project.token, "the project", error)))
    return Fail(context, error);

  // The agent's own facts take precedence over the project's [Update] values.
  const AgentFacts facts = agent.given ? agent : FromProject(project);
  ReleaseInstaller file{BaseName(installer), 0};
  // The size is that of the installer file on disk, and the name check uses the same facts the
  // agent would use.
  if (!RegularFileSize(installer, file.size, error) || !NameIsFree(file.name, facts, error))
    return Fail(context, error);
  // With no --info, the file goes into the installer's folder under the agent's INFO name, for
  // example /rel/setup.exe and app.info give /rel/app.info. With no INFO name known, the path
  // stays empty and the user is asked for one.
  const std::string infoPath = args.Has("info") ? Absolute(args.Get("info"))
                               : facts.infoName.empty()
                                   ? ""
                                   : JoinPath(FolderOf(installer), facts.infoName);
  if (infoPath.empty())
    return Usage(context,
                 "name the INFO file with --info FILE (or give --agent or [Update] InfoFile)");
  // Both files are put on the server under these names, so one would overwrite the other.
  if (SameName(BaseName(infoPath), file.name))
    return Fail(context, "the INFO file and the installer would have the same name " + file.name);

  InfoFile info;
  if (!BuildInfoFile(project.release, file, facts.server, info, error)) return Fail(context, error);
  // Prefer the name the agent actually fetches; only without one does the written file's name
  // stand for it.
  const std::string serverName = facts.infoName.empty() ? BaseName(infoPath) : facts.infoName;
  // An --info path with a different name is still written, with a warning to rename it on upload.
  if (!SameName(BaseName(infoPath), serverName))
    info.warnings.push_back("the agent fetches " + serverName +
                            ": put the INFO file on the server under that name");
  for (const std::string& warning : info.warnings)
    context.err << "tarvo-pack: warning: " << warning << "\n";
  // Writing is the last step that can fail, so a refusal at any earlier check leaves nothing on
  // disk.
  if (!WriteWholeFile(infoPath, info.text, error)) return Fail(context, error);
  StampOutput(context, infoPath);

  context.out << "wrote " << infoPath << " (INFO file): VersionNew " << info.versionNew
              << ", Stamp " << info.stamp << ", " << file.name << " " << Grouped(file.size)
              << " bytes\n"
              << "put on the server:\n";
  PrintWhere(context, infoPath, facts.server, serverName);
  PrintWhere(context, installer, info.location, file.name);
  // When DownloadURL_UPDATE points elsewhere, the two uploads go to different places, and this
  // line makes that explicit.
  if (!facts.server.empty() && info.location != facts.server)
    context.out << "(the INFO file lies on the agent's update server, the installer at "
                   "DownloadURL_UPDATE)\n";
  return kExitOk;
}

}  // namespace tarvopack
