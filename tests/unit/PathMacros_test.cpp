// Tests for the path macros: the tables of tokens, the tail rule, dot folding and collapsing,
// with the values given by a scripted system.
#include "util/PathMacros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseTable.h"
#include "util/Dates.h"

namespace {

// Resolves "." and ".." against the current folder "C:\Work\Cur"; "?" cannot be resolved.
std::string ResolvePath(const std::string& path) {
  // A '?' anywhere gives an empty result, which the unresolvable cases expect to leave the field
  // unchanged.
  if (path.find('?') != std::string::npos) return std::string();
  // Text with ":\" starting at its second character counts as absolute; anything else is joined to
  // the fixed current folder.
  const std::string absolute = path.find(":\\") == 1 ? path : "C:\\Work\\Cur\\" + path;
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t cut = absolute.find('\\', from);
    // With no more backslashes, cut is npos, and npos - from as a length takes the rest of the
    // text.
    const std::string part = absolute.substr(from, cut - from);
    if (part == "..") {
      // ".." drops the last part but never the drive, so "C:\.." stays at the drive.
      if (parts.size() > 1) parts.pop_back();
    } else if (part != "." && !(part.empty() && !parts.empty())) {
      parts.push_back(part);
    }
    if (cut == std::string::npos) break;
    from = cut + 1;
  }
  std::string full;
  for (const std::string& p : parts) full += (full.empty() ? "" : "\\") + p;
  // A lone drive part gets its backslash back, so "C:\.." resolves to "C:\".
  return parts.size() == 1 ? full + "\\" : full;
}

// Answers every MacroSystem question from fields the tests can change: the names, the folder
// table, a fixed time, a date locale with '/' and ':', and FullPath through ResolvePath.
// folderQueries counts the calls to Folders.
class FakeMacros : public MacroSystem {
 public:
  MacroNames names{"logged", "Owner", "Acme Ltd", "PC1", "DOM"};
  MacroFolders folders;
  double now = 0;
  int folderQueries = 0;

  FakeMacros() {
    // The time is encoded once, so every date token reads the same moment.
    DateTimeParts p{2024, 3, 5, 14, 7, 9, 0};
    TryEncodeDateTime(p, now);
    MacroFolders& f = folders;
    f.winDir = "C:\\Win";
    f.winSysDir = "C:\\Win\\Sys32";
    f.winSys16Dir = "C:\\Win\\Sys";
    f.startMenuDir = "C:\\Menu";
    f.programFilesDir = "C:\\PF";
    f.commonFilesDir = "C:\\PF\\Common";
    f.fontDir = "C:\\Win\\Fonts";
    f.srcDir = "E:\\Src";
    f.originDir = "D:\\Kits";
    f.tempDir = "C:\\Tmp";
    f.userDir = "C:\\U\\Ann";
    f.userAppDataDir = "C:\\U\\Ann\\Roam";
    f.userLocalAppDataDir = "C:\\U\\Ann\\Local";
    f.myDocumentsDir = "C:\\U\\Ann\\Docs";
    f.userStartMenuDir = "C:\\U\\Ann\\Start";
    f.userStartProgramMenuDir = "C:\\U\\Ann\\Start\\Progs";
    f.userDesktopDir = "C:\\U\\Ann\\Desk";
    f.documentsAndSettingsDir = "C:\\U";
    f.allUsersDir = "F:";
    f.allUsersAppDataDir = "F:\\Data";
    f.allUsersDocumentsDir = "F:\\Docs";
    f.allUsersStartMenuDir = "F:\\Start";
    f.allUsersStartProgramMenuDir = "F:\\Start\\Progs";
    f.allUsersDesktopDir = "F:\\Desk";
  }

  MacroNames Names() override { return names; }
  // Counting here lets a test see which expansions ask for folders at all.
  MacroFolders Folders() override {
    ++folderQueries;
    return folders;
  }
  double Now() override { return now; }
  SysFacts::DateLocale DateLocale() override {
    return SysFacts::DateLocale{"/", ":", {"January", "February", "March", "April", "May", "June",
                                           "July", "August", "September", "October", "November",
                                           "December"}};
  }
  std::string FullPath(const std::string& path) override { return ResolvePath(path); }
};

// SetInstallFolders keeps its three folders after the call returns, so SetUp sets them for each
// test and TearDown empties them for later ones.
class PathMacros : public ::testing::Test {
 protected:
  void SetUp() override { SetInstallFolders("C:\\Prog", "C:\\Shared", "C:\\Aux"); }
  void TearDown() override { SetInstallFolders("", "", ""); }
  // Passes the tail "\", with dot folding and collapsing on (third argument) and folder macros on
  // (fourth), as the calls with false arguments below show.
  std::string Expand(const std::string& text) { return ExpandMacros(text, "\\", true, true, sys); }
  FakeMacros sys;
};

// The cases of an update's paths with install folder "C:\Prog", tail "\" and all switches on.
TEST_F(PathMacros, AgentPaths) {
  // A folder value followed by a name gets the tail, while a token at the end of the text or
  // before a blank or a list separator gets none. In text that also holds "<Application Folder>",
  // "<InstallDir>" is removed instead of expanded. Only the first date token is replaced, and
  // "<Date=12>" loses its first eight characters to code 1's text, leaving the final '>'. The date
  // parts come out joined by '-' even though this locale uses '/'.
  Check<std::string>({
      {"tail kept, doubled backslash collapsed", Expand("<InstallDir>\\bin\\app.exe"),
       "C:\\Prog\\bin\\app.exe"},
      {"tail added", Expand("<InstallDir>bin\\app.exe"), "C:\\Prog\\bin\\app.exe"},
      {"any letter case", Expand("<installdir>\\bin\\app.exe"), "C:\\Prog\\bin\\app.exe"},
      {"token ends the text", Expand("<InstallDir>"), "C:\\Prog"},
      {"blank after the token", Expand("<InstallDir> /quiet"), "C:\\Prog /quiet"},
      {"list separator after the token", Expand("|<InstallDir>|x|"), "|C:\\Prog|x|"},
      {"engine folder first, install token removed",
       Expand("<Application Folder>\\x<InstallDir>y"), "C:\\Prog\\xy"},
      {"absolute marker removed", Expand("<AbsoluteDir>C:\\Tools\\t.exe"), "C:\\Tools\\t.exe"},
      {"drive", Expand("<InstallDrive>"), "C:\\"},
      {"disk", Expand("<InstallDisk>"), "C:"},
      {"date code 6", Expand("<Date=6>"), "2024-03-05"},
      {"unknown date code", Expand("<Date=9>"), "<Date=9>"},
      {"date without '>'", Expand("<Date=6"), "<Date=6"},
      {"eight characters replaced", Expand("<Date=12>"), "05-03-24>"},
      {"only the first date token", Expand("<date=6>_<Date=6>"), "2024-03-05_<Date=6>"},
      {"unknown token", Expand("<Foo>\\x"), "<Foo>\\x"},
      {"engine value removed", Expand("<EnteredUserName>"), ""},
      {"exit code", Expand("<LastExecutableExitCode>"), "0"},
      {"dots folded after expansion", Expand("<WinDir>\\..\\Temp"), "C:\\Temp"},
      {"empty run-time folder keeps one backslash", Expand("<RunTimeDir_3>\\x"), "\\x"},
      {"empty run-time folder, tail only", Expand("<RunTimeDir_8>x"), "\\x"},
      {"no macro", Expand("C:\\a\\\\b"), "C:\\a\\\\b"},
      {"no macro, dots", Expand("C:\\a\\..\\b"), "C:\\b"},
      {"relative dots", Expand("..\\b"), "C:\\Work\\b"},
  });
  // With the drive root as install folder, the result has a single backslash after the drive.
  SetInstallFolders("C:\\", "", "");
  EXPECT_EQ(Expand("<InstallDir>\\bin"), "C:\\bin");
  // Resets the count so that only the three calls below are counted; of these, only the first has
  // folder macros on.
  sys.folderQueries = 0;
  // Dot folding is off here, so ".." stays after the folder is expanded.
  EXPECT_EQ(ExpandMacros("<WinDir>\\..\\T", "\\", false, true, sys), "C:\\Win\\..\\T");
  EXPECT_EQ(ExpandMacros("C:\\a\\..\\b", "\\", false, true, sys), "C:\\a\\..\\b");
  // Without folder macros only the general ones are replaced, and nothing is collapsed.
  EXPECT_EQ(ExpandMacros("<WinDir>\\\\<ComputerName>", "\\", false, false, sys),
            "<WinDir>\\\\PC1");
  EXPECT_EQ(sys.folderQueries, 1);  // only expansions with folder macros ask for folders
}

// Every token of the tables with its value; a folder value gets the tail before more text.
TEST_F(PathMacros, EveryToken) {
  // Expected folder values are read from the table, so they follow any change made to it.
  // "<WinSys32Dir>" shares the system folder and "<ServiceDir>" shares the source folder.
  const MacroFolders& f = sys.folders;
  struct Row {
    const char* token;
    std::string value;
  };
  const Row folderTokens[] = {
      {"<Application Folder>", "C:\\Prog"},
      {"<Common Folder>", "C:\\Shared"},
      {"<Auxiliary Folder>", "C:\\Aux"},
      {"<Windows Directory>", f.winDir},
      {"<System Directory>", f.winSysDir},
      {"<System16 Directory>", f.winSys16Dir},
      {"<InstallDir>", "C:\\Prog"},
      {"<InstallCommonDir>", "C:\\Shared"},
      {"<InstallAuxDir>", "C:\\Aux"},
      {"<WinDir>", f.winDir},
      {"<WinSysDir>", f.winSysDir},
      {"<WinSys32Dir>", f.winSysDir},
      {"<WinSys16Dir>", f.winSys16Dir},
      {"<StartMenuDir>", f.startMenuDir},
      {"<ProgramFilesDir>", f.programFilesDir},
      {"<CommonFilesDir>", f.commonFilesDir},
      {"<FontDir>", f.fontDir},
      {"<SrcDir>", f.srcDir},
      {"<OriginDir>", f.originDir},
      {"<TempDir>", f.tempDir},
      {"<ServiceDir>", f.srcDir},
      {"<UserDir>", f.userDir},
      {"<UserAppDataDir>", f.userAppDataDir},
      {"<UserLocalAppDataDir>", f.userLocalAppDataDir},
      {"<MyDocumentsDir>", f.myDocumentsDir},
      {"<UserStartMenuDir>", f.userStartMenuDir},
      {"<UserStartProgramMenuDir>", f.userStartProgramMenuDir},
      {"<UserDesktopDir>", f.userDesktopDir},
      {"<DocumentsAndSettingsDir>", f.documentsAndSettingsDir},
      {"<AllUsersDir>", f.allUsersDir},
      {"<AllUsersAppDataDir>", f.allUsersAppDataDir},
      {"<AllUsersDocumentsDir>", f.allUsersDocumentsDir},
      {"<AllUsersStartMenuDir>", f.allUsersStartMenuDir},
      {"<AllUsersStartProgramMenuDir>", f.allUsersStartProgramMenuDir},
      {"<AllUsersDesktopDir>", f.allUsersDesktopDir},
      {"<RunTimeDir_1>", ""},
      {"<RunTimeDir_8>", ""},
  };
  // Alone, a token gives its bare value; before a name it gains the tail, so even an empty
  // run-time folder becomes "\file".
  for (const Row& r : folderTokens) {
    EXPECT_EQ(Expand(r.token), r.value) << r.token;
    EXPECT_EQ(Expand(std::string(r.token) + "file"), r.value + "\\file") << r.token;
  }
  // These tokens give drives, disks, engine values or nothing at all. "<RunTimeDir_9>" is not in
  // the tables and stays as text.
  const Row plainTokens[] = {
      {"<InstallDrive>", "C:\\"},  {"<WinDrive>", "C:\\"},      {"<WinSysDrive>", "C:\\"},
      {"<OriginDrive>", "D:\\"},   {"<InstallDisk>", "C:"},     {"<WinDisk>", "C:"},
      {"<WinSysDisk>", "C:"},      {"<OriginDisk>", "D:"},      {"<UnInstallExePath>", ""},
      {"<AbsoluteDir>", ""},
      {"<RunTimeDir_9>", "<RunTimeDir_9>"},
      {"<LoggedUserName>", "logged"},
      {"<UserName>", "Owner"},     {"<CompanyName>", "Acme Ltd"}, {"<ComputerName>", "PC1"},
      {"<CurrentDomainName>", "DOM"}, {"<LastExecutableExitCode>", "0"},
      {"<ReqFreeDiskSpaceMB>", "0"}, {"<EnteredUserName>", ""}, {"<EnteredCompanyName>", ""},
      {"<EnteredStartProgramMenu>", ""}, {"<VendorCompanyName>", ""}, {"<ProjectName>", ""},
      {"<ProgramDescriptiveName>", ""}, {"<ProgramVersion>", ""}, {"<SelectedLanguage>", ""},
  };
  // Letters on both sides show that these tokens never take the tail.
  for (const Row& r : plainTokens)
    EXPECT_EQ(Expand(std::string("x") + r.token + "y"), "x" + r.value + "y") << r.token;
}

// Codes 1 to 6 put day, month and year in different orders, code 7 adds the time, and '#' uses the
// short month name. Code 8, or a moment beyond the calendar, gives an empty string.
TEST(PathMacroDates, EveryCode) {
  double now = 0;
  ASSERT_TRUE(TryEncodeDateTime(DateTimeParts{2024, 3, 5, 14, 7, 9, 0}, now));
  const SysFacts::DateLocale locale{"-", ".", {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                                "Aug", "Sep", "Oct", "Nov", "Dec"}};
  Check<std::string>({
      {"#", DateCodeText('#', now, locale), "05-Mar-2024"},
      {"0", DateCodeText('0', now, locale), "8830"},
      {"1", DateCodeText('1', now, locale), "05-03-24"},
      {"2", DateCodeText('2', now, locale), "03-05-24"},
      {"3", DateCodeText('3', now, locale), "24-03-05"},
      {"4", DateCodeText('4', now, locale), "05-03-2024"},
      {"5", DateCodeText('5', now, locale), "03-05-2024"},
      {"6", DateCodeText('6', now, locale), "2024-03-05"},
      {"7", DateCodeText('7', now, locale), "2024-03-05 14.07.09"},
      {"8", DateCodeText('8', now, locale), ""},
      {"0 before 2000 counts back", DateCodeText('0', 36526.0 - 2.5, locale), "2"},
      {"0 beyond the calendar", DateCodeText('0', 1e300, locale), ""},
  });
}

// Where the value goes and whether the tail follows it; the first occurrence decides for all.
TEST(PathMacroTail, ReplaceFolderMacro) {
  // The token is matched in any letter case, and the value gets the tail unless the token ends the
  // text or stands before a blank, '|' or ','. The first occurrence decides for all: in "<A>x|<a>"
  // both get the tail though the second ends the text, and in "|<A>|x<a>\y|" neither does. A
  // backslash after the token still gets the tail, which is left for collapsing, and an empty
  // value still gets it too.
  Check<std::string>({
      {"path text follows", ReplaceFolderMacro("<A>\\x", "<A>", "V", "\\"), "V\\\\x"},
      {"name follows", ReplaceFolderMacro("<A>x", "<a>", "V", "\\"), "V\\x"},
      {"end of text", ReplaceFolderMacro("y<A>", "<A>", "V", "\\"), "yV"},
      {"blank", ReplaceFolderMacro("<A> x", "<A>", "V", "\\"), "V x"},
      {"list field ends", ReplaceFolderMacro(",<A>,", "<A>", "V", "\\"), ",V,"},
      {"letter is no separator", ReplaceFolderMacro("a<A>a", "<A>", "V", "\\"), "aV\\a"},
      {"'<' is no separator", ReplaceFolderMacro("<<A><", "<A>", "V", "\\"), "<V\\<"},
      {"first decides, kept", ReplaceFolderMacro("<A>x|<a>", "<A>", "V", "\\"), "V\\x|V\\"},
      {"first decides, dropped", ReplaceFolderMacro("|<A>|x<a>\\y|", "<A>", "V", "\\"),
       "|V|xV\\y|"},
      {"empty value before the tail", ReplaceFolderMacro("<A>\\x", "<A>", "", "\\"), "\\x"},
      {"empty value before a name", ReplaceFolderMacro("<A>x", "<A>", "", "\\"), "\\x"},
      {"other tail", ReplaceFolderMacro("<A>x", "<A>", "V", "/"), "V/x"},
      {"no token", ReplaceFolderMacro("<B>x", "<A>", "V", "\\"), "<B>x"},
  });
}

// Runs of backslashes inside a path shrink to one, but a pair at the very start, as in a share
// name, and a pair at the very end are kept; a leading run of three keeps two. A text counts as a
// list only when it starts and ends with the separator, and then each field's leading pair is kept
// too.
TEST(PathMacroText, CollapseBackslashes) {
  Check<std::string>({
      {"two characters", CollapseBackslashes("\\\\"), "\\\\"},
      {"pair inside", CollapseBackslashes("C:\\a\\\\b"), "C:\\a\\b"},
      {"run inside", CollapseBackslashes("C:\\a\\\\\\\\b"), "C:\\a\\b"},
      {"pair after the drive", CollapseBackslashes("C:\\\\b"), "C:\\b"},
      {"share kept", CollapseBackslashes("\\\\server\\share\\\\x"), "\\\\server\\share\\x"},
      {"three at the start", CollapseBackslashes("\\\\\\server"), "\\\\server"},
      {"second character pair", CollapseBackslashes("x\\\\y"), "x\\y"},
      {"closing pair kept", CollapseBackslashes("C:\\a\\\\"), "C:\\a\\\\"},
      {"pair before the closing one", CollapseBackslashes("C:\\a\\\\\\"), "C:\\a\\\\"},
      {"pair after a separator kept", CollapseBackslashes("|a|\\\\srv\\\\x|"),
       "|a|\\\\srv\\x|"},
      {"share in the first field kept", CollapseBackslashes("|\\\\srv\\\\x|b|"),
       "|\\\\srv\\x|b|"},
      {"first field run", CollapseBackslashes("|\\\\\\srv|"), "|\\\\srv|"},
      {"not a list", CollapseBackslashes("|\\\\srv"), "|\\srv"},
  });
  // A run of 40000 must still collapse to a single backslash after the drive.
  const std::string many(40000, '\\');
  EXPECT_EQ(CollapseBackslashes("C:" + many + "x"), "C:\\x");
}

// Only fields holding a ".." part are resolved, through sys.FullPath, with relative ones taken
// against its current folder, so "..\x" gives "C:\Work\x". Two dots inside a name do not count,
// and a field that FullPath cannot resolve stays as it was. ",a\..\b" is not a list, so the whole
// text is one relative path.
TEST_F(PathMacros, FoldDotDot) {
  Check<std::string>({
      {"plain", FoldDotDot("C:\\a\\b\\..\\c", sys), "C:\\a\\c"},
      {"leading dots", FoldDotDot("..\\x", sys), "C:\\Work\\x"},
      {"two dots inside a name", FoldDotDot("C:\\a..b", sys), "C:\\a..b"},
      {"unresolvable", FoldDotDot("C:\\?\\..\\x", sys), "C:\\?\\..\\x"},
      {"list fields", FoldDotDot("|C:\\a\\..\\b|x|..\\y|", sys), "|C:\\b|x|C:\\Work\\y|"},
      {"comma list", FoldDotDot(",C:\\a\\..\\b,c,", sys), ",C:\\b,c,"},
      {"not a list", FoldDotDot(",a\\..\\b", sys), "C:\\Work\\Cur\\b"},
  });
}

// A resolved field that holds the separator moves the list to the first free candidate.
TEST(PathMacroLists, NewSeparator) {
  // FullPath here always returns a path holding a comma.
  class CommaPaths : public FakeMacros {
    std::string FullPath(const std::string&) override { return "C:\\A,B\\x"; }
  } sys;
  // The resolved first field holds ',', so the list switches to '|' as its separator.
  EXPECT_EQ(FoldDotDot(",..\\x,y,", sys), "|C:\\A,B\\x|y|");
  // This text already holds '|' and the characters after it, and the expected result is the input
  // unchanged, its ".." unresolved.
  EXPECT_EQ(FoldDotDot(",..\\x,y|*^!~@#$&\xFF,", sys), ",..\\x,y|*^!~@#$&\xFF,");
}

// Values that hold further tokens are expanded by later steps, never without bound: no step
// makes the text longer than the longest path, and a step that would is left out.
TEST_F(PathMacros, GrowthIsBounded) {
  // The "<WinDir>" inside the install folder is expanded by the later WinDir step.
  SetInstallFolders("<WinDir>\\App", "", "");
  EXPECT_EQ(Expand("<InstallDir>\\x"), "C:\\Win\\App\\x");
  // The WinDir step runs after the InstallDir step, so the "<InstallDir>" this value brings in
  // stays as text.
  sys.folders.winDir = "<InstallDir>";  // an earlier step's token stays
  EXPECT_EQ(Expand("<WinDir>x"), "<InstallDir>\\x");

  // Each step multiplies the tokens by five until the last one would pass the bound.
  auto five = [](const std::string& token) {
    std::string t;
    for (int i = 0; i < 5; ++i) t += token;
    return t;
  };
  // Five install tokens become 25 common tokens, then 125 auxiliary tokens, then 625 copies of
  // "<WinDir>", whose 200-character values would give at least 125000 characters. Only that last
  // step is left out.
  sys.folders.winDir = std::string(200, 'w');
  SetInstallFolders(five("<InstallCommonDir>"), five("<InstallAuxDir>"), five("<WinDir>"));
  const std::string text = five("<InstallDir>");
  const std::string result = Expand(text);
  EXPECT_LE(result.size(), kMaxMacroText);
  EXPECT_NE(result.find("<WinDir>"), std::string::npos);  // the step that would overflow

  // A hundred 1000-character values would pass the bound, so the text stays unchanged, while the
  // token alone still expands.
  SetInstallFolders(std::string(1000, 'p'), "", "");
  std::string many;
  for (int i = 0; i < 100; ++i) many += "<InstallDir>|";
  EXPECT_EQ(Expand(many), many);
  EXPECT_EQ(Expand("<InstallDir>"), std::string(1000, 'p'));
}

}  // namespace
