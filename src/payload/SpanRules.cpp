// SpanRules: the path and command line of the spanned launcher's copy.
#include "payload/SpanRules.h"

#include "util/PathText.h"
#include "util/Text.h"

// Example: folder C:\Temp\SETUP_1234 and program D:\Setup.exe give C:\Temp\SETUP_1234\Y_Setup.exe.
std::string SpanCopyPath(const std::string& setupFolder, const std::string& programPath) {
  return SetTrailingBackslash(setupFolder, true) + "Y_" + FileNamePart(programPath);
}

std::string SpanCopyArguments(const std::string& arguments, const std::string& programPath) {
  return arguments + " /SpanCdLvl=2 /SpanDiskFName1=\"" + programPath + ".001\"" +
         " /OriginExe=\"" + programPath + "\"";
}

// The trim removes the leading blank that SpanCopyArguments produces when the original argument
// list is empty.
std::string SpanCopyCommandLine(const std::string& copyPath, const std::string& arguments) {
  return copyPath + " " + Trim(arguments);
}
