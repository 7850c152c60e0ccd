// PathMacros: the macro tables, the tail rule, dot folding and backslash collapsing.
#include "util/PathMacros.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "util/Dates.h"
#include "util/KSUB.h"
#include "util/Text.h"

namespace {

struct InstallFolders {
  std::string install, common, aux;
};

InstallFolders& Installed() {
  static InstallFolders folders;
  return folders;
}

// A step's result replaces the text only while it stays within the bound (or does not grow).
bool Fits(const std::string& before, std::size_t newSize) {
  return newSize <= kMaxMacroText || newSize <= before.size();
}

// Occurrences of token in text, any letter case, counted left to right without overlap as
// ReplaceAllText replaces them.
std::size_t CountText(const std::string& text, const std::string& token) {
  if (token.empty()) return 0;
  const std::string upperText = UpperCase(text);
  const std::string upperToken = UpperCase(token);
  std::size_t count = 0;
  for (std::size_t at = upperText.find(upperToken); at != std::string::npos;
       at = upperText.find(upperToken, at + upperToken.size()))
    ++count;
  return count;
}

// ReplaceAllText that leaves the text as it is when the result would pass the bound; the size
// is worked out before any text is built.
std::string ReplaceWithin(const std::string& text, const std::string& token,
                          const std::string& value) {
  if (value.size() > token.size()) {
    const std::size_t growth = value.size() - token.size();
    const std::size_t count = CountText(text, token);
    if (count == 0) return text;
    if (growth > kMaxMacroText || count > kMaxMacroText ||
        !Fits(text, text.size() + count * growth))
      return text;
  }
  return ReplaceAllText(text, token, value);
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string Drive(const std::string& folder) {
  return folder.substr(0, 3);
}

std::string Disk(const std::string& folder) {
  return folder.substr(0, 2);
}

// Only the first "<Date=" token is looked at; its eight characters are "<Date=", the code and
// the character after it (the ">" of a well-formed token).
std::string ExpandDateToken(const std::string& text, MacroSystem& system) {
  static const std::string kDate = "<Date=";
  const std::size_t found = PosText(kDate, text);
  if (found == 0) return text;
  const std::size_t codeAt = found - 1 + kDate.size();
  if (codeAt >= text.size() || text.find('>', codeAt) == std::string::npos) return text;
  const std::string value = DateCodeText(text[codeAt], system.Now(), system.DateLocale());
  if (value.empty()) return text;
  const std::size_t end = std::min(codeAt + 2, text.size());
  if (!Fits(text, text.size() - (end - found + 1) + value.size())) return text;
  return text.substr(0, found - 1) + value + text.substr(end);
}

std::string ExpandGeneralMacros(const std::string& text, MacroSystem& system) {
  std::string t = ExpandDateToken(text, system);
  const MacroNames names = system.Names();
  t = ReplaceWithin(t, "<LoggedUserName>", names.loggedUserName);
  t = ReplaceWithin(t, "<UserName>", names.userName);
  t = ReplaceWithin(t, "<CompanyName>", names.companyName);
  t = ReplaceWithin(t, "<ComputerName>", names.computerName);
  t = ReplaceWithin(t, "<CurrentDomainName>", names.currentDomainName);
  t = ReplaceWithin(t, "<LastExecutableExitCode>", "0");
  t = ReplaceWithin(t, "<ReqFreeDiskSpaceMB>", "0");
  // Values of the installer engine that an update has no use for.
  for (const char* token :
       {"<EnteredUserName>", "<EnteredCompanyName>", "<EnteredStartProgramMenu>",
        "<VendorCompanyName>", "<ProjectName>", "<ProgramDescriptiveName>", "<ProgramVersion>",
        "<SelectedLanguage>"})
    t = ReplaceWithin(t, token, std::string());
  return t;
}

struct FolderStep {
  const char* token;
  const std::string& value;
  bool withTail;
};

std::string RunSteps(std::string t, std::initializer_list<FolderStep> steps,
                     const std::string& tail) {
  for (const FolderStep& s : steps)
    t = s.withTail ? ReplaceFolderMacro(t, s.token, s.value, tail)
                   : ReplaceWithin(t, s.token, s.value);
  return t;
}

// Steps 1 to 48 in their fixed order: a value that holds a token of a later step is expanded by
// that step.
std::string ExpandFolderMacros(const std::string& text, const std::string& tail,
                               MacroSystem& system) {
  const MacroFolders f = system.Folders();
  const InstallFolders in = Installed();
  const std::string none;
  std::string t = ReplaceWithin(text, "<UnInstallExePath>", none);
  if (PosText("<RunTimeDir_", t) != 0) {
    // The run-time folder slots are the engine's; for an update they are all empty.
    for (int n = 1; n <= 8; ++n)
      t = ReplaceFolderMacro(t, "<RunTimeDir_" + std::to_string(n) + ">", none, tail);
  }
  t = RunSteps(t,
               {{"<Application Folder>", in.install, true},
                {"<Common Folder>", in.common, true},
                {"<Auxiliary Folder>", in.aux, true},
                {"<Windows Directory>", f.winDir, true},
                {"<System Directory>", f.winSysDir, true},
                {"<System16 Directory>", f.winSys16Dir, true}},
               tail);
  // The engine's folder names were used, so the update's own install tokens are left over.
  if (t != text)
    t = RunSteps(t,
                 {{"<InstallDir>", none, false},
                  {"<InstallCommonDir>", none, false},
                  {"<InstallAuxDir>", none, false}},
                 tail);
  const std::string installDrive = Drive(in.install), winDrive = Drive(f.winDir),
                    winSysDrive = Drive(f.winSysDir), originDrive = Drive(f.originDir);
  const std::string installDisk = Disk(in.install), winDisk = Disk(f.winDir),
                    winSysDisk = Disk(f.winSysDir), originDisk = Disk(f.originDir);
  return RunSteps(t,
                  {{"<AbsoluteDir>", none, false},
                   {"<InstallDir>", in.install, true},
                   {"<InstallCommonDir>", in.common, true},
                   {"<InstallAuxDir>", in.aux, true},
                   {"<AbsoluteDir>", none, false},
                   {"<WinDir>", f.winDir, true},
                   {"<WinSysDir>", f.winSysDir, true},
                   {"<WinSys32Dir>", f.winSysDir, true},
                   {"<WinSys16Dir>", f.winSys16Dir, true},
                   {"<InstallDrive>", installDrive, false},
                   {"<WinDrive>", winDrive, false},
                   {"<WinSysDrive>", winSysDrive, false},
                   {"<OriginDrive>", originDrive, false},
                   {"<InstallDisk>", installDisk, false},
                   {"<WinDisk>", winDisk, false},
                   {"<WinSysDisk>", winSysDisk, false},
                   {"<OriginDisk>", originDisk, false},
                   {"<StartMenuDir>", f.startMenuDir, true},
                   {"<ProgramFilesDir>", f.programFilesDir, true},
                   {"<CommonFilesDir>", f.commonFilesDir, true},
                   {"<FontDir>", f.fontDir, true},
                   {"<SrcDir>", f.srcDir, true},
                   {"<OriginDir>", f.originDir, true},
                   {"<TempDir>", f.tempDir, true},
                   {"<ServiceDir>", f.srcDir, true},
                   {"<UserDir>", f.userDir, true},
                   {"<UserAppDataDir>", f.userAppDataDir, true},
                   {"<UserLocalAppDataDir>", f.userLocalAppDataDir, true},
                   {"<MyDocumentsDir>", f.myDocumentsDir, true},
                   {"<UserStartMenuDir>", f.userStartMenuDir, true},
                   {"<UserStartProgramMenuDir>", f.userStartProgramMenuDir, true},
                   {"<UserDesktopDir>", f.userDesktopDir, true},
                   {"<DocumentsAndSettingsDir>", f.documentsAndSettingsDir, true},
                   {"<AllUsersDir>", f.allUsersDir, true},
                   {"<AllUsersAppDataDir>", f.allUsersAppDataDir, true},
                   {"<AllUsersDocumentsDir>", f.allUsersDocumentsDir, true},
                   {"<AllUsersStartMenuDir>", f.allUsersStartMenuDir, true},
                   {"<AllUsersStartProgramMenuDir>", f.allUsersStartProgramMenuDir, true},
                   {"<AllUsersDesktopDir>", f.allUsersDesktopDir, true}},
                  tail);
}

bool HasDots(const std::string& text) {
  return text.find("\\..") != std::string::npos || text.find("..\\") != std::string::npos;
}

std::string FullPathOrSame(const std::string& path, MacroSystem& system) {
  const std::string full = system.FullPath(path);
  return full.empty() || !Fits(path, full.size()) ? path : full;
}

// The fields between the separators of a list whose first and last character are its separator.
std::vector<std::string> ListFields(const std::string& list) {
  std::vector<std::string> fields;
  const char sep = list[0];
  for (std::size_t from = 1, next; (next = list.find(sep, from)) != std::string::npos;
       from = next + 1)
    fields.push_back(list.substr(from, next - from));
  return fields;
}

bool AnyFieldHas(const std::vector<std::string>& fields, char c) {
  for (const std::string& f : fields)
    if (f.find(c) != std::string::npos) return true;
  return false;
}

// All dotted fields at once, in one pass; the separator is chosen as SUB::SetField chooses it:
// the old one while no field holds it, else the first free candidate. A list that no separator
// can hold stays as it was.
std::string FoldListFields(const std::string& list, MacroSystem& system) {
  std::vector<std::string> fields = ListFields(list);
  std::size_t size = 1;
  for (std::string& f : fields) {
    if (HasDots(f)) f = FullPathOrSame(f, system);
    size += f.size() + 1;
  }
  if (!Fits(list, size)) return list;
  char sep = list[0];
  if (AnyFieldHas(fields, sep)) {
    sep = '\0';
    for (char candidate : SUB::SeparatorCandidates())
      if (!AnyFieldHas(fields, candidate)) {
        sep = candidate;
        break;
      }
    if (sep == '\0') return list;
  }
  std::string result(1, sep);
  result.reserve(size);
  for (const std::string& f : fields) result += f + sep;
  return result;
}

}  // namespace

void SetInstallFolders(const std::string& installFolder, const std::string& commonFolder,
                       const std::string& auxFolder) {
  Installed() = InstallFolders{installFolder, commonFolder, auxFolder};
}

std::string InstallFolder() {
  return Installed().install;
}

std::string InstallCommonFolder() {
  return Installed().common;
}

std::string InstallAuxFolder() {
  return Installed().aux;
}

std::string ExpandMacros(const std::string& text, const std::string& tail, bool foldDots,
                         bool folderMacros, MacroSystem& system) {
  std::string result = text;
  if (text.find('<') != std::string::npos) {
    result = ExpandGeneralMacros(text, system);
    if (folderMacros) {
      const std::string expanded = ExpandFolderMacros(result, tail, system);
      if (expanded != result) result = CollapseBackslashes(expanded);
    }
  }
  if (foldDots) result = FoldDotDot(result, system);
  return result;
}

std::string ReplaceFolderMacro(const std::string& text, const std::string& token,
                               const std::string& value, const std::string& tail) {
  const std::size_t found = PosText(token, text);
  if (found == 0) return text;
  const std::size_t after = found - 1 + token.size();
  bool keepTail = after < text.size();
  if (keepTail) {
    const char next = text[after];
    const bool listSeparator =
        next == text.front() && next == text.back() && next != '<' && !IsAsciiLetter(next);
    const bool tailFollows = value.empty() && text.compare(after, tail.size(), tail) == 0;
    keepTail = next != ' ' && !listSeparator && !tailFollows;
  }
  return ReplaceWithin(text, token, keepTail ? value + tail : value);
}

std::string FoldDotDot(const std::string& text, MacroSystem& system) {
  if (!HasDots(text)) return text;
  if ((text[0] == ',' || text[0] == '|') && SUB::FieldCount(text) > 0)
    return FoldListFields(text, system);
  return FullPathOrSame(text, system);
}

// One pass from the right: a backslash goes when the next kept character is one too. Only the
// characters to the left of a position are looked at as they were, so one pass gives what
// deleting one by one from the right would.
std::string CollapseBackslashes(const std::string& text) {
  if (text.size() <= 2) return text;
  const char first = text.front();
  const bool mayBeList = first == text.back();
  const std::string rest = text.substr(1);
  const std::size_t n = rest.size();
  std::vector<bool> dropped(n, false);
  std::size_t next = n - 2;
  for (std::size_t i = n - 2; i-- > 1;) {
    const bool pair = rest[i] == '\\' && rest[next] == '\\';
    const char before = rest[i - 1];
    if (pair && !IsLeadByte(before) && !(mayBeList && before == first))
      dropped[i] = true;
    else
      next = i;
  }
  // A doubled backslash at the start of the rest becomes one, unless the text is a list and the
  // pair opens its first field (a share, kept as in every other field).
  std::size_t second = 1;
  while (second < n && dropped[second]) ++second;
  const bool leadingPair = second < n && rest[0] == '\\' && rest[second] == '\\';
  if (leadingPair && !(mayBeList && first != '\\')) dropped[0] = true;
  std::string result(1, first);
  result.reserve(text.size());
  for (std::size_t i = 0; i < n; ++i)
    if (!dropped[i]) result += rest[i];
  return result;
}

std::string DateCodeText(char code, double now, const SysFacts::DateLocale& locale) {
  if (code == '0') {
    // Days since 1 January 2000, either way; a clock beyond the calendar gives nothing.
    const double days = std::fabs(now - 36526.0);
    if (!(days < 4e6)) return std::string();
    return std::to_string(static_cast<long long>(days));
  }
  const char* pattern = nullptr;
  switch (code) {
    case '#': pattern = "dd/mmmm/yyyy"; break;
    case '1': pattern = "dd-mm-yy"; break;
    case '2': pattern = "mm-dd-yy"; break;
    case '3': pattern = "yy-mm-dd"; break;
    case '4': pattern = "dd-mm-yyyy"; break;
    case '5': pattern = "mm-dd-yyyy"; break;
    case '6': pattern = "yyyy-mm-dd"; break;
    case '7': pattern = "yyyy-mm-dd hh:nn:ss"; break;
    default: return std::string();
  }
  return FormatDateTime(pattern, now, locale);
}
