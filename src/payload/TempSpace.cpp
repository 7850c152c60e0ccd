// TempSpace: megabyte texts, extraction folder names, the roomier-drive choice and the
// temporary-drive question, all from values the caller gathered.
#include "payload/TempSpace.h"

#include <cmath>

#include "payload/LangDefaults.h"
#include "util/Numbers.h"
#include "util/Text.h"

namespace {

// The count of consecutive numbers FreshNumberedName tries before giving up with an empty name.
constexpr int kNameAttempts = 100;

}  // namespace

std::string FormatMB(double bytes) {
  // NaN and negative counts show as 0. The decimals shrink as the size grows: below 1 MB three,
  // from 1 MB to 10 MB two, above 10 MB one.
  double value = (std::isnan(bytes) || bytes < 0) ? 0 : bytes;
  if (value != 0) value /= 1048576;
  const int decimals = value > 10 ? 1 : (value >= 1 ? 2 : 3);
  return FixedTextWith(value, decimals, ".");
}

std::string SetupFolderName(const std::string& tempFolder, std::uint32_t programDosDateTime) {
  // tempFolder is used as given, so it must already end with its separator. Only the low 16 bits
  // of the date-time name the folder, so programs sharing those bits share one folder.
  return tempFolder + "SETUP_" + std::to_string(programDosDateTime & 0xFFFF);
}

std::string FreshNumberedName(const std::string& prefix, std::int64_t first,
                              const std::function<bool(const std::string&)>& exists) {
  const std::int64_t span = kFolderNumberHigh - kFolderNumberLow + 1;
  // The double modulo maps any first value, even a negative one or one outside the range, into
  // 0..span-1. The search then counts upward, wrapping from the high end back to the low one.
  std::int64_t offset = ((first - kFolderNumberLow) % span + span) % span;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = prefix + std::to_string(kFolderNumberLow + offset);
    if (!exists(name)) return name;
    offset = (offset + 1) % span;
  }
  return "";
}

// A drive replaces the current best only with strictly more free bytes, so ties keep the earlier
// one. If every drive reports 0, the upper-cased temp letter stays.
char RoomierDriveLetter(char tempDriveLetter, const std::vector<DriveRoom>& drives) {
  char best = UpperCase(std::string(1, tempDriveLetter))[0];
  double most = 0;
  for (const DriveRoom& d : drives) {
    if (d.freeBytes > most) {
      most = d.freeBytes;
      best = d.letter;
    }
  }
  return best;
}

std::string AlternativeRootOn(char letter, bool tempFolderExists) {
  // When TEMP already exists on that drive, the root goes one level deeper, to X:\TEMP\TEMP.
  const std::string root = std::string(1, letter) + ":\\TEMP";
  return tempFolderExists ? root + "\\TEMP" : root;
}

std::string TempNoticeText(bool showNotice, double required, double free, const std::string& folder,
                           const LangLookup& lang) {
  std::string text;
  if (showNotice) text = lang("s2", payload::kLangTempNotice);
  // The low-space text replaces the notice rather than adding to it. When neither applies, the
  // empty text means no question is asked.
  if (required >= free) text = lang("s3", payload::kLangLowSpace);
  if (text.empty()) return text;
  text += lang("s4", payload::kLangSpaceRequired) + lang("s5", payload::kLangSpaceAvailable) +
          lang("s6", payload::kLangContinue);
  // The placeholders are filled only after all pieces are joined, so any piece may carry <DRIVE>,
  // <SPACE_REQ> or <SPACE_AVAIL>.
  const std::string drive = folder.empty() ? "" : UpperCase(folder.substr(0, 1)) + ":";
  text = ReplaceAll(text, "<DRIVE>", drive);
  text = ReplaceAll(text, "<SPACE_REQ>", FormatMB(required));
  return ReplaceAll(text, "<SPACE_AVAIL>", FormatMB(free));
}
