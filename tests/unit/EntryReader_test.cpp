// Tests of the entry walker: record counting, header splitting, streaming inflate and damaged
// input.
#include "payload/EntryReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "payload/Inflater.h"
#include "payload/TrailerReader.h"
#include "PayloadTestImage.h"
#include "TempDir.h"

namespace {

using payload::EntryInfo;
using payload::EntryWalker;
using payload::kTrailerSize;
using payload::MemorySource;
using payload::Trailer;
using namespace payload_test;

// What the sink saw of one entry: the parsed header from Begin, the bytes from Data and the
// outcome from End.
struct SeenEntry {
  EntryInfo info;
  std::string content;
  bool ended = false;
  bool ok = false;
  std::string error;
};

// Keeps every entry the walker delivers, and can refuse Pump after a set number of calls to act as
// a cancel.
class RecordingSink : public payload::EntrySink {
 public:
  std::vector<SeenEntry> entries;
  size_t largestChunk = 0;
  int pumps = 0;
  int cancelAfterPumps = -1;  // -1: never

  // With a limit of N the first N pumps return true and every later one false; with 0 the very
  // first pump refuses, and with -1 the short-circuit returns true without counting.
  bool Pump() override { return cancelAfterPumps < 0 || ++pumps <= cancelAfterPumps; }
  void Begin(const EntryInfo& entry) override { entries.push_back({entry, "", false, false, ""}); }
  // Data may only follow Begin and never carries an empty chunk; the largest chunk is kept to
  // check the inflate bound.
  void Data(const char* bytes, size_t size) override {
    EXPECT_FALSE(entries.empty());
    EXPECT_GT(size, 0u);
    largestChunk = std::max(largestChunk, size);
    entries.back().content.append(bytes, size);
  }
  // Closes the most recent entry; the damage and cancel tests expect this call even when an entry
  // fails.
  void End(bool ok, const std::string& error) override {
    entries.back().ended = true;
    entries.back().ok = ok;
    entries.back().error = error;
  }
};

// Zero-initialised so that a failed ReadTrailer leaves zero fields, the magic included, which the
// damage test compares with kMagic.
Trailer TrailerOf(const std::string& image) {
  Trailer record{};
  payload::ReadTrailer(MemorySource(image), record);
  return record;
}

// Holds the walker too, so that Error(), Blocks() and the counts can still be read after the walk.
struct WalkOutcome {
  bool ok;
  RecordingSink sink;
  EntryWalker walker;
};

WalkOutcome WalkImage(const std::string& image, int cancelAfterPumps = -1) {
  WalkOutcome out{false, {}, {}};
  out.sink.cancelAfterPumps = cancelAfterPumps;
  // The MemorySource is a temporary that lives only until Walk returns, so whatever the walk needs
  // from it must be read during this call.
  out.ok = out.walker.Walk(MemorySource(image), TrailerOf(image), out.sink);
  return out;
}

// Bytes that compress well but are not all alike.
std::string Pattern(size_t size) {
  std::string out(size, '\0');
  // The low byte of 7i plus i/1000: it repeats every 256 bytes within each thousand and shifts by
  // one from one thousand to the next.
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + i / 1000) & 0xff);
  return out;
}

// Ten records after the two default header blocks: an engine marked with '*' and trailing
// arguments, stored and compressed data, entries larger than one inflate chunk, a time that is no
// number, empty content and four records without a usable header.
ImageRecipe RichRecipe() {
  ImageRecipe recipe;
  recipe.records = {
      CompressedRecord(Decoded("|Engine.exe* /S  |1113170880|", "MZengine")),
      StoredRecord(Decoded("|00001#readme.txt|0|", "stored bytes")),
      CompressedRecord(Decoded("|big.bin|42|", Pattern(300000))),
      StoredRecord(Decoded("|big.stored|x|", Pattern(140000))),
      CompressedRecord(Decoded("|empty.txt||", "")),
      U32(0),                                                   // L = 0: no data, no header
      CompressedRecord(Decoded("", "content without header")),  // empty header
      CompressedRecord("no byte zero at all"),
      StoredRecord(std::string(70000, 'h') + '\0' + "over-long header"),
      CompressedRecord(Decoded("|00001#readme.txt|7|", " second piece")),
  };
  recipe.filesCount = static_cast<uint32_t>(recipe.records.size());
  return recipe;
}

void ExpectRichWalk(const WalkOutcome& out, const std::string& name) {
  ASSERT_TRUE(out.ok) << name << ": " << out.walker.Error();
  const auto& e = out.sink.entries;
  // Of the ten records, the four without a usable header are passed over, which leaves six
  // entries.
  ASSERT_EQ(e.size(), 6u) << name;
  EXPECT_EQ(e[0].info.name, "Engine.exe") << name;
  EXPECT_TRUE(e[0].info.isEngine) << name;
  EXPECT_EQ(e[0].info.extraArgs, "/S") << name;
  // engineEntry keeps the raw field with its '*' and trailing spaces, while name and extraArgs
  // come out trimmed.
  EXPECT_EQ(e[0].info.engineEntry, "Engine.exe* /S  ") << name;
  EXPECT_EQ(e[0].info.dosTime, 1113170880u) << name;
  EXPECT_EQ(e[0].content, "MZengine") << name;
  EXPECT_EQ(e[1].info.name, "00001#readme.txt") << name;
  EXPECT_EQ(e[1].content, "stored bytes") << name;
  EXPECT_EQ(e[2].content, Pattern(300000)) << name;
  EXPECT_EQ(e[2].info.dosTime, 42u) << name;
  EXPECT_EQ(e[3].content, Pattern(140000)) << name;
  // The time field "x" is not a number, so it reads as 0.
  EXPECT_EQ(e[3].info.dosTime, 0u) << name;
  EXPECT_EQ(e[4].info.name, "empty.txt") << name;
  EXPECT_EQ(e[4].content, "") << name;
  EXPECT_EQ(e[5].info.name, "00001#readme.txt") << name;  // a second piece of the same file
  EXPECT_EQ(e[5].content, " second piece") << name;
  for (const auto& entry : e)
    EXPECT_TRUE(entry.ended && entry.ok) << name << ": " << entry.info.name;
  // Even the 300000-byte entries arrive in pieces no larger than one inflate chunk.
  EXPECT_LE(out.sink.largestChunk, payload::Inflater::kChunkSize) << name;
  // Blocks counts every record, the two header blocks plus the ten entry records, while Entries
  // counts only the ten after the blocks.
  EXPECT_EQ(out.walker.Blocks(), 12u) << name;
  EXPECT_EQ(out.walker.Entries(), 10u) << name;
  EXPECT_EQ(out.walker.EngineEntry(), "Engine.exe* /S  ") << name;
}

TEST(EntryWalker, RoundTripOfEveryKindOfEntry) {
  const ImageRecipe recipe = RichRecipe();
  const std::string image = BuildImage(recipe);
  ImageRecipe plainRecipe = recipe;
  plainRecipe.recordRealEnd = false;
  std::string otherSize = image;
  PutU32(otherSize, otherSize.size() - 4, 10);  // the walk ends 74 bytes before the end regardless
  struct Case {
    const char* name;
    std::string image;
  };
  // Bytes after the recorded real end are never read, and a real end of 0 makes the walk run to
  // the physical end instead.
  const Case cases[] = {
      {"as built", image},
      {"bytes appended after the real end", image + std::string(1000, '\x03')},
      {"real end 0: read to the physical end", BuildImage(plainRecipe)},
  };
  for (const auto& c : cases) ExpectRichWalk(WalkImage(c.image), c.name);
  // The trailer size field is not consulted for where the entries stop.
  EntryWalker walker;
  RecordingSink sink;
  EXPECT_TRUE(walker.Walk(MemorySource(otherSize), TrailerOf(image), sink)) << walker.Error();
  EXPECT_EQ(sink.entries.size(), 6u);
  // The entries start right after the header blocks.
  const auto out = WalkImage(image);
  // The stub, then each of the two header blocks behind its own four-byte length, which is where
  // the 8 comes from.
  const size_t entriesStart =
      recipe.stub.size() + 8 + recipe.blocks[0].size() + recipe.blocks[1].size();
  EXPECT_EQ(out.walker.EntriesStart(), static_cast<int64_t>(entriesStart));
}

TEST(EntryWalker, FromAFileOnDisk) {
  TempDir dir;
  const std::string image = BuildImage(RichRecipe());
  const std::string path = dir.Write("setup.exe", image);
  EntryWalker walker;
  RecordingSink sink;
  Trailer record{};
  payload::ReadTrailer(path, record);
  // Braced initialisers run in order, so Walk fills sink before sink and walker are copied into
  // the outcome.
  ExpectRichWalk(WalkOutcome{walker.Walk(payload::FileSource(path), record, sink), sink, walker},
                 "file");
}

// Remembers the facts of every record and the headers of the entries passed over.
class FactsSink : public RecordingSink {
 public:
  std::vector<payload::RecordFacts> records;
  std::vector<std::string> headless;

  // Called once for each record, header blocks included, with its offset, its length and its first
  // bytes.
  void Record(const payload::RecordFacts& facts) override { records.push_back(facts); }
  // Receives the header text of each record the walker passes over, cut to 65536 bytes.
  void Headless(const std::string& header) override { headless.push_back(header); }
};

TEST(EntryWalker, EveryRecordIsAnnouncedAndHeadlessEntriesAreNamed) {
  const ImageRecipe recipe = RichRecipe();
  const std::string image = BuildImage(recipe);
  EntryWalker walker;
  FactsSink sink;
  ASSERT_TRUE(walker.Walk(MemorySource(image), TrailerOf(image), sink)) << walker.Error();
  ASSERT_EQ(sink.records.size(), 12u);
  // Records lie end to end, and the first header block starts right after the stub.
  uint64_t offset = recipe.stub.size();
  for (size_t i = 0; i < sink.records.size(); ++i) {
    const payload::RecordFacts& r = sink.records[i];
    EXPECT_EQ(r.offset, offset) << i;
    EXPECT_EQ(r.isBlock, i < 2) << i;
    // A positive length marks compressed data; a stored record's length is the negative of its
    // size, and 0 means no data.
    const bool compressed = r.length > 0;
    if (!r.isBlock && compressed) {
      // A compressed entry opens with the zlib header bytes 0x78 0x01.
      EXPECT_EQ(r.head[0] << 8 | r.head[1], 0x7801) << i;
    }
    // Steps past the four-byte length and then the record's bytes, whatever the sign: a stored
    // record of 27 bytes has length -27 and moves the offset on by 31.
    offset += 4 + static_cast<uint64_t>(compressed ? r.length : -static_cast<int64_t>(r.length));
  }
  // Record 3 is the stored readme: the two blocks come first and the engine is record 2.
  EXPECT_EQ(sink.records[3].head[0], '|') << "a stored entry starts with its header";
  // In record order: the U32(0) record and the empty header each give an empty header, then the
  // record without a zero byte in full, then the over-long header cut to 65536 of its 70000 bytes.
  const std::vector<std::string> headless = {"", "", "no byte zero at all",
                                             std::string(65536, 'h')};
  EXPECT_EQ(sink.headless, headless);
  EXPECT_EQ(sink.entries.size(), 6u) << "headless entries never begin";
}

TEST(EntryWalker, OneEntryOrALaterDiskOnItsOwn) {
  const std::string image = BuildImage(RichRecipe());
  EntryWalker all;
  FactsSink facts;
  ASSERT_TRUE(all.Walk(MemorySource(image), TrailerOf(image), facts)) << all.Error();
  EntryWalker one;
  RecordingSink sink;
  // Record 4 is big.bin, after the two blocks, the engine and the readme.
  ASSERT_TRUE(one.WalkEntryAt(MemorySource(image), facts.records[4].offset, sink)) << one.Error();
  ASSERT_EQ(sink.entries.size(), 1u);
  EXPECT_EQ(sink.entries[0].info.name, "big.bin");
  EXPECT_EQ(sink.entries[0].content, Pattern(300000));
  // Two bytes before the end leave no room for the four-byte length.
  EXPECT_FALSE(one.WalkEntryAt(MemorySource(image), image.size() - 2, sink));
  EXPECT_NE(one.Error().find("ends inside the record's length"), std::string::npos) << one.Error();
  // An offset past the end fails too; sink still holds big.bin from the first call, so only the
  // return value is checked.
  EXPECT_FALSE(one.WalkEntryAt(MemorySource(image), image.size() + 10, sink));

  ImageRecipe later;
  later.blocks = {};  // a further disk holds only entries
  later.records = {CompressedRecord(Decoded("|data.bin|0|", "34")),
                   CompressedRecord(Decoded("|z|0|", "z"))};
  const std::string disk = BuildImage(later);
  // A plain Walk takes the first two records of this disk for header blocks and delivers nothing;
  // StartAfterHeaderBlocks makes both of them entries.
  for (const bool afterBlocks : {false, true}) {
    EntryWalker walker;
    RecordingSink seen;
    if (afterBlocks) walker.StartAfterHeaderBlocks();
    EXPECT_TRUE(walker.Walk(MemorySource(disk), TrailerOf(disk), seen)) << walker.Error();
    EXPECT_EQ(seen.entries.size(), afterBlocks ? 2u : 0u);
  }
}

TEST(EntryWalker, HeaderBlockCountDecidesWhichRecordsAreSkipped) {
  struct Case {
    uint8_t count;
    size_t blocksInFile;
    size_t entriesSeen;
  };
  // A count of 0 acts like the default of two blocks; with a count of 3 but only two blocks in the
  // file, the one entry record is taken as the third block, so nothing is delivered.
  for (const Case c : {Case{0, 2, 1}, Case{2, 2, 1}, Case{3, 3, 1}, Case{3, 2, 0}}) {
    ImageRecipe recipe;
    recipe.headerBlocks = c.count;
    // Adds the third block that a count of 3 expects.
    if (c.blocksInFile == 3) recipe.blocks.push_back("|http://x|Setup.exe|0|tok|1|");
    recipe.records = {CompressedRecord(Decoded("|a.txt|0|", "a"))};
    const auto out = WalkImage(BuildImage(recipe));
    EXPECT_TRUE(out.ok) << int(c.count) << ": " << out.walker.Error();
    EXPECT_EQ(out.sink.entries.size(), c.entriesSeen) << int(c.count);
    // Blocks counts the header blocks and the single entry record alike.
    EXPECT_EQ(out.walker.Blocks(), c.blocksInFile + 1) << int(c.count);
  }
}

TEST(EntryWalker, BlockCounterRunsOnAcrossTheFilesOfASpannedSet) {
  ImageRecipe first;
  first.records = {CompressedRecord(Decoded("|Engine.exe*|0|", "e")),
                   StoredRecord(Decoded("|data.bin|0|", "12"))};
  ImageRecipe second;
  second.blocks = {};  // further files hold only entries
  second.records = {CompressedRecord(Decoded("|data.bin|0|", "34")),
                    CompressedRecord(Decoded("|z|0|", "z"))};
  const std::string one = BuildImage(first);
  // One walker walks both files in turn; every record of the second file is an entry because the
  // block counter has already passed the header blocks of the first.
  const std::string two = BuildImage(second);
  EntryWalker walker;
  RecordingSink sink;
  ASSERT_TRUE(walker.Walk(MemorySource(one), TrailerOf(one), sink)) << walker.Error();
  const int64_t start = walker.EntriesStart();
  ASSERT_TRUE(walker.Walk(MemorySource(two), TrailerOf(two), sink)) << walker.Error();
  ASSERT_EQ(sink.entries.size(), 4u);
  EXPECT_EQ(sink.entries[2].info.name, "data.bin");
  EXPECT_EQ(sink.entries[2].content, "34");
  // Two blocks and two records from the first file plus two records from the second make 6, and 4
  // of them are entries.
  EXPECT_EQ(walker.Blocks(), 6u);
  EXPECT_EQ(walker.Entries(), 4u);
  EXPECT_EQ(walker.EntriesStart(), start);  // only the first file's header blocks count
}

// Damaged files: the walk reports an error and never reads outside the file.
TEST(EntryWalker, DamagedRecordsAreReportedNotIgnored) {
  const std::string engine = CompressedRecord(Decoded("|Engine.exe*|0|", Pattern(200000)));
  std::string flipped = engine;  // late in the deflate data, so the header has been delivered
  // Flips bits in the byte 20 from the end of the compressed record.
  flipped[flipped.size() - 20] = static_cast<char>(flipped[flipped.size() - 20] ^ 0x55);
  std::string badAdler = engine;
  // The last four bytes of a zlib stream are its Adler-32 check, so one flipped bit there leaves
  // the data whole and the check wrong.
  badAdler.back() = static_cast<char>(badAdler.back() ^ 1);
  std::string cutStream = engine.substr(0, engine.size() - 10);
  // Rewrites the length prefix to the shortened size, so the record matches its length and only
  // the stream inside ends early.
  PutU32(cutStream, 0, static_cast<uint32_t>(cutStream.size() - 4));
  struct Case {
    const char* name;
    std::vector<std::string> records;
    std::function<void(std::string&)> damage;
    size_t begun;          // entries that reached the sink
    const char* errorHas;  // part of the walker's error
  };
  // Entries begin only where the header came out before the damage: the three damaged engine
  // streams reach the sink, while records that fail at their length, header or name never do.
  const Case cases[] = {
      {"damaged deflate data", {flipped}, nullptr, 1, "damaged zlib stream"},
      {"wrong Adler-32", {badAdler}, nullptr, 1, "damaged zlib stream"},
      {"stream cut short inside its record", {cutStream}, nullptr, 1, "ends early"},
      {"not a zlib stream at all", {U32(5) + "hello"}, nullptr, 0, "damaged zlib stream"},
      {"entry length past the payload end", {U32(0x7FFFFFFF) + "xx"}, nullptr, 0, "runs past"},
      {"stored length of -2^31", {U32(0x80000000u) + "xx"}, nullptr, 0, "runs past"},
      // 9 bytes of its own, the 31 of the record after it, and 10 of the trailer.
      {"entry reaching into the trailer",
       {U32(static_cast<uint32_t>(-50)) + std::string("|a|0|\0abc", 9)},
       nullptr,
       0,
       "runs past"},
      {"header-block length past the end",
       {},
       [](std::string& img) { PutU32(img, 1024, 0xFFFFFF00u); },
       0,
       "runs past"},
      {"start offset negative",
       {},
       [](std::string& img) { PutU32(img, img.size() - kTrailerSize + 4, 0xFFFFFFF0u); },
       0,
       "start offset"},
      {"start offset inside the trailer",
       {},
       [](std::string& img) {
         // Ten bytes before the end lies inside the trailer, where no record can start.
         PutU32(img, img.size() - kTrailerSize + 4, static_cast<uint32_t>(img.size() - 10));
       },
       0,
       "start offset"},
      {"real end beyond the file: the last record is cut",
       {},
       [](std::string& img) { img.resize(img.size() - 80); },
       0,
       "runs past"},
      {"folder part in a name",
       {StoredRecord(Decoded("|..\\evil.exe|0|", "x"))},
       nullptr,
       0,
       "plain file name"},
      {"drive in a name",
       {StoredRecord(Decoded("|C:evil.exe|0|", "x"))},
       nullptr,
       0,
       "plain file name"},
  };
  for (const auto& c : cases) {
    ImageRecipe recipe;
    recipe.records = c.records;
    // A sound stored record follows each damaged one; the walk must stop before it.
    recipe.records.push_back(StoredRecord(Decoded("|after.txt|0|", "never reached")));
    const std::string good = BuildImage(recipe);
    // The 4-byte length plus the 27 bytes of "|after.txt|0|", the zero byte and "never reached"
    // make 31, the size the -50 case counts on.
    ASSERT_EQ(recipe.records.back().size(), 31u);
    std::string image = good;
    if (c.damage) c.damage(image);
    // Walk with the trailer as found, or as built when the damage took the trailer away.
    Trailer record = TrailerOf(image);
    // Cutting 80 bytes takes the magic away with the trailer, so that case walks with the trailer
    // of the undamaged image.
    if (record.magic != payload::kMagic) record = TrailerOf(good);
    WalkOutcome out{false, {}, {}};
    out.ok = out.walker.Walk(MemorySource(image), record, out.sink);
    EXPECT_FALSE(out.ok) << c.name;
    EXPECT_NE(out.walker.Error().find(c.errorHas), std::string::npos)
        << c.name << ": " << out.walker.Error();
    ASSERT_EQ(out.sink.entries.size(), c.begun) << c.name;
    for (const auto& e : out.sink.entries) {
      EXPECT_TRUE(e.ended) << c.name;
      EXPECT_FALSE(e.ok) << c.name;
      EXPECT_FALSE(e.error.empty()) << c.name;
      // No entry delivers more than the 200000 bytes the engine holds.
      EXPECT_LE(e.content.size(), 200000u) << c.name;
    }
  }
}

// The stub ends with its own exit code when the refused name was the engine's.
TEST(EntryWalker, AnEngineRefusedForItsNameIsToldApart) {
  struct Case {
    const char* header;
    bool walks;
    bool engineRefused;
  };
  // A name with a folder part or a drive is refused either way, but EngineNameRefused is set only
  // when the refused entry carries the engine's '*' mark.
  const Case cases[] = {
      {"|..\\Engine.exe*|0|", false, true},
      {"|C:Engine.exe* /Q|0|", false, true},
      {"|..\\data.bin|0|", false, false},
      {"|Engine.exe*|0|", true, false},
  };
  for (const Case& c : cases) {
    ImageRecipe recipe;
    recipe.records = {StoredRecord(Decoded(c.header, "x"))};
    const std::string image = BuildImage(recipe);
    EntryWalker walker;
    RecordingSink sink;
    EXPECT_EQ(walker.Walk(MemorySource(image), TrailerOf(image), sink), c.walks) << c.header;
    EXPECT_EQ(walker.EngineNameRefused(), c.engineRefused) << c.header;
  }
}

TEST(EntryWalker, CancelStopsTheWalkAndEndsTheOpenEntry) {
  ImageRecipe recipe;
  recipe.records = {CompressedRecord(Decoded("|big.bin|0|", Pattern(1000000))),
                    StoredRecord(Decoded("|after.txt|0|", "x"))};
  const std::string image = BuildImage(recipe);
  struct Case {
    int pumps;
    size_t begun;
  };
  // Pumps: one per header block, one per record, then one per chunk.
  for (const Case c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{6, 1}}) {
    // A limit of 0 stops at the first block and 2 at the record, before Begin; 3 lets the record
    // through so big.bin begins and is cut at its first chunk; 6 allows three chunks before the
    // cut.
    const auto out = WalkImage(image, c.pumps);
    EXPECT_FALSE(out.ok) << c.pumps;
    EXPECT_TRUE(out.walker.Cancelled()) << c.pumps;
    // A cancelled walk fails without an error text, which keeps it apart from damage.
    EXPECT_TRUE(out.walker.Error().empty()) << c.pumps;
    ASSERT_EQ(out.sink.entries.size(), c.begun) << c.pumps;
    if (c.begun) {
      EXPECT_FALSE(out.sink.entries[0].ok);
      // The open entry is still ended, with "cancelled" as its error.
      EXPECT_EQ(out.sink.entries[0].error, "cancelled");
      EXPECT_LT(out.sink.entries[0].content.size(), 1000000u);
    }
  }
}

TEST(EntryWalker, LargeEntryIsInflatedInBoundedChunks) {
  ImageRecipe recipe;
  const std::string content(20 * 1024 * 1024, 'z');  // compresses about a thousandfold
  recipe.records = {CompressedRecord(Decoded("|zeros.bin|0|", content))};
  const auto out = WalkImage(BuildImage(recipe));
  ASSERT_TRUE(out.ok) << out.walker.Error();
  ASSERT_EQ(out.sink.entries.size(), 1u);
  EXPECT_EQ(out.sink.entries[0].content.size(), content.size());
  // About 20 MiB come out of a tiny stream, still in pieces no larger than kChunkSize.
  EXPECT_LE(out.sink.largestChunk, payload::Inflater::kChunkSize);
}

TEST(EntryHeader, ParseEntryHeader) {
  struct Case {
    const char* header;
    bool names;
    const char* name;
    uint32_t time;
    bool engine;
    const char* extra;
  };
  // The return tells whether a name was found; spaces around name and arguments are trimmed, '*'
  // after the name marks the engine and starts its arguments, a time that is no number, negative
  // or above 4294967295 reads as 0, and no name or no closing bar gives false, though "|*only
  // args|1|" still yields its time, engine mark and arguments.
  const Case cases[] = {
      {"|Engine.exe*|1113170880|", true, "Engine.exe", 1113170880u, true, ""},
      {"| Engine.exe * /S  /v\"x\" |0|", true, "Engine.exe", 0, true, "/S  /v\"x\""},
      {"|a.txt|abc|", true, "a.txt", 0, false, ""},
      {"|a.txt|-5|", true, "a.txt", 0, false, ""},
      {"|a.txt|4294967295|", true, "a.txt", 4294967295u, false, ""},
      {"|a.txt|4294967296|", true, "a.txt", 0, false, ""},
      {"|a.txt|", true, "a.txt", 0, false, ""},
      {"|00001#Product.dll|5|", true, "00001#Product.dll", 5, false, ""},
      {"", false, "", 0, false, ""},
      {"|", false, "", 0, false, ""},
      {"|*only args|1|", false, "", 1, true, "only args"},
      {"|a.txt", false, "", 0, false, ""},
  };
  for (const auto& c : cases) {
    EntryInfo info;
    EXPECT_EQ(payload::ParseEntryHeader(c.header, info), c.names) << c.header;
    EXPECT_EQ(info.name, c.name) << c.header;
    EXPECT_EQ(info.dosTime, c.time) << c.header;
    EXPECT_EQ(info.isEngine, c.engine) << c.header;
    EXPECT_EQ(info.extraArgs, c.extra) << c.header;
  }
}

TEST(EntryHeader, IsPlainFileName) {
  struct Case {
    const char* name;
    bool plain;
  };
  // Names made only of dots, separators, a drive colon, '?' and control characters are refused, as
  // is a trailing dot or space, while a leading space and leading dots before other characters
  // pass.
  const Case cases[] = {
      {"setup.ini", true}, {"00001#a b.txt", true}, {"..", false},  {".", false},   {"", false},
      {"a\\b", false},     {"a/b", false},          {"C:x", false}, {"a?b", false}, {"a\tb", false},
      {"...hidden", true}, {"...", false},          {".. ", false}, {"a.", false},  {" a", true}};
  for (const auto& c : cases) EXPECT_EQ(payload::IsPlainFileName(c.name), c.plain) << c.name;
}

}  // namespace
