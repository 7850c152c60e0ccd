// Tests of tarvo-pack driven in-process through its command line, with the results read back by
// the stub's own reader code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "agent/InformSplit.h"
#include "DamagedInstaller.h"
#include "payload/BuildRandom.h"
#include "payload/ByteSource.h"
#include "payload/Checksum.h"
#include "payload/PayloadFormat.h"
#include "payload/StubImage.h"
#include "payload/TGFileInfo.h"
#include "payload/TrailerReader.h"
#include "tarvo-pack/Cli.h"
#include "tarvo-pack/HostFiles.h"
#include "tarvo-pack/Signer.h"
#include "PayloadTestImage.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using payload_test::TempDir;

// Every input file is stamped with this time in Input, so extraction can be checked to restore it
// exactly; MTime compares whole seconds.
constexpr int64_t kInputTime = 1700000000;  // an even second: DOS times keep two-second steps

// Reads a file for comparison. The error text from ReadWholeFile is dropped, so callers that need
// the file to exist check that separately, as the extract loop does with fs::exists.
std::string ReadAll(const std::string& path) {
  std::string bytes, error;
  tarvopack::ReadWholeFile(path, bytes, error);
  return bytes;
}

// Returns the modification time as Unix seconds. The file clock is converted to the system clock
// and floored to whole seconds, so sub-second precision on the host file system cannot make a
// comparison with kInputTime or a SOURCE_DATE_EPOCH value fail.
int64_t MTime(const std::string& path) {
  const auto when = fs::last_write_time(path);
  return std::chrono::floor<std::chrono::seconds>(
             fs::file_time_type::clock::to_sys(when).time_since_epoch())
      .count();
}

// Starts from a value-initialized trailer and ignores whether ReadTrailer succeeded, so the tests
// judge the file only by the fields they assert on.
payload::Trailer TrailerOf(const std::string& path) {
  payload::Trailer t{};
  payload::ReadTrailer(path, t);
  return t;
}

// Each test gets its own TempDir, filled in SetUp with a stub, an engine, one setup file, a
// product folder of three files and project.ini.
class TarvoPack : public ::testing::Test {
 protected:
  void SetUp() override {
    // The generator is seeded with 11, so the random halves are the same on every run. A random
    // prefix followed by a run of one letter gives files that compress only partly. Input sizes:
    // Engine.exe 12000 bytes, readme.txt 3000, big.bin 18000, empty.dat 0 and setup/project.ini
    // 20.
    Input("stub.exe", payload_test::BuilderStub(3000));
    payload::BuildRandom random(11);
    Input("Engine.exe", random.Bytes(5000) + std::string(7000, 'E'));
    Input("setup/project.ini", "[Setup]\nName=Widget\n");
    Input("files/readme.txt", std::string(3000, 'r'));
    Input("files/big.bin", random.Bytes(9000) + std::string(9000, 'b'));
    // An empty product file checks that a zero-length entry survives build, listing and
    // extraction.
    Input("files/empty.dat", "");
    WriteProject("");
  }

  // Creates missing parent folders first, since names such as setup/project.ini and files/big.bin
  // are nested. It then sets the file time that extraction must later restore.
  void Input(const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(dir_.File(name)).parent_path());
    dir_.Write(name, bytes);
    tarvopack::SetFileUnixTime(dir_.File(name), kInputTime);
  }

  // Rewrites project.ini from scratch on each call. extra goes after the [Language English]
  // section, so lines without a header of their own, such as s2 in RefusesBadInput, belong to that
  // language. A header such as [Web] opens a new section. Setup() expects the Output path in out/
  // beside this project.
  void WriteProject(const std::string& extra) {
    dir_.Write("project.ini",
               "; test project\n"
               "[Installer]\n"
               "Stub = stub.exe\n"
               "Output = out/Setup.exe\n"
               "Token = ACME-WIDGET-1\n"
               "ActivityBar = 1\n"
               "PieceSize = 8K\n"
               "\n[Engine]\nFile = Engine.exe\nArguments = /Q\n"
               "\n[Setup Files]\nFile = setup/project.ini\n"
               "\n[Product Files]\nFolder = files\n"
               "\n[Update]\nServer = http://updates.example.com\nInfoFile = Widget.info\nAgentFile "
               "= WidgetAgent.exe\n"
               "\n[Language English]\ns1 = Unpacking...\nFontName = Tahoma\n" +
                   extra);
  }

  // Clears both streams first, so Out() and Err() show only this run. sourceDateEpoch is handed
  // over in the context, so a test can set a SOURCE_DATE_EPOCH value for a single run.
  int Run(std::vector<std::string> args,
          std::optional<std::string> sourceDateEpoch = std::nullopt) {
    out_.str("");
    err_.str("");
    tarvopack::CliContext context{out_, err_, false, sourceDateEpoch, 99, 2};
    return tarvopack::RunTarvoPack(args, context);
  }

  // Builds the fixture project with seed 5 and -q. extra goes after these, so a later option can
  // take their place: BuildsAreReproducible passes --seed 6 and expects different bytes.
  int Build(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"build", dir_.File("project.ini"), "--seed", "5", "-q"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }

  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }
  // Matches Output = out/Setup.exe in the project; every test that builds from project.ini reads
  // the installer here.
  std::string Setup() const { return dir_.File("out/Setup.exe"); }

  TempDir dir_;
  std::ostringstream out_, err_;
};

TEST_F(TarvoPack, BuildInspectAndExtractRoundTrip) {
  ASSERT_EQ(Build(), 0) << Err();
  EXPECT_NE(Out().find("wrote " + Setup() + " (installer)"), std::string::npos) << Out();

  // inspect is checked by substrings of its report, so the spacing inside these facts must match
  // the report exactly. The flags line comes from ActivityBar = 1.
  ASSERT_EQ(Run({"inspect", Setup()}), 0) << Out() << Err();
  const std::string report = Out();
  for (const char* fact :
       {"kind            installer", "build token     ACME-WIDGET-1", ": passes",
        "Engine.exe  [engine, arguments: /Q]", "00001#big.bin", "verdict: OK", "s1=Unpacking...",
        "update server   http://updates.example.com", "flags           08 (activity bar)"})
    EXPECT_NE(report.find(fact), std::string::npos) << fact << "\n" << report;

  ASSERT_EQ(Run({"inspect", Setup(), "--json"}), 0);
  EXPECT_NE(Out().find("\"sound\": true"), std::string::npos) << Out();
  EXPECT_NE(Out().find("\"buildToken\": \"ACME-WIDGET-1\""), std::string::npos) << Out();

  ASSERT_EQ(Run({"list", Setup()}), 0);
  // 33,020 is the sum of the five inputs: 12000 + 20 + 18000 + 0 + 3000.
  EXPECT_NE(Out().find("5 files, 33,020 bytes"), std::string::npos) << Out();

  // --plain-names drops the numbered prefix from product names. Each pair maps an extracted name
  // to its input, and both the content and the restored time must match.
  ASSERT_EQ(Run({"extract", Setup(), dir_.File("x"), "--plain-names"}), 0) << Err();
  const std::pair<const char*, const char*> files[] = {{"Engine.exe", "Engine.exe"},
                                                       {"project.ini", "setup/project.ini"},
                                                       {"big.bin", "files/big.bin"},
                                                       {"empty.dat", "files/empty.dat"},
                                                       {"readme.txt", "files/readme.txt"}};
  for (const auto& [extracted, input] : files) {
    const std::string path = dir_.File(std::string("x/") + extracted);
    ASSERT_TRUE(fs::exists(path)) << extracted;
    EXPECT_EQ(ReadAll(path), ReadAll(dir_.File(input))) << extracted;
    EXPECT_EQ(MTime(path), kInputTime) << extracted;
  }
  // Without --plain-names, product files keep a five-digit prefix numbered in name order: big.bin
  // 00001, empty.dat 00002, readme.txt 00003.
  ASSERT_EQ(Run({"extract", Setup(), dir_.File("y")}), 0) << Err();
  EXPECT_TRUE(fs::exists(dir_.File("y/00002#empty.dat")))
      << "product names keep their prefix, sorted by name";
  EXPECT_TRUE(fs::exists(dir_.File("y/00003#readme.txt")));

  // Two product files that differ only in folder and case cannot both lose their prefix.
  Input("other/README.TXT", "other");
  // The added file is numbered after the folder's three, hence 00004. README.TXT and readme.txt
  // collide once prefixes are dropped, so plain extraction exits 1, while prefixed extraction
  // still writes the file.
  ASSERT_EQ(Build({"--product-file", dir_.File("other/README.TXT")}), 0) << Err();
  EXPECT_EQ(Run({"extract", Setup(), dir_.File("z"), "--plain-names"}), 1);
  EXPECT_NE(Err().find("both become"), std::string::npos) << Err();
  ASSERT_EQ(Run({"extract", Setup(), dir_.File("w")}), 0) << Err();
  EXPECT_EQ(ReadAll(dir_.File("w/00004#README.TXT")), "other");
}

// Same project and same seed must give byte-identical output whatever the thread count, whether
// given as -j1 or as -j 4.
TEST_F(TarvoPack, BuildsAreReproducible) {
  ASSERT_EQ(Build({"-j1"}), 0) << Err();
  const std::string one = ReadAll(Setup());
  ASSERT_EQ(Build({"-j", "4"}), 0) << Err();
  EXPECT_EQ(ReadAll(Setup()), one) << "the thread count must not show in the bytes";
  ASSERT_EQ(Build({"--seed", "6"}), 0) << Err();
  EXPECT_NE(ReadAll(Setup()), one) << "another seed, other per-build bytes and token form";

  // Without --seed, SOURCE_DATE_EPOCH is the seed and the time of the files written.
  ASSERT_EQ(Run({"build", dir_.File("project.ini"), "-q"}, "1600000000"), 0) << Err();
  const std::string stamped = ReadAll(Setup());
  EXPECT_EQ(MTime(Setup()), 1600000000);
  ASSERT_EQ(Run({"build", dir_.File("project.ini"), "-q"}, "1600000000"), 0) << Err();
  EXPECT_EQ(ReadAll(Setup()), stamped);
  EXPECT_EQ(Run({"build", dir_.File("project.ini"), "-q"}, "yesterday"), 2);
}

// Each case rewrites the project with its extra text and builds with the fixture arguments plus
// its own. It expects the exit code, a phrase of the message and no installer. Exit 2 marks a
// malformed command line; exit 1 marks input that parses but is refused.
TEST_F(TarvoPack, RefusesBadInput) {
  struct Case {
    const char* name;
    std::string projectExtra;  // appended to the project
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  std::string badStub = ReadAll(dir_.File("stub.exe"));
  // A copy of the stub with byte 0x90 set to 1; the refusal is expected to name the range
  // 0x90..0xFF.
  badStub[0x90] = 1;
  dir_.Write("used-stub.exe", badStub);
  std::string peElsewhere = ReadAll(dir_.File("stub.exe"));
  // A copy with byte 0x100 zeroed, for which the message must name offset 0x100.
  peElsewhere[0x100] = 0;
  dir_.Write("pe-stub.exe", peElsewhere);
  // File names holding | or *, which are refused as stored names; for *, the message explains that
  // it marks the engine.
  dir_.Write("pi|pe.txt", "x");
  dir_.Write("star*.txt", "x");
  // dup/README.TXT differs from files/readme.txt only in folder and case, yet counts as a second
  // file of the same name.
  fs::create_directories(dir_.File("dup"));
  dir_.Write("dup/README.TXT", "x");
  const Case cases[] = {
      {"missing stub", "", {"--stub", dir_.File("nope.exe")}, 1, "nope.exe: no such file"},
      {"stub already an installer", "", {"--stub", dir_.File("used-stub.exe")}, 1, "0x90..0xFF"},
      {"stub's PE signature elsewhere", "", {"--stub", dir_.File("pe-stub.exe")}, 1, "0x100"},
      {"missing engine", "", {"--engine", dir_.File("gone.exe")}, 1, "gone.exe: no such file"},
      {"missing product file",
       "",
       {"--product-file", dir_.File("gone.txt")},
       1,
       "gone.txt: no such file"},
      {"name with |", "", {"--product-file", dir_.File("pi|pe.txt")}, 1, "\"|\""},
      {"name with *", "", {"--setup-file", dir_.File("star*.txt")}, 1, "marks the engine"},
      {"engine arguments with *", "", {"--engine-args", "/a*b"}, 1, "\"*\""},
      {"engine arguments with |", "", {"--engine-args", "/a|b"}, 1, "\"|\""},
      {"same name twice",
       "",
       {"--setup-file", dir_.File("dup/README.TXT"), "--setup-file", dir_.File("files/readme.txt")},
       1,
       "a second file named"},
      {"language value with byte 1", "s2 = a\x01z\n", {}, 1, "byte 1 or 2"},
      {"unknown key", "", {"--set", "Installer.Compresion=1"}, 1, "unknown key"},
      {"unknown section", "[Instaler]\nX=1\n", {}, 1, "unknown section [Instaler]"},
      {"bad level", "", {"--level", "12"}, 1, "level from 0"},
      {"piece too small", "", {"--piece-size", "100"}, 1, "from 4K to 1G"},
      {"bad switch value", "", {"--set", "Installer.Hidden=maybe"}, 1, "is not 0 or 1"},
      {"update server with |",
       "",
       {"--set", "Update.Server=http://a|b"},
       1,
       "must not contain \"|\""},
      {"token with a blank", "", {"--token", "two words"}, 1, "printable"},
      {"web together with disks",
       "[Web]\nAddress=http://x\nOutput=out/Web.exe\n",
       {"--disk-size", "1M"},
       1,
       "exclude each other"},
      {"override without a key", "", {"--set", "Installer=1"}, 1, "SECTION.KEY=VALUE"},
      {"unknown option", "", {"--fast"}, 2, "unknown option --fast"},
      {"option without its value", "", {"--seed"}, 2, "needs a value"},
  };
  // Setup.exe never exists beforehand because SetUp does not build, so the last check proves that
  // no failing build wrote anything.
  for (const Case& c : cases) {
    WriteProject(c.projectExtra);
    EXPECT_EQ(Build(c.args), c.exitCode) << c.name << "\n" << Err();
    EXPECT_NE(Err().find(c.message), std::string::npos) << c.name << "\n" << Err();
    EXPECT_FALSE(fs::exists(Setup())) << c.name << ": nothing written";
  }
}

TEST_F(TarvoPack, ProjectOnTheCommandLineAlone) {
  // No project file at all: the stub, engine, one product file and output come from options. With
  // no Token, the build reports one drawn from the seed. Without [Update] or [Language] sections,
  // the parameter and language blocks take fixed defaults.
  ASSERT_EQ(Run({"build", "-q", "--seed", "1", "--stub", dir_.File("stub.exe"), "--engine",
                 dir_.File("Engine.exe"), "--product-file", dir_.File("files/readme.txt"), "-o",
                 dir_.File("cli/Setup.exe")}),
            0)
      << Err();
  EXPECT_NE(Out().find("drawn from the seed"), std::string::npos) << Out();
  ASSERT_EQ(Run({"list", dir_.File("cli/Setup.exe")}), 0);
  EXPECT_NE(Out().find("00001#readme.txt"), std::string::npos) << Out();
  const TGFileInfo info(dir_.File("cli/Setup.exe"));
  EXPECT_EQ(info.ParameterBlock().substr(0, 15), "|http:|.info|.e")
      << "fixed fragments without [Update]";
  // The language block separates and frames its entries with bytes 1 and 2, the same two bytes
  // that RefusesBadInput refuses inside a language value.
  EXPECT_EQ(info.LanguageBlock(),
            "\x02\x01"
            "English\x01"
            "Charset=0\x01"
            "FontSize=8\x01"
            "FontName=Tahoma\x01\x02");
}

TEST_F(TarvoPack, SpannedSets) {
  // With 8K disks the installer is cut into at least three numbered disks, Setup.exe.001 upward,
  // and Setup.exe becomes a launcher that holds no files.
  ASSERT_EQ(Build({"--disk-size", "8K"}), 0) << Err();
  std::vector<std::string> disks;
  // Collects disks while they exist. Names use three digits, so the padding is 00 below 10 and 0
  // from 10 to 99.
  for (int n = 1; fs::exists(Setup() + "." + std::string(n < 10 ? "00" : "0") + std::to_string(n));
       ++n)
    disks.push_back(Setup() + "." + std::string(n < 10 ? "00" : "0") + std::to_string(n));
  ASSERT_GE(disks.size(), 3u);
  EXPECT_FALSE(fs::exists(Setup() + ".whole")) << "the intermediate installer is removed";

  // The launcher carries the first-level span flag but not the next-disk flag, holds no entries
  // and still answers with the project's build token.
  const payload::Trailer launcher = TrailerOf(Setup());
  EXPECT_EQ(launcher.flags & (payload::kFlagSpanFirstLevel | payload::kFlagNextDisk),
            payload::kFlagSpanFirstLevel);
  EXPECT_EQ(launcher.filesCount, 0u);
  EXPECT_EQ(TGFileInfo(Setup()).GetBuildToken(true), "ACME-WIDGET-1");
  // Every disk but the last points to a next disk. No disk is a launcher, all keep the
  // activity-bar flag from the project, and none exceeds 8192 bytes. Only the first begins with
  // the stub, and each trailer's checksum agrees with FileChecksum of that disk.
  for (size_t i = 0; i < disks.size(); ++i) {
    const payload::Trailer t = TrailerOf(disks[i]);
    const bool last = i + 1 == disks.size();
    EXPECT_EQ((t.flags & payload::kFlagNextDisk) != 0, !last) << disks[i];
    EXPECT_EQ(t.flags & payload::kFlagSpanFirstLevel, 0) << disks[i];
    EXPECT_EQ(t.flags & payload::kFlagActivityBar, payload::kFlagActivityBar) << disks[i];
    EXPECT_LE(fs::file_size(disks[i]), 8192u) << disks[i];
    EXPECT_EQ(payload::IsStubImage(disks[i]), i == 0)
        << disks[i] << ": only the first disk starts with the stub";
    EXPECT_EQ(payload::FileChecksum(disks[i], payload::kTrailerSize), uint32_t{t.checksum})
        << disks[i];
  }
  ASSERT_EQ(Run({"verify", Setup()}), 0) << Out();
  ASSERT_EQ(Run({"extract", Setup(), dir_.File("x"), "--plain-names"}), 0) << Err();
  EXPECT_EQ(ReadAll(dir_.File("x/big.bin")), ReadAll(dir_.File("files/big.bin")));
  EXPECT_EQ(ReadAll(dir_.File("x/Engine.exe")), ReadAll(dir_.File("Engine.exe")));

  // A missing disk is reported; splitting again with larger disks drops the stale ones.
  fs::rename(disks[1], disks[1] + ".away");
  EXPECT_EQ(Run({"verify", Setup()}), 1);
  EXPECT_NE(Out().find("the next disk " + disks[1] + " is missing"), std::string::npos) << Out();
  // Build writes a whole installer again in place of the launcher. Splitting it with 12K disks
  // gives a shorter set, so disk 2 is written anew and the last disk of the 8K set is removed.
  ASSERT_EQ(Build(), 0) << Err();
  ASSERT_EQ(Run({"split", Setup(), "--disk-size", "12K", "-q"}), 0) << Err();
  EXPECT_TRUE(fs::exists(disks[1]));
  EXPECT_FALSE(fs::exists(disks.back())) << "stale disks of the longer set are gone";
  EXPECT_EQ(Run({"verify", disks[0]}), 0) << Out();
  // Setup.exe is now a launcher and .001 a disk, and split refuses both. After a fresh build, 3K
  // disks are refused as too small.
  EXPECT_EQ(Run({"split", Setup(), "--disk-size", "12K"}), 1) << "a launcher cannot be split again";
  EXPECT_EQ(Run({"split", Setup() + ".001", "--disk-size", "30K", "-o", dir_.File("z/S.exe")}), 1);
  EXPECT_NE(Err().find("is a disk of a spanned set"), std::string::npos) << Err();
  ASSERT_EQ(Build(), 0) << Err();
  EXPECT_EQ(Run({"split", Setup(), "--disk-size", "3K", "-o", dir_.File("z/S.exe")}), 1);
  EXPECT_NE(Err().find("too small"), std::string::npos) << Err();
}

TEST_F(TarvoPack, WebInstallerPair) {
  // A [Web] section makes the build write both the full installer and a web installer. The web
  // installer holds no files but names the full one by address, file name and size.
  WriteProject(
      "[Web]\nAddress = http://127.0.0.1:8080/dl\nOutput = out/WebSetup.exe\nAlwaysDownload = 1\n");
  ASSERT_EQ(Build(), 0) << Err();
  const TGFileInfo setup(Setup());
  const TGFileInfo web(dir_.File("out/WebSetup.exe"));
  EXPECT_EQ(setup.Record().headerBlocks, 3);
  EXPECT_FALSE(setup.IsWebInstaller());
  EXPECT_TRUE(web.IsWebInstaller());
  EXPECT_TRUE(web.AskBeforeDownload());
  EXPECT_TRUE(web.IsWebAlwaysDownload());
  EXPECT_EQ(web.FilesCount(), 0u);
  EXPECT_EQ(web.GetWebAddress(), "http://127.0.0.1:8080/dl");
  EXPECT_EQ(web.GetWebFileName(), "Setup.exe");
  // The size is that of the full installer as written, so the web installer records it only once
  // that file is final.
  EXPECT_EQ(web.GetWebFileSize(), std::to_string(fs::file_size(Setup())));
  // Both files share one web token, but each stores it in its own form, so the comparison goes
  // through SameWebToken.
  EXPECT_TRUE(web.SameWebToken(setup));
  EXPECT_NE(web.GetWebToken(false), setup.GetWebToken(false))
      << "each file has its own stored form";
  EXPECT_EQ(web.GetBuildToken(true), "ACME-WIDGET-1");
  EXPECT_EQ(Run({"verify", dir_.File("out/WebSetup.exe")}), 0) << Out();
}

TEST_F(TarvoPack, UpdateAgent) {
  ASSERT_EQ(Build(), 0) << Err();
  // The agent is built from the same project with another seed, 9, yet carries the same build
  // token, since Token is fixed in [Installer]. It is written under the AgentFile name in out/.
  ASSERT_EQ(Run({"agent", dir_.File("project.ini"), "--seed", "9"}), 0) << Err();
  const std::string path = dir_.File("out/WidgetAgent.exe");
  const TGFileInfo agent(path);
  const TGFileInfo setup(Setup());
  EXPECT_TRUE(agent.IsAgent());
  EXPECT_FALSE(agent.MakesAgent());
  EXPECT_EQ(agent.FilesCount(), 0u);
  EXPECT_EQ(agent.GetBuildToken(true), setup.GetBuildToken(true))
      << "updates are matched by this token";
  EXPECT_EQ(agent.GetInfoFileName(), "Widget.info");
  EXPECT_EQ(agent.GetOriginalFileName(), "Widget.original");
  // The agent also takes over the installer's language block unchanged.
  EXPECT_EQ(agent.LanguageBlock(), setup.LanguageBlock());
  EXPECT_EQ(Run({"verify", path}), 0) << Out();
}

TEST_F(TarvoPack, InformNotices) {
  ASSERT_EQ(Build(), 0) << Err();
  const std::string notice = "Line one|Line two <B>bold</B>";
  // Three token sources are tried: the built installer, the project and the token itself, each
  // both plain and scrambled. SplitInform must recover the notice, with its | and markup intact,
  // and the token in every case.
  for (const char* source : {"--from", "--project", "--token"}) {
    const std::string value = std::string(source) == "--from"      ? Setup()
                              : std::string(source) == "--project" ? dir_.File("project.ini")
                                                                   : "ACME-WIDGET-1";
    for (bool scrambled : {false, true}) {
      std::vector<std::string> args = {"inform", "-o",  dir_.File("n.inform"), source, value,
                                       "--text", notice};
      if (scrambled) args.push_back("--scrambled");
      ASSERT_EQ(Run(args), 0) << source << "\n" << Err();
      const std::string text = ReadAll(dir_.File("n.inform"));
      // A scrambled file starts with Scrambled=01; rfind at position 0 tests only that prefix.
      EXPECT_EQ(text.rfind("Scrambled=01", 0) == 0, scrambled) << source;
      const agent::InformText read = agent::SplitInform(text);
      EXPECT_EQ(read.notice, notice) << source << (scrambled ? ", scrambled" : "");
      EXPECT_EQ(read.token, "ACME-WIDGET-1") << source << (scrambled ? ", scrambled" : "");
    }
  }
  // A project without a Token cannot supply one (exit 1), and giving no token source at all is a
  // usage error (exit 2).
  dir_.Write("notoken.ini", "[Installer]\nStub=stub.exe\n");
  EXPECT_EQ(Run({"inform", "-o", dir_.File("n.inform"), "--project", dir_.File("notoken.ini"),
                 "--text", "x"}),
            1);
  EXPECT_NE(Err().find("no [Installer] Token"), std::string::npos) << Err();
  EXPECT_EQ(Run({"inform", "-o", dir_.File("n.inform"), "--text", "x"}), 2)
      << "a token source is needed";
}

TEST_F(TarvoPack, VerifyFindsDamage) {
  struct Case {
    const char* name;
    std::vector<std::string> buildArgs;
    std::function<std::string(std::string)> damage;
    const char* problem;
  };
  // Each case builds and damages the installer's bytes. verify must exit 1 and name the problem,
  // and inspect must fail too.
  const Case cases[] = {
      {"one byte changed",
       {},
       [](std::string b) {
         // Flips bit 0x20 of the middle byte, which the whole-file checksum catches.
         b[b.size() / 2] ^= 0x20;
         return b;
       },
       "checksum mismatch"},
      {"cut short", {}, [](std::string b) { return b.substr(0, b.size() - 100); }, "cut off"},
      {"compressed byte changed, no checksum",
       {"--no-checksum"},
       [](std::string b) {
         // With --no-checksum only zlib's own checks remain, so the damage must surface as a
         // broken stream.
         b[3000 + 200] ^= 0x55;  // inside the engine's compressed stream (the stub is 3000 bytes)
         return b;
       },
       "damaged zlib stream"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Build(c.buildArgs), 0) << c.name << Err();
    dir_.Write("out/Setup.exe", c.damage(ReadAll(Setup())));
    EXPECT_EQ(Run({"verify", Setup()}), 1) << c.name;
    EXPECT_NE(Out().find(c.problem), std::string::npos) << c.name << "\n" << Out();
    EXPECT_EQ(Run({"inspect", Setup()}), 1) << c.name;
  }
  // Extraction also refuses an installer whose checksum fails, exiting 1.
  ASSERT_EQ(Build(), 0);
  std::string bytes = ReadAll(Setup());
  bytes[bytes.size() / 2] ^= 1;
  dir_.Write("out/Setup.exe", bytes);
  EXPECT_EQ(Run({"extract", Setup(), dir_.File("x")}), 1);
  EXPECT_NE(Err().find("fails its checksum"), std::string::npos) << Err();
  EXPECT_EQ(Run({"verify", dir_.File("stub.exe")}), 1) << "a bare stub is no installer";
}

// Above 50 MiB the stub checks no checksum, so each entry's own Adler-32 is all there is: the
// builder writes every entry as a zlib stream (stored blocks at level 0), and split stores raw
// entries of other builders again the same way.
TEST_F(TarvoPack, LargeInstallersCheckEveryEntry) {
  // 4096 bytes past the limit, so the file is plainly over it.
  const uint64_t kOver50MiB = payload::kChecksumSizeLimit + 4096;
  // At level 0, entries go out as stored zlib blocks, so inspect must list none as raw.
  ASSERT_EQ(Build({"--level", "0"}), 0) << Err();
  ASSERT_EQ(Run({"inspect", Setup()}), 0) << Out();
  EXPECT_EQ(Out().find(" raw "), std::string::npos) << "level 0 writes no raw entry\n" << Out();
  // Bytes after the recorded end make the file large without changing what is read.
  fs::resize_file(Setup(), kOver50MiB);
  // verify notes the size but finds no raw entry to warn about.
  ASSERT_EQ(Run({"verify", Setup()}), 0) << Out();
  EXPECT_NE(Out().find("the file is over 50 MiB"), std::string::npos) << Out();
  EXPECT_EQ(Out().find("stored raw"), std::string::npos) << Out();
  std::string bytes = ReadAll(Setup());
  const std::string big = ReadAll(dir_.File("files/big.bin"));
  // Stored blocks copy the input verbatim, so the first 64 bytes of big.bin can be found in the
  // file. The file checksum goes unused above 50 MiB, so a byte flipped 100 bytes further on must
  // be caught by the entry's Adler-32, which zlib reports as an incorrect data check.
  const size_t at = bytes.find(big.substr(0, 64));
  ASSERT_NE(at, std::string::npos) << "stored blocks keep the bytes as they are";
  bytes[at + 100] ^= 0x01;
  dir_.Write("out/Setup.exe", bytes);
  EXPECT_EQ(Run({"verify", Setup()}), 1) << "one flipped byte above 50 MiB\n" << Out();
  EXPECT_NE(Out().find("incorrect data check"), std::string::npos) << Out();

  // Another builder's installer with a raw entry: read, but pointed out where nothing checks it.
  const std::string other = dir_.File("other/Setup.exe");
  fs::create_directories(dir_.File("other"));
  // SoundInstaller builds an installer with a raw entry on this stub. Under 50 MiB the checksum
  // covers it, so inspect shows the raw entry without the warning.
  dir_.Write("other/Setup.exe",
             payload_test::SoundInstaller({}, "", ReadAll(dir_.File("stub.exe"))));
  ASSERT_EQ(Run({"inspect", other}), 0) << Out();
  EXPECT_NE(Out().find(" raw "), std::string::npos) << Out();
  EXPECT_EQ(Out().find("stored raw"), std::string::npos) << "the checksum covers it\n" << Out();
  // split writes the entry again as a zlib stream, so the first disk lists no raw entry.
  // Extraction through the launcher still yields the original bytes.
  ASSERT_EQ(Run({"split", other, "--disk-size", "200K", "-o", dir_.File("split/S.exe"), "-q"}), 0)
      << Err();
  ASSERT_EQ(Run({"inspect", dir_.File("split/S.exe.001")}), 0) << Out();
  EXPECT_EQ(Out().find(" raw "), std::string::npos) << "split stores it again\n" << Out();
  ASSERT_EQ(Run({"extract", dir_.File("split/S.exe"), dir_.File("x")}), 0) << Err();
  EXPECT_EQ(ReadAll(dir_.File("x/00001#readme.txt")), "stored bytes");
  // Grown past the limit, the same file passes verify but gets the warning, with a count of one
  // entry.
  fs::resize_file(other, kOver50MiB);
  ASSERT_EQ(Run({"verify", other}), 0) << Out();
  EXPECT_NE(Out().find("1 entry is stored raw: nothing checks its bytes"), std::string::npos)
      << Out();
}

// The signing step runs on the finished file before it is moved into place. A stand-in signer does
// what a code signer does (a new PE checksum, a table appended after the recorded end); every
// other change, a failing signer or a missing signed copy fails the build and leaves no file.
TEST_F(TarvoPack, SignedBuilds) {
  // sign.sh edits bytes at offsets 344 and 408 in place and appends SIGNATURE after the recorded
  // end. Each other script breaks one rule: a failing exit, a changed byte at 1000, a changed byte
  // at 252, 80 bytes cut off, or no signed copy.
  dir_.Write(
      "sign.sh",
      "# like a code signer: new PE checksum and certificate-table entry, the table after the end\n"
      "printf '\\021\\042\\063\\104' | dd of=\"$1\" bs=1 seek=344 conv=notrunc 2>/dev/null\n"
      "printf '\\001\\002\\003\\004\\011\\000\\000\\000' | dd of=\"$1\" bs=1 seek=408 "
      "conv=notrunc 2>/dev/null\n"
      "printf 'SIGNATURE' >> \"$1\"\n");
  dir_.Write("copy.sh", "cp \"$1\" \"$2\" && printf 'SIGNATURE' >> \"$2\"\n");
  dir_.Write("fail.sh", "exit 3\n");
  dir_.Write("payload.sh",
             "printf 'x' | dd of=\"$1\" bs=1 seek=1000 conv=notrunc 2>/dev/null\n"
             "printf 'SIGNATURE' >> \"$1\"\n");
  dir_.Write("length.sh", "printf '\\001' | dd of=\"$1\" bs=1 seek=252 conv=notrunc 2>/dev/null\n");
  dir_.Write("cut.sh", "truncate -s -80 \"$1\"\n");
  dir_.Write("nocopy.sh", "true\n");
  // Builds a sh command for one script. In the sign command, %1 is the file to sign and %2 the
  // signed copy, as SignCommand.Placeholders shows.
  const auto sh = [this](const char* script, const char* args) {
    return "sh \"" + dir_.File(script) + "\" " + args;
  };
  struct Case {
    const char* name;
    std::string command;
    const char* refusal;  // null: signed
  };
  const Case cases[] = {
      {"in place, like a code signer", sh("sign.sh", "\"%1\""), nullptr},
      {"into a signed copy", sh("copy.sh", "\"%1\" \"%2\""), nullptr},
      {"the signer fails", sh("fail.sh", "\"%1\""), "exit status 3"},
      {"a payload byte changed", sh("payload.sh", "\"%1\""), "changed the file between"},
      {"the recorded length changed", sh("length.sh", "\"%1\""), "changed the recorded length"},
      {"cut short", sh("cut.sh", "\"%1\""), "changed the file between"},
      {"no signed copy written", sh("nocopy.sh", "\"%1\" \"%2\""), "left no signed copy"},
  };
  // An unsigned build with the same seed is the reference that each signed result is compared
  // with.
  ASSERT_EQ(Build(), 0) << Err();
  const std::string unsigned_ = ReadAll(Setup());
  for (const Case& c : cases) {
    // Removing the installer first lets a refused case prove that no file, signed or not, took its
    // place. Neither the .part file nor its .signed copy may remain either way.
    fs::remove(Setup());
    const int status = Build({"--sign", c.command});
    EXPECT_FALSE(fs::exists(Setup() + ".part")) << c.name;
    EXPECT_FALSE(fs::exists(Setup() + ".part.signed")) << c.name;
    if (c.refusal != nullptr) {
      EXPECT_EQ(status, 1) << c.name;
      EXPECT_NE(Err().find(c.refusal), std::string::npos) << c.name << "\n" << Err();
      EXPECT_FALSE(fs::exists(Setup())) << c.name << ": no unsigned installer in its place";
      continue;
    }
    ASSERT_EQ(status, 0) << c.name << "\n" << Err();
    const std::string bytes = ReadAll(Setup());
    // A signed result is the unsigned bytes plus the nine bytes of SIGNATURE and is identical from
    // kChecksumSkippedHead on. The signer's edits before that offset are the only other change,
    // and verify still passes.
    ASSERT_EQ(bytes.size(), unsigned_.size() + 9) << c.name;
    EXPECT_EQ(bytes.substr(unsigned_.size()), "SIGNATURE") << c.name;
    EXPECT_EQ(bytes.substr(payload::kChecksumSkippedHead,
                           unsigned_.size() - payload::kChecksumSkippedHead),
              unsigned_.substr(payload::kChecksumSkippedHead))
        << c.name;
    EXPECT_EQ(Run({"verify", Setup()}), 0) << c.name << "\n" << Out();
  }

  // A spanned build signs the files that start with the stub: the launcher and the first disk.
  ASSERT_EQ(Build({"--sign", sh("sign.sh", "\"%1\""), "--disk-size", "12K"}), 0) << Err();
  // The launcher and .001 start with the stub and end in SIGNATURE; .002 does not.
  for (const std::string& file : {Setup(), Setup() + ".001", Setup() + ".002"}) {
    const std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 9u) << file;
    EXPECT_EQ(bytes.substr(bytes.size() - 9) == "SIGNATURE", file != Setup() + ".002") << file;
  }
  EXPECT_EQ(Run({"verify", Setup()}), 0) << Out();
  // Removes the disks, so the next split starts with no set on disk.
  for (int n = 1; n <= 9; ++n) fs::remove(Setup() + ".00" + std::to_string(n));

  // A set cut from a signed installer carries no stale certificate-table entry.
  ASSERT_EQ(Build({"--sign", sh("sign.sh", "\"%1\"")}), 0) << Err();
  ASSERT_EQ(Run({"split", Setup(), "--disk-size", "12K", "-q"}), 0) << Err();
  // The eight bytes at kPeCertificateEntryOffset are zero again in both the launcher and the first
  // disk.
  for (const std::string& file : {Setup(), Setup() + ".001"}) {
    EXPECT_EQ(ReadAll(file).substr(payload::kPeCertificateEntryOffset, 8), std::string(8, '\0'))
        << file;
  }
  EXPECT_EQ(Run({"verify", Setup()}), 0) << Out();

  // The update agent is signed the same way; the project key does what the option does.
  ASSERT_EQ(Run({"agent", dir_.File("project.ini"), "--seed", "5", "-q", "--set",
                 "Installer.Sign=" + sh("sign.sh", "\"%1\"")}),
            0)
      << Err();
  const std::string agent = ReadAll(dir_.File("out/WidgetAgent.exe"));
  EXPECT_EQ(agent.substr(agent.size() - 9), "SIGNATURE");
  EXPECT_EQ(Run({"verify", dir_.File("out/WidgetAgent.exe")}), 0) << Out();

  // Commands without %1, with a %3, or ending in a lone % are refused, and the message names the
  // [Installer] Sign key.
  for (const char* bad : {"signtool sign", "sign %1 %3", "sign %"}) {
    EXPECT_EQ(Build({"--sign", bad}), 1) << bad;
    EXPECT_NE(Err().find("[Installer] Sign"), std::string::npos) << bad << "\n" << Err();
  }
}

TEST(SignCommand, Placeholders) {
  // %1 and %2 are replaced by the two paths as given, spaces included, and %% becomes one %, so
  // %%1 stays a literal %1. CheckSignCommand accepts %1 alone but refuses a command whose only %1
  // is escaped, and one with %2 but no %1.
  EXPECT_EQ(tarvopack::ExpandSignCommand("sign \"%1\" -out \"%2\" 100%% %%1", "a b.exe", "c.exe"),
            "sign \"a b.exe\" -out \"c.exe\" 100% %1");
  EXPECT_EQ(tarvopack::CheckSignCommand("sign %1"), "");
  EXPECT_NE(tarvopack::CheckSignCommand("sign %%1"), "") << "%%1 is a percent and a 1";
  EXPECT_NE(tarvopack::CheckSignCommand("sign %2"), "");
}

TEST_F(TarvoPack, HelpForEveryCommand) {
  // Each command's --help succeeds with a usage line at the very start of the output. The
  // top-level help names extract, and an unknown or missing command exits 2.
  for (const char* command :
       {"build", "agent", "publish", "split", "inform", "inspect", "list", "verify", "extract"}) {
    EXPECT_EQ(Run({command, "--help"}), 0) << command;
    EXPECT_EQ(Out().rfind(std::string("usage: tarvo-pack ") + command, 0), 0u) << command << "\n"
                                                                               << Out();
  }
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(Out().find("extract"), std::string::npos);
  EXPECT_EQ(Run({"frobnicate"}), 2);
  EXPECT_EQ(Run({}), 2);
}

}  // namespace
