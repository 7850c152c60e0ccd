// Builder: installer, web installer and update-agent builds (see Builder.h).
#include "tarvo-pack/Builder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "payload/TokenScramble.h"
#include "tarvo-pack/HostFiles.h"
#include "tarvo-pack/Signer.h"
#include "tarvo-pack/Spanner.h"

namespace tarvopack {

namespace {

// Purposes of the generators forked from the seed; fixed so that one draw never shifts another.
enum : uint64_t {
  // Each value names a fork of the seed's root generator in MakeIdentity. Every draw comes from
  // its own fork, so drawing a token (done only when the project gives none) leaves the scrambling
  // and the build bytes drawn after it unchanged.
  kForkTokenScramble = 1,
  kForkBuildBytes = 2,
  kForkDrawnToken = 3,
  kForkWebToken = 4,
  kForkWebScramble = 5,
};

constexpr size_t kDrawnTokenLength = 10;
// 64 << 20 is 67,108,864 bytes. A larger file is refused before it is read into memory.
constexpr uint64_t kMaxStubSize = 64ull << 20;  // the stub is read whole; it is about 2 MB

bool LoadStub(const std::string& path, std::string& stub, std::string& error) {
  uint64_t size = 0;
  // The size test runs only when the size could be read. Otherwise ReadWholeFile below reports its
  // own error, which replaces whatever RegularFileSize left in error.
  if (RegularFileSize(path, size, error) && size > kMaxStubSize) {
    error = "stub " + path + " is " + std::to_string(size) + " bytes: that is no stub";
    return false;
  }
  if (!ReadWholeFile(path, stub, error)) {
    error = "stub: " + error;
    return false;
  }
  // CheckStubImage answers an empty string for an image it accepts and a reason otherwise.
  const std::string why = payload::CheckStubImage(stub);
  if (!why.empty()) {
    error = "stub " + path + ": " + why;
    return false;
  }
  return true;
}

// Language and parameter blocks; every file of one build carries the same two.
bool MakeBaseBlocks(const Project& p, const BuildIdentity& id, std::vector<std::string>& blocks,
                    std::string& error) {
  payload::ParameterFields fields;
  fields.updateServer = p.updateServer;
  fields.infoFile = p.infoFile;
  fields.agentFile = p.agentFile;
  fields.scrambledToken = id.scrambledToken;
  fields.hidden = p.hidden;
  // The block builders report failure by filling error, not through their result, so error is
  // tested after each call. The language block stays at index 0 and the parameter block at index
  // 1; BuildInstaller copies exactly those two into the web installer.
  blocks = {payload::BuildLanguageBlock(p.languages, error)};
  if (!error.empty()) return false;
  blocks.push_back(payload::BuildParameterBlock(fields, error));
  return error.empty();
}

std::string MakeWebBlock(const Project& p, const std::string& scrambledToken,
                         const std::string& size, std::string& error) {
  payload::WebFields web;
  web.address = p.webAddress;
  web.fileName = p.webFileName;
  web.alwaysDownload = p.webAlwaysDownload;
  web.scrambledToken = scrambledToken;
  // The setup file passes an empty size, and the web installer passes the setup file's byte count
  // as decimal text.
  web.fileSize = size;
  return payload::BuildWebBlock(web, error);
}

payload::Trailer BaseTrailer(const Project& p, const payload::RequiredSpace& space) {
  // The trailer is value-initialised, so every flag and field not set below is zero.
  payload::Trailer t{};
  if (p.tempNotice) t.flags |= payload::kFlagTempNotice;
  if (p.activityBar) t.flags |= payload::kFlagActivityBar;
  if (p.agentLog) t.flags |= payload::kFlagAgentLog;
  t.makeAgent = p.makeAgent ? 1 : 0;
  std::memcpy(t.requiredSpace, space.data(), sizeof t.requiredSpace);
  return t;
}

payload::RequiredSpace SpaceOf(const Project& p) {
  // Sizes are listed engine first, then setup files, then product files, and extraSpace is handed
  // to ComputeRequiredSpace with them.
  std::vector<uint64_t> sizes = {p.engine.size};
  for (const InputFile& f : p.setupFiles) sizes.push_back(f.size);
  for (const InputFile& f : p.productFiles) sizes.push_back(f.size);
  return payload::ComputeRequiredSpace(sizes, p.extraSpace);
}

// The project's signing step for a file that starts with the stub; none without a Sign command.
payload::FinishFn SignStep(const Project& p) {
  // An empty FinishFn leaves the written file as it is.
  if (p.signCommand.empty()) return {};
  // The command is copied into the lambda, so the step does not depend on the Project staying
  // alive.
  return [command = p.signCommand](const std::string& path, std::string& error) {
    return SignFile(command, path, error);
  };
}

payload::ProgressFn ProgressFor(const BuildSettings& settings, const std::string& path) {
  if (!settings.progress) return {};
  // settings is captured by reference and path by value, so settings must outlive the returned
  // function. Write uses it only inside the WriteContainer call.
  return [&settings, path](uint32_t done, uint32_t total, uint64_t bytes) {
    settings.progress(path, done, total, bytes);
  };
}

bool Write(const std::string& path, const std::string& role, const payload::ContainerPlan& plan,
           const BuildSettings& settings, BuildResult& result, std::string& error) {
  const std::string folder = FolderOf(path);
  std::error_code ec;
  // A failure to create the folder is not reported here. The error returned is the one
  // WriteContainer gives.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  BuiltFile file{path, role, {}};
  if (!payload::WriteContainer(path, plan, ProgressFor(settings, path), file.stats, error)) {
    error = path + ": " + error;
    return false;
  }
  // The file is listed in result only after it was written successfully.
  result.files.push_back(file);
  return true;
}

void AddPieces(const InputFile& file, const std::string& firstName, uint64_t pieceSize,
               std::vector<payload::EntryJob>& jobs) {
  uint64_t offset = 0;
  // This is a do-while, so an empty file still gets one entry of length 0. Example: size 25 with
  // pieceSize 10 gives pieces at offsets 0, 10 and 20, with lengths 10, 10 and 5.
  do {
    payload::EntryJob job;
    job.kind = payload::EntryJob::Kind::FilePiece;
    // Only the first piece of the engine carries the "*": later pieces append to its file.
    job.header = payload::EntryHeader(offset == 0 ? firstName : file.name, file.dosTime);
    job.sourcePath = file.path;
    job.offset = offset;
    // Inside the loop offset is below file.size, except for an empty file where both are 0, so the
    // subtraction does not wrap.
    job.length = std::min(pieceSize, file.size - offset);
    jobs.push_back(std::move(job));
    offset += pieceSize;
  } while (offset < file.size);
}

}  // namespace

BuildIdentity MakeIdentity(const Project& project, uint64_t seed) {
  // Everything drawn below comes from forks of this one generator, so the same seed and project
  // give the same identity.
  const payload::BuildRandom root(seed);
  BuildIdentity id;
  id.plainToken = project.token;
  // A drawn token is kDrawnTokenLength (10) characters. tokenDrawn records the draw so the summary
  // can tell the user to set the token in the project.
  if (id.plainToken.empty()) {
    payload::BuildRandom drawn = root.Fork(kForkDrawnToken);
    id.plainToken = payload::RandomPlainToken(drawn, kDrawnTokenLength);
    id.tokenDrawn = true;
  }
  payload::BuildRandom scramble = root.Fork(kForkTokenScramble);
  id.scrambledToken = payload::ScrambleToken(id.plainToken, scramble);
  payload::BuildRandom bytes = root.Fork(kForkBuildBytes);
  for (uint8_t& b : id.buildBytes) b = bytes.Byte();
  id.plainWebToken = project.webToken;
  if (id.plainWebToken.empty()) {
    payload::BuildRandom web = root.Fork(kForkWebToken);
    id.plainWebToken = payload::RandomPlainToken(web, kDrawnTokenLength);
  }
  // The web scrambling generator is stored, not used here. BuildInstaller scrambles the web token
  // with it when the project has a web installer.
  id.webScramble = root.Fork(kForkWebScramble);
  return id;
}

std::vector<payload::EntryJob> PlanEntries(const Project& project) {
  std::vector<payload::EntryJob> jobs;
  // Example: engine "setup.exe" with arguments "/s" gives "setup.exe* /s" as the name of the
  // engine's first piece.
  std::string engineName = project.engine.name + "*";
  if (!project.engineArguments.empty()) engineName += " " + project.engineArguments;
  // The engine comes first, then the setup files, then the product files, and each file's pieces
  // stay consecutive.
  AddPieces(project.engine, engineName, project.pieceSize, jobs);
  for (const InputFile& f : project.setupFiles) AddPieces(f, f.name, project.pieceSize, jobs);
  for (const InputFile& f : project.productFiles) AddPieces(f, f.name, project.pieceSize, jobs);
  return jobs;
}

bool BuildInstaller(const Project& p, const BuildSettings& settings, BuildResult& result,
                    std::string& error) {
  // result is reset first, so nothing from an earlier call survives a failure part way through.
  result = BuildResult{};
  BuildIdentity id = MakeIdentity(p, settings.seed);
  result.plainToken = id.plainToken;
  result.tokenDrawn = id.tokenDrawn;
  result.scrambledToken = id.scrambledToken;
  result.space = SpaceOf(p);

  payload::ContainerPlan plan;
  if (!LoadStub(p.stubPath, plan.stub, error) || !MakeBaseBlocks(p, id, plan.blocks, error))
    return false;
  if (p.hasWeb) {
    // The setup file carries the web token too: the web installer accepts only this build's file.
    plan.blocks.push_back(
        MakeWebBlock(p, payload::ScrambleToken(id.plainWebToken, id.webScramble), "", error));
    if (!error.empty()) return false;
  }
  plan.entries = PlanEntries(p);
  plan.trailer = BaseTrailer(p, result.space);
  plan.buildBytes = id.buildBytes;
  plan.checksum = p.checksum;
  plan.level = p.level;
  plan.threads = settings.threads;
  // This counts planned entries, that is pieces, not input files.
  result.entries = static_cast<uint32_t>(plan.entries.size());

  if (p.diskSize > 0) {
    // Build the whole installer beside the launcher, then cut it into the set (unsigned: the
    // set's files are signed as they are written).
    const std::string whole = p.outputPath + ".whole";
    // The whole file is recorded in a scratch result, so only the files of the set end up in
    // result.files.
    BuildResult scratch;
    if (!Write(whole, "installer", plan, settings, scratch, error)) return false;
    SplitSettings split;
    split.diskSize = p.diskSize;
    split.level = p.level;
    split.threads = settings.threads;
    split.progress = settings.progress;
    // plan.finish stays empty for the whole file. Each file of the set is signed through
    // split.finish instead.
    split.finish = SignStep(p);
    const bool ok = SplitInstaller(whole, p.outputPath, split, result.files, error);
    // The whole file is removed whether or not the split succeeded.
    std::remove(whole.c_str());
    if (!ok) return false;
  } else {
    plan.finish = SignStep(p);
    if (!Write(p.outputPath, "installer", plan, settings, result, error)) return false;
  }
  if (!p.hasWeb) return true;

  // The web installer gets the same stub and the same language and parameter blocks, but no
  // entries.
  payload::ContainerPlan web;
  web.stub = plan.stub;
  web.blocks = {plan.blocks[0], plan.blocks[1]};
  uint64_t setupSize = 0;
  // The size is taken from the file now at outputPath, which after a split is the launcher.
  if (!RegularFileSize(p.outputPath, setupSize, error)) return false;
  web.blocks.push_back(MakeWebBlock(p, payload::ScrambleToken(id.plainWebToken, id.webScramble),
                                    std::to_string(setupSize), error));
  if (!error.empty()) return false;
  web.trailer = BaseTrailer(p, result.space);
  // Apart from these two fields, the web installer's trailer equals the setup file's trailer.
  web.trailer.webInstaller = 1;
  web.trailer.askBeforeDownload = p.webAskBeforeDownload ? 1 : 0;
  web.buildBytes = id.buildBytes;
  web.checksum = p.checksum;
  web.finish = SignStep(p);
  return Write(p.webOutputPath, "web installer", web, settings, result, error);
}

bool BuildAgent(const Project& p, const BuildSettings& settings, const std::string& outputPath,
                BuildResult& result, std::string& error) {
  result = BuildResult{};
  const BuildIdentity id = MakeIdentity(p, settings.seed);
  result.plainToken = id.plainToken;
  result.tokenDrawn = id.tokenDrawn;
  result.scrambledToken = id.scrambledToken;
  payload::ContainerPlan plan;
  if (!LoadStub(p.stubPath, plan.stub, error) || !MakeBaseBlocks(p, id, plan.blocks, error))
    return false;
  // An agent carries no entries, so its required space is all zero. makeAgent is cleared even when
  // the project sets it.
  plan.trailer = BaseTrailer(p, {});
  plan.trailer.makeAgent = 0;
  plan.trailer.agent = 1;
  plan.buildBytes = id.buildBytes;
  plan.checksum = p.checksum;
  plan.finish = SignStep(p);
  return Write(outputPath, "update agent", plan, settings, result, error);
}

}  // namespace tarvopack
