// Fuzz target over the tarvo-pack project-file reader: any text is parsed and, when well formed,
// loaded as an update-agent project (which reads no input files). A parsed file written out again
// parses to the same sections, and every language item read from the project reads back from the
// language block built of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "payload/LangStrings.h"
#include "payload/PayloadWriter.h"
#include "tarvo-pack/IniFile.h"
#include "tarvo-pack/Project.h"
#include "util/KSUB.h"
#include "util/Text.h"

namespace {

using tarvopack::IniFile;
using tarvopack::IniSection;

std::string WriteOut(const IniFile& ini) {
  std::string text;
  for (const IniSection& s : ini.Sections()) {
    text += "[" + s.name + "]\n";
    for (const tarvopack::IniEntry& e : s.entries) text += e.key + " = \"" + e.value + "\"\n";
  }
  return text;
}

bool SameSections(const IniFile& a, const IniFile& b) {
  if (a.Sections().size() != b.Sections().size()) return false;
  for (std::size_t i = 0; i < a.Sections().size(); ++i) {
    const IniSection& x = a.Sections()[i];
    const IniSection& y = b.Sections()[i];
    if (x.name != y.name || x.entries.size() != y.entries.size()) return false;
    for (std::size_t k = 0; k < x.entries.size(); ++k)
      if (x.entries[k].key != y.entries[k].key || x.entries[k].value != y.entries[k].value)
        return false;
  }
  return true;
}

// Each item of the first section of each name, as the stub looks it up in the built block. Items
// whose text the lookup's blank rules would change are left out.
void CheckLanguageBlock(const std::vector<payload::LanguageSection>& languages) {
  std::string why;
  const std::string block = payload::BuildLanguageBlock(languages, why);
  fuzz::Require(why.empty(), "a loaded project's languages make a block");
  for (std::size_t n = 0; n < languages.size(); ++n) {
    const payload::LanguageSection& language = languages[n];
    bool earlier = false;
    for (std::size_t m = 0; m < n; ++m)
      earlier = earlier || SameTextTrimmed(languages[m].name, language.name);
    if (earlier || language.name.find('=') != std::string::npos ||
        language.name.find(" =") != std::string::npos)
      continue;
    const std::string section = ChooseLangSection(block, language.name);
    fuzz::Require(SameTextTrimmed(SUB::Field(section, 0, ""), language.name),
                  "a language's own section is chosen for its name");
    for (std::size_t k = 0; k < language.items.size(); ++k) {
      const auto& [key, value] = language.items[k];
      bool shadowed = false;
      for (std::size_t j = 0; j < k; ++j)
        shadowed = shadowed || SameText(language.items[j].first, key);
      if (shadowed || key.find(' ') != std::string::npos || value.find(" =") != std::string::npos)
        continue;
      fuzz::Require(SUB::NameValue(section, key, "\x7f", "") == value,
                    "a language item reads back from the block");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  IniFile ini;
  std::string error;
  if (!ini.Parse(text, error)) {
    fuzz::Require(error.rfind("line ", 0) == 0, "a parse error names its line");
    return 0;
  }
  IniFile again;
  fuzz::Require(again.Parse(WriteOut(ini), error), "a parsed file written out parses");
  fuzz::Require(SameSections(ini, again), "a parsed file written out reads the same");

  tarvopack::Project project;
  if (tarvopack::LoadProject(ini, "/nonexistent/tarvo-fuzz", tarvopack::ProjectUse::Agent, project,
                             error))
    CheckLanguageBlock(project.languages);
  else
    fuzz::Require(!error.empty(), "a refused project says why");

  std::uint64_t bytes = 0;
  bool on = false;
  tarvopack::ParseByteSize(ini.Value("Installer", "PieceSize", "1"), bytes);
  tarvopack::ParseSwitch(ini.Value("Installer", "Hidden", "0"), on);
  return 0;
}
