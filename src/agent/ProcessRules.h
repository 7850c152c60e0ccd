// ProcessRules: the portable half of process control: when a running program matches a name, and
// how the main window of a process is chosen among its top-level windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Stands for a missing short form of the name: no short path equals it.
constexpr const char* kNoShortName = "*XX*";

// What is known of a name before the processes are walked.
struct ProcessName {
  std::string name;
  std::string shortName;  // the short (8.3) form of name; kNoShortName when it has none
};

// The name with its short form; an empty shortForm (the file does not exist) disables that test.
ProcessName MakeProcessName(const std::string& name, const std::string& shortForm);

// True when the process whose program file is imagePath (short form imageShort) matches: the
// name equals the full path, or its file-name part (not in full-path-only mode), or the short
// forms are equal. Texts compare trimmed and ignoring letter case.
bool ProcessMatches(const ProcessName& name, const std::string& imagePath,
                    const std::string& imageShort, bool fullPathOnly);

// What the main-window choice needs to know of one collected window.
struct WindowLook {
  std::uintptr_t rootOwner = 0;  // top of its owner chain, 0 when it has no owner
  bool titled = false;
  bool visible = false;
};

// Collects the top-level windows of one process and scores them: a window that other collected
// windows have as their root owner gains 4 for each, a title 2 and visibility 1. The best score
// wins, the first collected on a tie, and a window scoring 0 never.
class TAnalizer {
 public:
  static constexpr int kMaxWindows = 2001;

  TAnalizer();
  void Clear();

  std::uint32_t ProcessId() const { return processId_; }
  void SetProcessId(std::uint32_t id) { processId_ = id; }
  int Count() const { return count_; }
  std::uintptr_t Window(int index) const { return windows_[index]; }
  std::uint16_t Score(int index) const { return scores_[index]; }

  // Appends a window; false (and nothing kept) once kMaxWindows are held.
  bool Add(std::uintptr_t window);
  // Scores the collected windows; looks[i] describes Window(i).
  void ScoreWindows(const WindowLook* looks);
  // The best-scoring window, 0 for none.
  std::uintptr_t Best() const;

 private:
  std::unique_ptr<std::uintptr_t[]> windows_;
  std::unique_ptr<std::uint16_t[]> scores_;
  int count_ = 0;
  std::uint32_t processId_ = 0;
};
