// Fuzz target over the language block: the section choice is held against a plain walk over the
// block's fields, the first lookup of a run must fix the section for every later one, and the
// language table gives a row name or nothing for any identifier.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "payload/LangStrings.h"
#include "ui/SLangId.h"
#include "util/KSUB.h"
#include "util/Text.h"

namespace {

// Steps 2 and 3 of the choice, field by field: the first section named so, else a lone section.
bool ReferenceFind(const std::string& block, const std::string& name, std::string& section) {
  const int count = SUB::FieldCount(block);
  for (int i = 0; i < count; ++i) {
    const std::string s = SUB::Field(block, i, "");
    if (SameTextTrimmed(SUB::Field(s, 0, ""), name)) {
      section = s;
      return true;
    }
  }
  if (count != 1) return false;
  section = SUB::Field(block, 0, "");
  return true;
}

std::string ReferenceChoice(const std::string& block, const std::string& name) {
  std::string section;
  if (ReferenceFind(block, name, section) || ReferenceFind(block, "English", section))
    return section;
  return "*";
}

}  // namespace

// Input: language name, a zero byte, key, a zero byte, language block. The first four bytes also
// make a language identifier.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> f = fuzz::Fields(data, size, 3);
  const std::string& name = f[0];
  const std::string& key = f[1];
  const std::string& block = f[2];

  const std::string chosen = ChooseLangSection(block, name);
  fuzz::Require(chosen == ReferenceChoice(block, name),
                "section choice agrees with the plain walk");

  ResetLangSection();
  int asked = 0;
  const LanguageNameProvider user = [&] {
    ++asked;
    return name;
  };
  const std::string def =
      "\x7f"
      "default";
  const std::string value = GetLangString(block, key, def, user);
  const std::string want = chosen.size() <= 1 ? def : SUB::NameValue(chosen, key, def, "");
  fuzz::Require(value == want, "lookup reads the chosen section");
  // Later lookups, through any block and any language, keep the first choice.
  fuzz::Require(GetLangString("\x02\x01Other\x01"
                              "a=b\x01\x02",
                              key, def, user) == value,
                "the first choice holds for the run");
  fuzz::Require(asked == 1, "the user's language is asked once");
  volatile std::size_t sink = static_cast<std::size_t>(GetLangCharset(block)) +
                              static_cast<std::size_t>(GetLangFontSize(block)) +
                              GetLangFontName(block).size();
  (void)sink;
  ResetLangSection();

  int id = 0;
  std::memcpy(&id, data, size < sizeof id ? size : sizeof id);
  const std::string language = LanguageNameFromId(id);
  fuzz::Require(language.empty() || LanguageTable().find("|" + language + " ") != std::string::npos,
                "an identifier names a row of the table or nothing");
  return 0;
}
