// Process matching by name and the choice of a process's main window.
#include "agent/ProcessRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the name-matching table: the configured name and its short form, the running image's
// long and short paths, whether only a full-path match counts, and the expected verdict.
struct MatchCase {
  const char* what;
  const char* name;
  const char* nameShort;  // "" when the name has no short form
  const char* imagePath;
  const char* imageShort;
  // When true, a bare file name such as "App.exe" no longer matches an image in any folder, as the
  // "file name, full-path-only" row expects.
  bool fullPathOnly;
  bool want;
};

// The rows expect matching to ignore letter case and surrounding blanks, and a name whose folder
// differs never to match. Equal short forms match even when the long paths differ.
TEST(ProcessRules, NameTests) {
  const MatchCase cases[] = {
      {"full path", "D:\\Prog\\App.exe", "", "D:\\Prog\\App.exe", "", true, true},
      {"other case, blanks", " d:\\prog\\app.exe ", "", "D:\\Prog\\App.exe", "", true, true},
      {"file name", "App.exe", "", "D:\\Prog\\App.exe", "", false, true},
      {"file name, full-path-only", "App.exe", "", "D:\\Prog\\App.exe", "", true, false},
      {"same name, other folder", "D:\\Prog\\App.exe", "", "E:\\Other\\App.exe", "", false, false},
      {"other folder, full-path-only", "D:\\Prog\\App.exe", "", "E:\\Other\\App.exe", "", true,
       false},
      {"short forms equal", "D:\\Program Files\\Long Name.exe", "D:\\PROGRA~1\\LONGNA~1.EXE",
       "D:\\PROGRA~1\\Long Name.exe", "d:\\progra~1\\longna~1.exe", true, true},
      {"no short form of the name", "D:\\Gone\\App.exe", "", "D:\\Other\\App2.exe", "*XX*", true,
       false},
      {"disabling text as a name", "*X*", "", "D:\\Prog\\App.exe", "", true, false},
      {"empty name", "", "", "", "", false, false},
      {"other file", "Tool.exe", "", "D:\\Prog\\App.exe", "", false, false},
  };
  for (const MatchCase& c : cases) {
    // An empty short form becomes the placeholder "*XX*". So the "no short form" row shows that
    // this placeholder does not match an image whose short form is also "*XX*".
    const ProcessName name = MakeProcessName(c.name, c.nameShort);
    EXPECT_EQ(ProcessMatches(name, c.imagePath, c.imageShort, c.fullPathOnly), c.want) << c.what;
  }
}

TEST(ProcessRules, MissingShortForm) {
  EXPECT_EQ(MakeProcessName("x", "").shortName, "*XX*");
  EXPECT_EQ(MakeProcessName("x", "X~1").shortName, "X~1");
}

// The looks are listed in the same order as the windows. The scores are expected per index, in the
// order the windows were added.
struct ScoreCase {
  const char* what;
  std::vector<std::uintptr_t> windows;
  std::vector<WindowLook> looks;
  std::uintptr_t want;
  std::vector<std::uint16_t> scores;
};

// The expected scores follow these weights. The first flag of a look adds 2 and the second adds 1.
// Each window whose rootOwner is another collected window adds 4 to that window. In "owned twice",
// window 10 gets 4+4=8 and window 12 gets 2+1=3. An owner outside the collected set, such as 99,
// gets nothing. Best is the highest score, the earlier window wins a tie, and 0 is returned when
// every score is 0.
TEST(ProcessRules, MainWindowScoring) {
  const ScoreCase cases[] = {
      {"owner of a dialog beats hidden helpers",
       {1, 2, 3},
       {{0, false, false}, {0, true, true}, {2, true, true}},
       2,
       {0, 7, 3}},
      {"only hidden untitled windows: none",
       {5, 6},
       {{0, false, false}, {0, false, false}},
       0,
       {0, 0}},
      {"tie: the first collected", {7, 8}, {{0, true, false}, {0, true, false}}, 7, {2, 2}},
      {"owned twice, through a chain",
       {10, 11, 12},
       {{0, false, false}, {10, false, true}, {10, true, true}},
       10,
       {8, 1, 3}},
      {"a root owner of another process counts for nothing", {20}, {{99, false, true}}, 20, {1}},
      {"no windows", {}, {}, 0, {}},
  };
  for (const ScoreCase& c : cases) {
    TAnalizer analizer;
    analizer.SetProcessId(42);
    // Add reports false once the analizer is full, so every row must fit in kMaxWindows.
    for (const std::uintptr_t w : c.windows) ASSERT_TRUE(analizer.Add(w)) << c.what;
    // ScoreWindows reads one look per collected window, so the vector must hold Count() entries.
    analizer.ScoreWindows(c.looks.data());
    EXPECT_EQ(analizer.Best(), c.want) << c.what;
    for (std::size_t i = 0; i < c.scores.size(); ++i)
      EXPECT_EQ(analizer.Score(static_cast<int>(i)), c.scores[i]) << c.what << " #" << i;
  }
}

TEST(ProcessRules, AnalizerHoldsAtMostItsRoomAndClears) {
  TAnalizer analizer;
  for (int i = 0; i < TAnalizer::kMaxWindows; ++i)
    ASSERT_TRUE(analizer.Add(static_cast<std::uintptr_t>(i + 1)));
  // A window past kMaxWindows is refused and the count stays at the limit.
  EXPECT_FALSE(analizer.Add(99999));
  EXPECT_EQ(analizer.Count(), TAnalizer::kMaxWindows);
  std::vector<WindowLook> looks(TAnalizer::kMaxWindows, WindowLook{1, false, false});
  // Every other window names window 1 as its root owner. Window 1 therefore scores 4 for each of
  // the kMaxWindows-1 others and no flag points.
  looks[0].rootOwner = 0;
  analizer.ScoreWindows(looks.data());
  EXPECT_EQ(analizer.Best(), 1u);
  EXPECT_EQ(analizer.Score(0), (TAnalizer::kMaxWindows - 1) * 4);
  analizer.SetProcessId(7);
  // Clear zeroes the process id, the count, the stored windows and the scores, even after a fresh
  // SetProcessId.
  analizer.Clear();
  EXPECT_EQ(analizer.Count(), 0);
  EXPECT_EQ(analizer.ProcessId(), 0u);
  EXPECT_EQ(analizer.Window(0), 0u);
  EXPECT_EQ(analizer.Score(0), 0);
}

}  // namespace
