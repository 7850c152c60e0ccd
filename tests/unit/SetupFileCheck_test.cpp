// The stub's reading path and `tarvo-pack verify` give the same verdict on every damaged installer
// the reader refuses, and on the damage it passes over.
#include "payload/SetupFileCheck.h"

#include <gtest/gtest.h>

#include "DamagedInstaller.h"
#include "payload/ByteSource.h"
#include "TempDir.h"

namespace {

// Takes the entries and drops them, as an extraction into nowhere.
class DroppingSink final : public payload::EntrySink {
 public:
  void Begin(const payload::EntryInfo&) override {}
  void Data(const char*, size_t) override {}
  void End(bool, const std::string&) override {}
};

// The stub's verdict, and the walker's own words when the walk refused the file.
std::string StubVerdict(const std::string& image, std::string& walkError) {
  payload::EntryWalker walker;
  DroppingSink sink;
  const std::string verdict =
      payload::ExtractionVerdict(payload::MemorySource(image), walker, sink);
  walkError = walker.Error();
  return verdict;
}

TEST(SetupFileCheck, StubAndTarvoPackAgreeOnEveryDamagedInstaller) {
  const payload_test::TempDir dir;
  for (const payload_test::DamagedInstaller& c : payload_test::DamagedInstallers()) {
    std::string walkError, report;
    const std::string stub = StubVerdict(c.bytes, walkError);
    EXPECT_EQ(!stub.empty(), c.refused) << c.name << ": the stub says \"" << stub << "\"";
    const int status = payload_test::VerifyWithTarvoPack(dir.Write("Setup.exe", c.bytes), report);
    EXPECT_EQ(status, c.refused ? 1 : 0) << c.name << "\n" << report;
    EXPECT_NE(report.find(c.toolSays), std::string::npos) << c.name << "\n" << report;
    // Where the walk refused the file, tarvo-pack read it with the same walker and says so.
    EXPECT_NE(report.find(walkError), std::string::npos) << c.name << "\n" << report;
  }
}

TEST(SetupFileCheck, ChecksumComesBeforeTheMagic) {
  struct Case {
    const char* name;
    std::string image;
    payload::SetupFileState expected;
  };
  std::string noMagic = payload_test::SoundInstaller();
  payload_test::PutU32(noMagic, noMagic.size() - payload::kTrailerSize + 12, 0);
  std::string bothBad = noMagic;
  bothBad[bothBad.size() / 2] = static_cast<char>(bothBad[bothBad.size() / 2] ^ 1);
  const Case cases[] = {
      {"sound", payload_test::SoundInstaller(), payload::SetupFileState::kReadable},
      {"no magic", noMagic, payload::SetupFileState::kNoTrailer},
      {"no magic and a changed byte", bothBad, payload::SetupFileState::kChecksumFails},
      {"empty file", "", payload::SetupFileState::kNoTrailer},
  };
  for (const Case& c : cases) {
    payload::Trailer record{};
    EXPECT_EQ(payload::CheckSetupFile(payload::MemorySource(c.image), record), c.expected)
        << c.name;
  }
}

}  // namespace
