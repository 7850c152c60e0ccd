// InformSplit: the fields of an INFORM notice file.
#include "agent/InformSplit.h"

#include "payload/Token.h"
#include "util/Scramble.h"
#include "util/Text.h"

namespace agent {

namespace {

constexpr int kClosedFields = 4;
constexpr int kTokenField = 2;

}  // namespace

InformText SplitInform(const std::string& fileText) {
  std::string rest = Scramble(fileText, false, false);
  std::string storedToken;
  for (int field = 1; field <= kClosedFields; ++field) {
    const std::string value = TextBefore(rest, "|", "");
    rest = TextAfter(rest, "|", "");
    if (field == kTokenField) storedToken = value;
  }
  return {payload::DescrambleToken(storedToken), rest};
}

}  // namespace agent
