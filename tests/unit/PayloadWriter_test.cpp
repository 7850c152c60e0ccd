// Tests of the payload writer and the token encoder, read back through the reader's own code.
#include "payload/PayloadWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "payload/ByteSource.h"
#include "payload/Checksum.h"
#include "payload/EntryReader.h"
#include "payload/Inflater.h"
#include "payload/StubImage.h"
#include "payload/TGFileInfo.h"
#include "payload/Token.h"
#include "payload/TokenScramble.h"
#include "payload/TrailerReader.h"
#include "PayloadTestImage.h"
#include "TempDir.h"
#include "util/Scramble.h"

namespace {

using namespace payload;
using payload_test::TempDir;

// Takes the size from FileSource and reads the whole file with one ReadAt from offset 0.
std::string ReadAll(const std::string& path) {
  const FileSource file(path);
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  file.ReadAt(0, bytes.data(), bytes.size());
  return bytes;
}

// Packed trailer fields are copied before gtest binds references to them.
template <typename T>
T Copy(T value) {
  return value;
}

// Bytes from a BuildRandom with the given seed, used as data that deflate cannot shrink.
std::string NoisyBytes(size_t size, uint64_t seed) {
  BuildRandom random(seed);
  return random.Bytes(size);
}

// Gives the whole stream to the reader's Inflater in one Feed. Output comes back only if the
// stream really ended; otherwise a marked error text comes back, so a failing EXPECT_EQ shows why.
std::string Inflate(const std::string& stream) {
  Inflater inflater;
  std::string out;
  const auto status = inflater.Feed(stream.data(), stream.size(), [&](const char* b, size_t n) {
    out.append(b, n);
    return true;
  });
  return status == Inflater::Status::kStreamEnd ? out
                                                : "<inflate failed: " + inflater.Error() + ">";
}

// Collects what the reader's entry walk delivers.
struct CollectSink : EntrySink {
  // One pair per begun entry: its info and the bytes delivered for it. A failed End appends the
  // error in angle brackets, so a broken entry cannot compare equal to good content.
  std::vector<std::pair<EntryInfo, std::string>> entries;
  void Begin(const EntryInfo& entry) override { entries.push_back({entry, ""}); }
  void Data(const char* bytes, size_t size) override { entries.back().second.append(bytes, size); }
  void End(bool ok, const std::string& error) override {
    if (!ok) entries.back().second += "<" + error + ">";
  }
};

// Forty seeds per token vary the random parts of the scrambled form. Each result must descramble
// back, hold two lowercase letters per byte (hence the even length) and, for a ten-character
// token, stay within 32 to 46 characters.
TEST(TokenScramble, DescramblesToTheTokenForEverySeed) {
  const std::string tokens[] = {"A", "ACME-WIDGET-1", "0123456789",
                                std::string(kMaxTokenLength, 'z'), "~!@#$%^&*()"};
  for (const std::string& token : tokens) {
    for (uint64_t seed = 0; seed < 40; ++seed) {
      BuildRandom random(seed);
      const std::string stored = ScrambleToken(token, random);
      SCOPED_TRACE("token " + token + ", seed " + std::to_string(seed) + ", stored " + stored);
      EXPECT_EQ(DescrambleToken(stored), token);
      EXPECT_EQ(stored.size() % 2, 0u);
      for (char c : stored) EXPECT_TRUE(c >= 'a' && c <= 'z');
      if (token.size() == 10) {
        EXPECT_GE(stored.size(), 32u);
        EXPECT_LE(stored.size(), 46u);
      }
    }
  }
}

// TokenScrambleParts fixes the two key bytes and both fillers, so every layout is tested,
// including edge cases the random seeds may never produce.
TEST(TokenScramble, ExplicitLayouts) {
  struct Case {
    const char* name;
    TokenScrambleParts parts;
  };
  const Case cases[] = {
      {"no fillers, equal keys (no mask)", {0x41, 0x41, "", ""}},
      {"no prefix, long suffix", {0x00, 0xFF, "", std::string(254, '\x7F')}},
      {"long prefix", {0x12, 0x34, std::string(255, '\0'), "x"}},
      {"fillers holding the separator bytes", {0x80, 0x01, "|\x01\x02", "|"}},
  };
  for (const Case& c : cases) {
    const std::string stored = ScrambleTokenWith("TOKEN", c.parts);
    EXPECT_EQ(DescrambleToken(stored), "TOKEN") << c.name;
    // Besides the fillers and the five-letter token there are five more bytes, each written as two
    // letters: the first case gives 2 * (5 + 0 + 5 + 0) = 20 characters.
    EXPECT_EQ(stored.size(),
              2 * (5 + c.parts.prefixFiller.size() + 5 + c.parts.suffixFiller.size()))
        << c.name;
  }
  // The prefix length has to fit in one byte, so 256 filler bytes are refused and the result is
  // empty.
  EXPECT_EQ(ScrambleTokenWith("T", {1, 2, std::string(256, 'p'), ""}), "")
      << "prefix too long for its byte";
}

// Two damages: one changed hex letter, and the final two letters (one byte) removed. Neither may
// give back the token.
TEST(TokenScramble, DamagedTokensDoNotDescramble) {
  BuildRandom random(7);
  const std::string stored = ScrambleToken("ACME-WIDGET-1", random);
  std::string tampered = stored;
  tampered[7] = tampered[7] == 'b' ? 'c' : 'b';  // one hex digit of a masked byte
  EXPECT_NE(DescrambleToken(tampered), "ACME-WIDGET-1");
  EXPECT_NE(DescrambleToken(stored.substr(0, stored.size() - 2)), "ACME-WIDGET-1")
      << "key byte cut off";
}

// An empty result means the token is accepted. A non-empty result is a message: tokens that are
// empty, contain space or tab, or exceed kMaxTokenLength are refused.
TEST(TokenScramble, CheckPlainToken) {
  EXPECT_EQ(CheckPlainToken("ACME-1"), "");
  EXPECT_NE(CheckPlainToken(""), "");
  EXPECT_NE(CheckPlainToken("two words"), "");
  EXPECT_NE(CheckPlainToken("tab\there"), "");
  EXPECT_NE(CheckPlainToken(std::string(kMaxTokenLength + 1, 'x')), "");
}

// The output starts with "Scrambled=01" followed by the key byte at index 12. Scramble must then
// restore the text, whether it is plain or in hex (the last flag). The texts include a NUL and a
// 0xFF byte.
TEST(TokenScramble, ScrambledTextDecodesWithTheAgentsDecoder) {
  const std::string texts[] = {"|token|a|b|Line one|Line two", std::string("bin\0ary\xff", 8), "x"};
  for (const std::string& text : texts) {
    for (uint8_t key : {uint8_t{33}, uint8_t{77}, uint8_t{122}}) {
      const std::string plain = ScrambleTextWithKey(text, key, false);
      EXPECT_EQ(plain.substr(0, 12), "Scrambled=01");
      EXPECT_EQ(plain[12], static_cast<char>(key));
      EXPECT_EQ(Scramble(plain, false, false), text) << "key " << int{key};
      EXPECT_EQ(Scramble(ScrambleTextWithKey(text, key, true), false, true), text)
          << "hex, key " << int{key};
    }
  }
}

// DOS times keep seconds in two-second steps, so 59 is stored as 29 and shown as 58. Years below
// 1980 are clamped to the first moment and years past 2107 to the last.
TEST(PayloadWriter, DosDateTimes) {
  struct Case {
    const char* name;
    CalendarTime in;
    const char* shown;
  };
  const Case cases[] = {
      {"ordinary", {2005, 4, 6, 18, 8, 0}, "2005-04-06 18:08:00"},
      {"odd seconds are halved down", {2024, 2, 29, 23, 59, 59}, "2024-02-29 23:59:58"},
      {"before 1980 becomes its first moment", {1970, 1, 1, 0, 0, 0}, "1980-01-01 00:00:00"},
      {"after 2107 becomes its last moment", {2200, 6, 1, 12, 0, 0}, "2107-12-31 23:59:58"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDosDateTime(PackDosDateTime(c.in)), c.shown) << c.name;
  // The engine example of the format: |Engine.exe*|1113170880|.
  EXPECT_EQ(FormatDosDateTime(1113170880u), "2013-02-25 20:30:00");
  // Packing must be the exact inverse of the formatted sample value.
  EXPECT_EQ(PackDosDateTime({2013, 2, 25, 20, 30, 0}), 1113170880u);
  CalendarTime t;
  // A value of zero has month 0, so unpacking fails and formatting shows "-".
  EXPECT_FALSE(UnpackDosDateTime(0, t)) << "month 0";
  EXPECT_EQ(FormatDosDateTime(0), "-");
}

// The language block opens with byte 2. Each section is byte 1, its name, byte 1, then each
// key=value followed by byte 1, then byte 2. So an empty list is just "\x02".
TEST(PayloadWriter, HeaderBlocks) {
  std::string error;
  const std::string lang = BuildLanguageBlock(
      {{"English", {{"s1", "Extracting Files..."}, {"BtnText", "|&OK|&Cancel|"}}}, {"Spanish", {}}},
      error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(lang,
            "\x02\x01"
            "English\x01s1=Extracting Files...\x01"
            "BtnText=|&OK|&Cancel|\x01\x02\x01"
            "Spanish\x01\x02");
  EXPECT_EQ(BuildLanguageBlock({}, error), "\x02");

  struct Refused {
    const char* name;
    LanguageSection section;
  };
  // Bytes 1 and 2 are the block's separators, and '=' splits key from value, so they are refused
  // wherever they would break that split, as are empty keys and names.
  const Refused refused[] = {
      {"value with byte 1", {"English", {{"s1", "a\x01z"}}}},
      {"value with byte 2", {"English", {{"s1", "a\x02z"}}}},
      {"key with =", {"English", {{"s=1", "x"}}}},
      {"empty key", {"English", {{"", "x"}}}},
      {"empty language name", {"", {}}},
      {"language name with byte 2", {"Eng\x02", {}}},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(BuildLanguageBlock({r.section}, error), "") << r.name;
    EXPECT_NE(error, "") << r.name;
  }

  // With only the token set, the block holds just the fixed fragments. A '|' in the update server
  // would add a field, so the build fails, names the field and returns empty.
  ParameterFields fields;
  fields.scrambledToken = "bbcc";
  EXPECT_EQ(BuildParameterBlock(fields, error), "|http:|.info|.exe|bbcc|0|") << "fixed fragments";
  fields.updateServer = "http://u|pdates";
  EXPECT_EQ(BuildParameterBlock(fields, error), "");
  EXPECT_NE(error.find("update server"), std::string::npos) << error;

  // The boolean field is written as "1".
  WebFields web{"http://host/dl", "Setup.exe", true, "bbcc", "1234"};
  EXPECT_EQ(BuildWebBlock(web, error), "|http://host/dl|Setup.exe|1|bbcc|1234|");
}

// Refused names are empty or dot-only, hold a path separator, a colon, wildcard or pipe characters
// or a tab, end in a dot, or begin or end with a space.
TEST(PayloadWriter, EntryNames) {
  const char* good[] = {"Engine.exe", "00001#read me.txt", "a.b.c", "x"};
  for (const char* name : good) EXPECT_EQ(CheckEntryName(name), "") << name;
  const char* bad[] = {"",      ".",  "..",  "dir\\file", "dir/file",  "c:file", "star*",
                       "pi|pe", "q?", "lt<", "tab\t",     "trailing.", " lead",  "trail "};
  for (const char* name : bad) EXPECT_NE(CheckEntryName(name), "") << name;
  // The header wraps the name (with its flags and arguments) and the packed time in pipes.
  EXPECT_EQ(EntryHeader("Engine.exe* /Q", 1113170880u), "|Engine.exe* /Q|1113170880|");
}

// Every record is a zlib stream with the format's header, whatever the level and the data: the
// writer never stores an entry raw, so every entry carries its Adler-32.
TEST(PayloadWriter, EntryRecords) {
  const std::string text = "|readme.txt|0|" + std::string(1, '\0') + std::string(5000, 'a');
  const std::string noise = "|noise.bin|0|" + std::string(1, '\0') + NoisyBytes(5000, 3);
  struct Case {
    const char* name;
    std::string decoded;
    int level;
    bool deflated;  // smaller than the decoded data, else in stored blocks
  };
  const Case cases[] = {
      {"compressible, level 9", text, 9, true},
      {"compressible, level 1", text, 1, true},
      {"compressible, level 6", text, 6, true},
      {"level 0 stores in blocks", text, 0, false},
      {"noise goes into stored blocks, not enlarged beyond them", noise, 9, false},
  };
  for (const Case& c : cases) {
    std::string record;
    // The level runs from 0 to 9; the data here must not make encoding fail.
    ASSERT_TRUE(EncodeEntryRecord(c.decoded, c.level, record)) << c.name;
    int32_t length = 0;
    // memcpy reads the length without assuming the buffer is aligned for int32_t.
    std::memcpy(&length, record.data(), 4);
    const std::string body = record.substr(4);
    // A positive length marks a compressed record (a stored one would carry minus its length), so
    // the writer must never choose the raw form.
    ASSERT_GT(length, 0) << c.name;
    EXPECT_EQ(static_cast<size_t>(length), body.size()) << c.name;
    EXPECT_EQ(body.substr(0, 2), "\x78\x01")
        << c.name << ": the format's zlib header at every level";
    EXPECT_EQ(Inflate(body), c.decoded) << c.name;
    if (c.deflated)
      EXPECT_LT(body.size(), c.decoded.size()) << c.name;
    else
      EXPECT_EQ(body.size(), StoredStreamSize(c.decoded.size())) << c.name;
  }
}

// Stored blocks written by hand: the same bytes whatever the zlib version, at level 0 and at any
// level where deflating does not help. Block boundaries at 65535 bytes.
TEST(PayloadWriter, StoredBlocks) {
  // 1000 fits in one block, 65535 fills one exactly, 65536 needs two and 140000 needs three.
  for (const size_t size : {size_t{1000}, size_t{65535}, size_t{65536}, size_t{140000}}) {
    SCOPED_TRACE("decoded size " + std::to_string(size));
    // The header "|n|0|" and its zero byte take 6 bytes, so the decoded data has exactly `size`
    // bytes.
    const std::string decoded = "|n|0|" + std::string(1, '\0') + NoisyBytes(size - 6, size);
    std::string record, deflated;
    ASSERT_TRUE(EncodeEntryRecord(decoded, 0, record));
    ASSERT_TRUE(EncodeEntryRecord(decoded, 9, deflated));
    // Noise cannot be deflated, so level 9 has to produce the same stored blocks byte for byte.
    EXPECT_EQ(deflated, record) << "noise at level 9 falls back to the same stored blocks";
    const std::string stream = record.substr(4);
    ASSERT_EQ(stream.size(), StoredStreamSize(size));
    ASSERT_EQ(stream.substr(0, 2), "\x78\x01");
    size_t at = 2, done = 0, blocks = 0;
    bool last = false;
    // The zlib header is two bytes, so blocks begin byte-aligned at offset 2. Each block has a
    // type byte (0 for a stored block, 1 for the final one), then LEN and NLEN as little-endian
    // 16-bit values, then LEN data bytes.
    while (!last) {
      ASSERT_LE(at + 5, stream.size());
      const auto byte = [&](size_t i) { return static_cast<uint8_t>(stream[at + i]); };
      last = byte(0) == 1;
      EXPECT_TRUE(byte(0) == 0 || byte(0) == 1) << "stored block, final only at the end";
      const size_t len = byte(1) | byte(2) << 8;
      EXPECT_EQ(len ^ (byte(3) | byte(4) << 8), 0xFFFFu) << "NLEN is the complement of LEN";
      // Every block except the last is full: for 140000, 65535, 65535 and then 8930.
      EXPECT_EQ(len, std::min<size_t>(65535, size - done));
      EXPECT_EQ(stream.compare(at + 5, len, decoded, done, len), 0);
      at += 5 + len;
      done += len;
      ++blocks;
    }
    EXPECT_EQ(done, size);
    // Rounds up: (140000 + 65534) / 65535 = 3.
    EXPECT_EQ(blocks, (size + 65534) / 65535);
    const uint32_t adler = static_cast<uint32_t>(
        adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(decoded.data()),
                static_cast<uInt>(decoded.size())));
    std::string tail;
    // The zlib trailer holds the Adler-32 of the decoded data with the most significant byte
    // first.
    for (int shift = 24; shift >= 0; shift -= 8) tail.push_back(static_cast<char>(adler >> shift));
    EXPECT_EQ(stream.substr(at), tail) << "Adler-32, big-endian, and nothing after it";
  }
}

// The first element is the exact byte total. The other eight round each file up to a cluster of
// 512, 1024, ... 65536 bytes. For {513, 1} at 512: 1024 + 512 = 1536. Extra bytes are rounded like
// one more file.
TEST(PayloadWriter, RequiredSpace) {
  struct Case {
    const char* name;
    std::vector<uint64_t> sizes;
    uint64_t extra;
    RequiredSpace expected;
  };
  const uint32_t kMax = 0xFFFFFFFF;
  const Case cases[] = {
      {"nothing", {}, 0, {}},
      {"one empty file takes no cluster", {0}, 0, {}},
      {"one byte takes one cluster of each size",
       {1},
       0,
       {1, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536}},
      {"files are rounded one by one",
       {513, 1},
       0,
       {514, 1536, 2048, 4096, 8192, 16384, 32768, 65536, 131072}},
      {"extra bytes count like a file",
       {4096},
       100,
       {4196, 4608, 5120, 6144, 8192, 16384, 32768, 65536, 131072}},
      {"sums beyond 32 bits stay at the maximum",
       {3000000000ull, 3000000000ull},
       0,
       {kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax}},
  };
  for (const Case& c : cases) {
    const RequiredSpace space = ComputeRequiredSpace(c.sizes, c.extra);
    EXPECT_EQ(space, c.expected) << c.name;
    // A bigger cluster can never need less space, so the elements must not decrease.
    for (size_t i = 1; i < space.size(); ++i)
      EXPECT_GE(space[i], space[i - 1]) << c.name << ", element " << i;
  }
}

// An empty result from CheckStubImage means the stub is accepted. The bytes at 0x90 and 0xFC fall
// in BuilderStub's zero range 0x40..0xFF and must still be zero. A non-zero byte at 0xFC marks an
// image that is already an installer.
TEST(PayloadWriter, StubChecks) {
  struct Case {
    const char* name;
    std::string stub;
    bool accepted;
  };
  std::string noMz = payload_test::BuilderStub();
  noMz[0] = 'X';
  std::string peElsewhere = payload_test::BuilderStub();
  peElsewhere.replace(0x100, 4, std::string(4, '\0'));
  peElsewhere.replace(0x80, 4, std::string("PE\0\0", 4));
  std::string buildBytesSet = payload_test::BuilderStub();
  buildBytesSet[0x90] = 1;
  std::string realEndSet = payload_test::BuilderStub();
  realEndSet[0xFC] = 1;
  const Case cases[] = {
      {"the real stub's layout", payload_test::BuilderStub(), true},
      {"no MZ", noMz, false},
      {"PE signature not at 0x100", peElsewhere, false},
      {"per-build bytes not zero", buildBytesSet, false},
      {"real end already set (an installer)", realEndSet, false},
      {"too short", payload_test::BuilderStub().substr(0, 0x102), false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckStubImage(c.stub).empty(), c.accepted) << c.name;
}

// Each test gets its own TempDir. SamplePlan writes big.bin into it, so later cases can use that
// file by name.
class WrittenFile : public ::testing::Test {
 protected:
  ContainerPlan SamplePlan() {
    ContainerPlan plan;
    plan.stub = payload_test::BuilderStub();
    std::string error;
    plan.blocks = {
        BuildLanguageBlock({{"English", {{"s1", "Unpacking"}}}}, error),
        BuildParameterBlock({"http://u", "App.info", "AppAgent.exe", "bbcc", true}, error)};
    // 10000 noise bytes plus 20000 'q' make 30000 bytes. The two pieces, 0..12000 and
    // 12000..30000, cover it exactly under one header.
    const std::string piecePath =
        dir_.Write("big.bin", NoisyBytes(10000, 5) + std::string(20000, 'q'));
    plan.entries.push_back(MemoryJob("|Engine.exe* /Q|1113170880|", std::string(3000, 'e')));
    plan.entries.push_back(PieceJob("|00001#big.bin|1113170880|", piecePath, 0, 12000));
    plan.entries.push_back(PieceJob("|00001#big.bin|1113170880|", piecePath, 12000, 18000));
    plan.entries.push_back(MemoryJob("|00002#empty.dat|0|", ""));
    plan.trailer.flags = kFlagActivityBar | kFlagTempNotice;
    plan.trailer.requiredSpace[0] = 33000;
    // Bytes 1, 2, ... land from 0x90 onward, so the 64th byte (value 64) lands at 0xCF.
    for (size_t i = 0; i < plan.buildBytes.size(); ++i)
      plan.buildBytes[i] = static_cast<uint8_t>(i + 1);
    return plan;
  }

  // Leaves kind at its default and carries the content in bytes.
  static EntryJob MemoryJob(const std::string& header, const std::string& content) {
    EntryJob job;
    job.header = header;
    job.bytes = content;
    return job;
  }
  // The entry's content is `length` bytes read from the file at `offset`.
  static EntryJob PieceJob(const std::string& header, const std::string& path, uint64_t offset,
                           uint64_t length) {
    EntryJob job;
    job.kind = EntryJob::Kind::FilePiece;
    job.header = header;
    job.sourcePath = path;
    job.offset = offset;
    job.length = length;
    return job;
  }

  TempDir dir_;
};

TEST_F(WrittenFile, ReadsBackThroughTheReader) {
  const ContainerPlan plan = SamplePlan();
  const std::string path = dir_.File("Setup.exe");
  ContainerStats stats;
  std::string error;
  // Empty progress callback.
  ASSERT_TRUE(WriteContainer(path, plan, {}, stats, error)) << error;
  const std::string image = ReadAll(path);
  EXPECT_EQ(stats.fileSize, image.size());
  EXPECT_EQ(stats.entries, 4u);
  // No file with the ".part" suffix may remain beside the written one.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));

  // Stub header: the length at 0xFC, 0 at 0xF8, the per-build bytes at 0x90.
  EXPECT_EQ(RealEndOfImage(image), static_cast<int64_t>(image.size()));
  EXPECT_EQ(image.substr(0xF8, 4), std::string(4, '\0'));
  EXPECT_EQ(static_cast<uint8_t>(image[0x90]), 1);
  EXPECT_EQ(static_cast<uint8_t>(image[0xCF]), 64);
  // Bytes before the per-build area are copied unchanged from the stub.
  EXPECT_EQ(image.substr(0, 0x90), plan.stub.substr(0, 0x90));

  Trailer trailer{};
  ReadTrailer(path, trailer);
  EXPECT_EQ(Copy(trailer.magic), kMagic);
  EXPECT_EQ(trailer.format, 1);
  EXPECT_EQ(trailer.headerBlocks, 2);
  // The blocks start right after the stub, so the start offset equals the stub's length.
  EXPECT_EQ(Copy(trailer.startOffset), static_cast<int32_t>(plan.stub.size()));
  EXPECT_EQ(Copy(trailer.filesCount), 4u);
  EXPECT_EQ(Copy(trailer.trailerSize), kTrailerSize);
  EXPECT_EQ(trailer.flags, kFlagActivityBar | kFlagTempNotice);
  EXPECT_EQ(Copy(trailer.requiredSpace[0]), 33000u);
  EXPECT_EQ(Copy(trailer.checksum), stats.checksum);
  // The stored checksum must match one computed again from the file, and must not be the disabled
  // marker.
  EXPECT_EQ(FileChecksum(path, kTrailerSize), Copy(trailer.checksum));
  EXPECT_NE(Copy(trailer.checksum), kChecksumDisabled);

  const TGFileInfo info(path);
  EXPECT_EQ(info.GetUpdateServer(), "http://u");
  EXPECT_EQ(info.GetAgentFileName(), "AppAgent.exe");
  // Set by the true in the parameter fields of SamplePlan.
  EXPECT_TRUE(info.IsHidden());
  EXPECT_TRUE(info.ShowActivityBar());
  EXPECT_EQ(info.LanguageBlock(), plan.blocks[0]);

  CollectSink sink;
  EntryWalker walker;
  ASSERT_TRUE(walker.Walk(FileSource(path), trailer, sink)) << walker.Error();
  ASSERT_EQ(sink.entries.size(), 4u);
  EXPECT_TRUE(sink.entries[0].first.isEngine);
  EXPECT_EQ(sink.entries[0].first.extraArgs, "/Q");
  EXPECT_EQ(sink.entries[0].second, std::string(3000, 'e'));
  // Joined together, the two piece entries must give back big.bin.
  EXPECT_EQ(sink.entries[1].second + sink.entries[2].second, ReadAll(dir_.File("big.bin")));
  EXPECT_EQ(sink.entries[2].first.dosTime, 1113170880u);
  EXPECT_EQ(sink.entries[3].first.name, "00002#empty.dat");
  EXPECT_EQ(sink.entries[3].second, "");

  // Bytes appended after the recorded end change nothing the stub reads.
  dir_.Write("Longer.exe", image + std::string(5000, 'x'));
  // The trailer and the checksum both follow the length recorded at 0xFC rather than the file
  // size, so the lengthened copy reads the same.
  Trailer again{};
  ReadTrailer(dir_.File("Longer.exe"), again);
  EXPECT_EQ(std::memcmp(&again, &trailer, sizeof trailer), 0);
  EXPECT_EQ(FileChecksum(dir_.File("Longer.exe"), kTrailerSize), Copy(trailer.checksum));
}

TEST_F(WrittenFile, SameBytesWhateverTheThreadCount) {
  ContainerPlan plan = SamplePlan();
  // Forty more entries of various sizes give the workers uneven loads, so ordering bugs would
  // show.
  for (int i = 0; i < 40; ++i)
    plan.entries.push_back(MemoryJob("|00003#f" + std::to_string(i) + "|0|",
                                     NoisyBytes(100 + i * 97, i) + std::string(i * 300, 'z')));
  std::string first;
  for (unsigned threads : {1u, 2u, 4u, 7u}) {
    plan.threads = threads;
    const std::string path = dir_.File("t" + std::to_string(threads) + ".exe");
    ContainerStats stats;
    std::string error;
    std::vector<uint32_t> progress;
    ASSERT_TRUE(WriteContainer(
        path, plan, [&](uint32_t done, uint32_t, uint64_t) { progress.push_back(done); }, stats,
        error))
        << error;
    const std::string image = ReadAll(path);
    // The first thread count sets the reference image; every other count must match it byte for
    // byte.
    if (first.empty()) first = image;
    EXPECT_EQ(image, first) << threads << " threads";
    // Progress arrives once per entry with done counting 1, 2, ... in entry order, however many
    // threads compress.
    ASSERT_EQ(progress.size(), plan.entries.size()) << threads << " threads";
    for (size_t i = 0; i < progress.size(); ++i)
      EXPECT_EQ(progress[i], i + 1) << "progress in entry order";
  }
}

TEST_F(WrittenFile, ChecksumSwitchedOffAndHeadlessFiles) {
  ContainerPlan plan = SamplePlan();
  // With the checksum off, the trailer keeps kChecksumDisabled.
  plan.checksum = false;
  ContainerStats stats;
  std::string error;
  ASSERT_TRUE(WriteContainer(dir_.File("a.exe"), plan, {}, stats, error)) << error;
  Trailer trailer{};
  ReadTrailer(dir_.File("a.exe"), trailer);
  EXPECT_EQ(Copy(trailer.checksum), kChecksumDisabled);

  // A further disk of a spanned set: no stub, no blocks; found from the physical end.
  plan.stub.clear();
  plan.blocks.clear();
  plan.checksum = true;
  // headerBlocks comes from the plan's trailer, not from the blocks, so a stubless disk can still
  // claim 3.
  plan.trailer.headerBlocks = 3;
  ASSERT_TRUE(WriteContainer(dir_.File("a.exe.002"), plan, {}, stats, error)) << error;
  ReadTrailer(dir_.File("a.exe.002"), trailer);
  // With no stub the data starts at offset 0.
  EXPECT_EQ(Copy(trailer.startOffset), 0);
  EXPECT_EQ(trailer.headerBlocks, 3);
  EXPECT_EQ(FileChecksum(dir_.File("a.exe.002"), kTrailerSize), Copy(trailer.checksum));
}

TEST_F(WrittenFile, FailuresLeaveNoFileBehind) {
  struct Case {
    const char* name;
    std::function<void(ContainerPlan&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"missing source file",
       [&](ContainerPlan& p) {
         p.entries.push_back(PieceJob("|x|0|", dir_.File("gone.bin"), 0, 10));
       },
       "gone.bin"},
      {"source shorter than its piece",
       [&](ContainerPlan& p) {
         // big.bin has 30000 bytes, so a 2000-byte piece at 29000 runs 1000 bytes past its end.
         p.entries.push_back(PieceJob("|x|0|", dir_.File("big.bin"), 29000, 2000));
       },
       "shorter"},
      {"stub without the PE signature at 0x100", [](ContainerPlan& p) { p.stub[0x100] = 'X'; },
       "0x100"},
  };
  for (const Case& c : cases) {
    ContainerPlan plan = SamplePlan();
    // Several threads, so failure is also checked while workers are running.
    plan.threads = 3;
    c.spoil(plan);
    const std::string path = dir_.File("bad.exe");
    ContainerStats stats;
    std::string error;
    EXPECT_FALSE(WriteContainer(path, plan, {}, stats, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path + ".part")) << c.name;
  }
}

}  // namespace
