// Seed images for the payload fuzz target: each must be a small, well-formed installer the readers
// accept. With TARVO_WRITE_FUZZ_SEEDS set to a folder (tests/fuzz/corpus/payload) they are written
// there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "payload/EntryReader.h"
#include "payload/TGFileInfo.h"
#include "payload/TrailerReader.h"
#include "PayloadTestImage.h"

namespace {

using namespace payload_test;

// Counts Begin calls and discards all data, so a walk can be checked for how many entries it
// starts without keeping their contents.
class NullSink : public payload::EntrySink {
 public:
  int begun = 0;
  void Begin(const payload::EntryInfo&) override { ++begun; }
  void Data(const char*, size_t) override {}
  void End(bool, const std::string&) override {}
};

// The name also serves as the corpus file name, and entriesWritten is the Begin count the walk
// must report.
struct Seed {
  const char* name;
  std::string image;
  int entriesWritten;
};

// Three images: an installer with three header blocks and three records, an agent-flagged image
// with no records, and an image whose odd records the walk must still get through.
std::vector<Seed> Seeds() {
  ImageRecipe installer;
  installer.stub = MakeStub(264);
  installer.headerBlocks = 3;
  // The default recipe has two blocks, so this push makes a third, which headerBlocks = 3
  // declares, and the next line overwrites the second.
  installer.blocks.push_back("|http://x/d|Setup.exe|1|" + ScrambleToken("web") + "|4096|");
  installer.blocks[1] = "|http://up|App.info|Agent.exe|" + ScrambleToken("build") + "|0|";
  // Both a.txt records share one header, one stored as is and one compressed, so each record type
  // is in the corpus.
  installer.records = {
      CompressedRecord(Decoded("|Engine.exe* /S|1113170880|", std::string(300, 'E'))),
      StoredRecord(Decoded("|00001#a.txt|0|", "abc")),
      CompressedRecord(Decoded("|00001#a.txt|0|", "def"))};
  installer.filesCount = 3;
  installer.flags = 0x09;

  ImageRecipe agent;
  agent.stub = MakeStub(264);
  // The last of these four bytes lands in the trailer's agent field.
  agent.bytes66to69[3] = 1;

  ImageRecipe odd;
  odd.stub = MakeStub(264);
  // With no length written at 0xFC, readers must find this image's trailer some other way. Among
  // its records are a bare zero length, a compressed record with no zero after its header, an
  // empty header and empty content; only one entry may begin.
  odd.recordRealEnd = false;
  odd.records = {U32(0), CompressedRecord("no zero"), StoredRecord(Decoded("", "headless")),
                 StoredRecord(Decoded("|b|x|", ""))};
  return {{"installer", BuildImage(installer), 3},
          {"agent", BuildImage(agent), 0},
          {"odd-entries", BuildImage(odd), 1}};
}

TEST(PayloadFuzzSeeds, AreSmallWellFormedInstallers) {
  const char* folder = std::getenv("TARVO_WRITE_FUZZ_SEEDS");
  for (const auto& seed : Seeds()) {
    EXPECT_LT(seed.image.size(), 2048u) << seed.name;
    const payload::MemorySource source(seed.image);
    payload::Trailer record{};
    payload::ReadTrailer(source, record);
    // Unary plus turns the packed field into a plain value, so EXPECT_EQ takes no reference to a
    // packed member.
    EXPECT_EQ(+record.magic, payload::kMagic) << seed.name;
    payload::EntryWalker walker;
    NullSink sink;
    EXPECT_TRUE(walker.Walk(source, record, sink)) << seed.name << ": " << walker.Error();
    EXPECT_EQ(sink.begun, seed.entriesWritten) << seed.name;
    // Only when the environment variable names a folder is each image also written there, in
    // binary mode so the bytes stay unchanged.
    if (folder != nullptr) {
      std::ofstream out(std::filesystem::path(folder) / seed.name, std::ios::binary);
      out.write(seed.image.data(), static_cast<std::streamsize>(seed.image.size()));
    }
  }
}

}  // namespace
