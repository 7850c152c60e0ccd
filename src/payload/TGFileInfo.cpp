// Own-file reader: the trailer and header blocks of an installer file, and the answers drawn from
// them.
#include "payload/TGFileInfo.h"

#include <algorithm>
#include <climits>

#include "payload/ClusterSize.h"
#include "payload/LangStrings.h"
#include "payload/ParamBlock.h"
#include "payload/Token.h"
#include "payload/TrailerReader.h"
#include "payload/WebBlock.h"
#include "util/PathText.h"

namespace {

// This is the number of trailer_.requiredSpace elements. Element 0 serves clusters below 512
// bytes, and element i serves clusters of 256 << i bytes and up, through 65536 bytes at element 8.
constexpr int kRequiredSpaceElements = 9;

// One u32-length block at *position, cut short where the file ends; *position moves past it.
std::string ReadBlock(const payload::ByteSource& file, int64_t* position) {
  // The length word needs four bytes. With fewer left, the position moves to at least the file end
  // and the block is empty.
  const uint64_t size = file.Size();
  const auto at = static_cast<uint64_t>(*position);
  if (at >= size || size - at < 4) {
    *position = static_cast<int64_t>(std::max<uint64_t>(at, size));
    return std::string();
  }
  const uint64_t declared = payload::ReadU32At(file, at);
  const uint64_t available = size - at - 4;
  // A declared length past the file end is cut to what remains; e.g. a length of 100 with 60 bytes
  // left reads 60. The resize keeps only the bytes the source really returned, while the position
  // still advances by the cut length.
  std::string block(static_cast<size_t>(std::min(declared, available)), '\0');
  block.resize(file.ReadAt(at + 4, block.data(), block.size()));
  *position = static_cast<int64_t>(at + 4 + std::min(declared, available));
  return block;
}

}  // namespace

// A file that cannot be opened skips Read, so every block stays empty.
TGFileInfo::TGFileInfo(const std::string& fileName) {
  const payload::FileSource file(fileName);
  if (file.IsOpen()) Read(file);
}

TGFileInfo::TGFileInfo(const payload::ByteSource& file) {
  Read(file);
}

// Blocks follow one another from startOffset: language, then parameter, then the web block only
// when the trailer counts at least three header blocks. Without the magic, or with a negative
// start, no block is read.
void TGFileInfo::Read(const payload::ByteSource& file) {
  payload::ReadTrailer(file, trailer_);
  if (trailer_.magic != payload::kMagic || trailer_.startOffset < 0) return;
  int64_t position = trailer_.startOffset;
  langBlock_ = ReadBlock(file, &position);
  paramBlock_ = ReadBlock(file, &position);
  if (trailer_.headerBlocks >= 3) webBlock_ = ReadBlock(file, &position);
  // startOffset now points past the header blocks just read (capped at INT32_MAX), not at their
  // start.
  trailer_.startOffset = static_cast<int32_t>(std::min<int64_t>(position, INT32_MAX));
}

// Each getter parses its block anew; nothing parsed is kept.
std::string TGFileInfo::GetUpdateServer() const {
  return payload::ParseParameterBlock(paramBlock_).updateServer;
}

std::string TGFileInfo::GetInfoFileName() const {
  return FileNamePart(payload::ParseParameterBlock(paramBlock_).infoFile);
}

std::string TGFileInfo::GetOriginalFileName() const {
  const std::string name = GetInfoFileName();
  // Everything from the first dot is replaced; e.g. setup.v2.info gives setup.original. A name
  // without a dot just gets .original appended.
  return name.substr(0, name.find('.')) + ".original";
}

std::string TGFileInfo::GetAgentFileName() const {
  return payload::ParseParameterBlock(paramBlock_).agentFile;
}

std::string TGFileInfo::GetBuildToken(bool descramble) const {
  const std::string token = payload::ParseParameterBlock(paramBlock_).scrambledToken;
  return descramble ? payload::DescrambleToken(token) : token;
}

bool TGFileInfo::IsHidden() const {
  return payload::ParseParameterBlock(paramBlock_).hidden;
}

std::string TGFileInfo::GetWebAddress() const {
  return payload::ParseWebBlock(webBlock_).address;
}

std::string TGFileInfo::GetWebFileName() const {
  return payload::ParseWebBlock(webBlock_).fileName;
}

bool TGFileInfo::IsWebAlwaysDownload() const {
  return payload::ParseWebBlock(webBlock_).alwaysDownload;
}

std::string TGFileInfo::GetWebToken(bool descramble) const {
  const std::string token = payload::ParseWebBlock(webBlock_).scrambledToken;
  return descramble ? payload::DescrambleToken(token) : token;
}

std::string TGFileInfo::GetWebFileSize() const {
  return payload::ParseWebBlock(webBlock_).fileSize;
}

double TGFileInfo::GetRequiredSpace(const std::string& folder) const {
  return RequiredSpaceForCluster(payload::GetClusterSize(folder));
}

// The last element whose threshold the cluster size reaches wins. For example, 4096 reaches 256 <<
// 4 but not 8192, so element 4 is used. A cluster size of 0 (drive query failed) falls back to
// element 0.
double TGFileInfo::RequiredSpaceForCluster(uint32_t clusterSize) const {
  uint32_t result = trailer_.requiredSpace[0];
  for (int i = 1; i < kRequiredSpaceElements; ++i) {
    if (clusterSize >= (256u << i)) result = trailer_.requiredSpace[i];
  }
  return static_cast<double>(result);
}

bool TGFileInfo::SameWebToken(const TGFileInfo& other) const {
  // Both tokens are descrambled before comparing. A token that cannot be descrambled becomes a
  // random number on each call, so two such tokens match only by chance.
  return GetWebToken(true) == other.GetWebToken(true);
}

std::string TGFileInfo::GetLangString(const std::string& key, const std::string& def) const {
  return ::GetLangString(langBlock_, key, def);
}

int TGFileInfo::GetLangCharset() const {
  return ::GetLangCharset(langBlock_);
}

int TGFileInfo::GetLangFontSize() const {
  return ::GetLangFontSize(langBlock_);
}

std::string TGFileInfo::GetLangFontName() const {
  return ::GetLangFontName(langBlock_);
}
