// Installer images of every kind the stub's reader refuses, and a few it merely passes over, each
// named, so that any reader (tarvo-pack natively, the stub under Wine) can be held to one verdict.
// Bytes only: portable, built on PayloadTestImage.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "payload/Checksum.h"
#include "payload/PayloadFormat.h"
#include "PayloadTestImage.h"
#include "tarvo-pack/Cli.h"

namespace payload_test {

struct DamagedInstaller {
  std::string name;
  std::string bytes;
  bool refused;          // false: sound, or damage the reader passes over
  std::string toolSays;  // part of tarvo-pack's verdict on it
};

// `tarvo-pack verify path` run in-process: its exit status, and what it printed into report.
inline int VerifyWithTarvoPack(const std::string& path, std::string& report) {
  std::ostringstream out, err;
  tarvopack::CliContext context{out, err, false, std::nullopt, 0, 1};
  const int status = tarvopack::RunTarvoPack({"verify", path}, context);
  report = out.str() + err.str();
  return status;
}

// Bytes that compress well but are not all alike.
inline std::string MixedBytes(size_t size) {
  std::string out(size, '\0');
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 7 + i / 1000) & 0xff);
  return out;
}

// Stores the checksum of the image as it is now, as a builder would have written it, so that the
// damage reaches the reader's later steps.
inline std::string Restamp(std::string image) {
  const size_t field = image.size() - payload::kTrailerSize + 16;
  const uint32_t sum = payload::ChecksumOfImage(reinterpret_cast<const uint8_t*>(image.data()),
                                                image.size(), payload::kTrailerSize);
  PutU32(image, field, sum);
  return image;
}

// A sound installer: the engine first, then a product file, then the given records, behind stub.
inline std::string SoundInstaller(std::vector<std::string> more = {},
                                  const std::string& engine = "",
                                  const std::string& stub = MakeStub()) {
  ImageRecipe recipe;
  recipe.stub = stub;
  recipe.blocks[1] = "|http://u|App.info|App.exe|" + ScrambleToken("ACME-1") + "|0|";
  recipe.records = {
      engine.empty() ? CompressedRecord(Decoded("|Engine.exe* /S|1113170880|", MixedBytes(200000)))
                     : engine,
      StoredRecord(Decoded("|00001#readme.txt|0|", "stored bytes"))};
  recipe.records.insert(recipe.records.end(), more.begin(), more.end());
  recipe.filesCount = static_cast<uint32_t>(recipe.records.size());
  return BuildImage(recipe);
}

// Each kind behind stub: the test stub natively, the real one where it is run.
inline std::vector<DamagedInstaller> DamagedInstallers(const std::string& stub = MakeStub()) {
  const std::string engine =
      CompressedRecord(Decoded("|Engine.exe* /S|1113170880|", MixedBytes(200000)));
  std::string flipped = engine;  // mid-stream: the header has been delivered
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
  std::string badAdler = engine;
  badAdler.back() = static_cast<char>(badAdler.back() ^ 1);
  std::string cutStream = engine.substr(0, engine.size() - 10);
  PutU32(cutStream, 0, static_cast<uint32_t>(cutStream.size() - 4));
  const std::string sound = SoundInstaller({}, "", stub);
  const size_t trailer = sound.size() - payload::kTrailerSize;
  auto patched = [&sound](size_t offset, uint32_t value) {
    std::string image = sound;
    PutU32(image, offset, value);
    return Restamp(image);
  };
  std::string flippedByte = sound;
  flippedByte[sound.size() / 2] = static_cast<char>(flippedByte[sound.size() / 2] ^ 0x20);
  return {
      {"sound", sound, false, "verdict: OK"},
      {"entry without a byte 0 in its header",
       SoundInstaller({CompressedRecord("no byte zero at all")}, "", stub), false, "has no header"},
      {"over-long header",
       SoundInstaller({StoredRecord(std::string(70000, 'h') + '\0' + "x")}, "", stub), false,
       "has no header"},
      {"empty header", SoundInstaller({CompressedRecord(Decoded("", "x"))}, "", stub), false,
       "has no header"},
      {"one byte changed: checksum mismatch", flippedByte, true, "checksum mismatch"},
      {"damaged deflate data", SoundInstaller({}, flipped, stub), true, "damaged zlib stream"},
      {"wrong Adler-32", SoundInstaller({}, badAdler, stub), true, "incorrect data check"},
      {"stream cut short inside its record", SoundInstaller({}, cutStream, stub), true,
       "ends early"},
      {"not a zlib stream at all", SoundInstaller({U32(5) + "hello"}, "", stub), true,
       "incorrect header check"},
      {"entry length past the payload", SoundInstaller({U32(0x7FFFFFFF) + "xx"}, "", stub), true,
       "runs past"},
      {"stored length of -2^31", SoundInstaller({U32(0x80000000u) + "xx"}, "", stub), true,
       "runs past"},
      {"folder part in a name",
       SoundInstaller({StoredRecord(Decoded("|..\\evil.exe|0|", "x"))}, "", stub), true,
       "not a plain file name"},
      {"drive in a name", SoundInstaller({StoredRecord(Decoded("|C:evil.exe|0|", "x"))}, "", stub),
       true, "not a plain file name"},
      {"header-block length past the end", patched(stub.size(), 0xFFFFFF00u), true, "runs past"},
      {"start offset negative", patched(trailer + 4, 0xFFFFFFF0u), true, "start offset"},
      {"start offset inside the trailer", patched(trailer + 4, static_cast<uint32_t>(trailer + 60)),
       true, "start offset"},
      {"wrong magic", patched(trailer + 12, 0x12345678u), true, "no trailer with the magic"},
      {"cut short", sound.substr(0, sound.size() - 100), true, "cut off"},
      {"no engine entry",
       SoundInstaller({}, StoredRecord(Decoded("|Engine.exe|0|", "not marked")), stub), true,
       "marked as the engine"},
  };
}

}  // namespace payload_test
