// ProcessRules: name tests and main-window scoring (see ProcessRules.h).
#include "agent/ProcessRules.h"

#include <algorithm>

#include "util/PathText.h"
#include "util/Text.h"

ProcessName MakeProcessName(const std::string& name, const std::string& shortForm) {
  return ProcessName{name, shortForm.empty() ? std::string(kNoShortName) : shortForm};
}

bool ProcessMatches(const ProcessName& name, const std::string& imagePath,
                    const std::string& imageShort, bool fullPathOnly) {
  if (Trim(name.name).empty()) return false;
  if (SameTextTrimmed(name.name, imagePath)) return true;
  // The stand-in texts only switch a test off, so they never take part in a comparison.
  if (!fullPathOnly && SameTextTrimmed(name.name, FileNamePart(imagePath))) return true;
  return name.shortName != kNoShortName && !imageShort.empty() &&
         SameTextTrimmed(name.shortName, imageShort);
}

TAnalizer::TAnalizer()
    : windows_(new std::uintptr_t[kMaxWindows]), scores_(new std::uint16_t[kMaxWindows]) {
  Clear();
}

void TAnalizer::Clear() {
  std::fill(windows_.get(), windows_.get() + kMaxWindows, std::uintptr_t{0});
  std::fill(scores_.get(), scores_.get() + kMaxWindows, std::uint16_t{0});
  count_ = 0;
  processId_ = 0;
}

bool TAnalizer::Add(std::uintptr_t window) {
  if (count_ >= kMaxWindows) return false;
  windows_[count_++] = window;
  return true;
}

void TAnalizer::ScoreWindows(const WindowLook* looks) {
  for (int i = 0; i < count_; ++i) {
    const std::uintptr_t root = looks[i].rootOwner;
    if (root == 0) continue;
    for (int j = 0; j < count_; ++j)
      if (windows_[j] == root) ++scores_[j];
  }
  for (int i = 0; i < count_; ++i) {
    scores_[i] = static_cast<std::uint16_t>(scores_[i] * 4);
    if (looks[i].titled) scores_[i] = static_cast<std::uint16_t>(scores_[i] + 2);
    if (looks[i].visible) scores_[i] = static_cast<std::uint16_t>(scores_[i] + 1);
  }
}

std::uintptr_t TAnalizer::Best() const {
  int best = -1;
  for (int i = 0; i < count_; ++i)
    if (scores_[i] > 0 && (best < 0 || scores_[i] > scores_[best])) best = i;
  return best < 0 ? 0 : windows_[best];
}
