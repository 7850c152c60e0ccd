// The exit codes people read about are the ones the stub returns: README's table of exit codes
// lists every fixed code of the stub with its number, and nothing else.
#include "payload/ExitCodes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace {

// The rows of the exit-code table that start with a number.
std::set<int> DocumentedCodes() {
  std::ifstream in(std::string(TARVO_SOURCE_DIR) + "/README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t table = readme.find("| Exit code | Meaning |");
  EXPECT_NE(table, std::string::npos) << "README has no table of exit codes";
  std::set<int> codes;
  if (table == std::string::npos) return codes;
  const std::size_t end = readme.find("\n\n", table);
  const std::string rows = readme.substr(table, end - table);
  const std::regex row(R"(\n\| (\d+) \|)");
  for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator();
       ++it)
    codes.insert(std::stoi((*it)[1]));
  return codes;
}

TEST(ExitCodes, ReadmeListsEveryFixedCodeAndNoOther) {
  const std::set<int> stub = {exitcode::kDamagedSetup,      exitcode::kSpaceDeclined,
                              exitcode::kDownloadDeclined,  exitcode::kDownloadFailed,
                              exitcode::kDiskCancelled,     exitcode::kNoEngine,
                              exitcode::kEngineNameRefused, exitcode::kNoMainWindow};
  EXPECT_EQ(stub.size(), 8u) << "every case has a code of its own";
  EXPECT_EQ(DocumentedCodes(), stub);
  EXPECT_EQ(stub.count(0), 0u) << "no run without an engine reads as success";
}

}  // namespace
