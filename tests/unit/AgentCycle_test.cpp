// Tests for the order of one agent tick, with the steps recorded.
#include "agent/AgentCycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using agent::AgentState;
using agent::ShotStatus;

// Records the steps; the due test answers from a script, the question from a flag.
class Steps : public agent::AgentCycleSteps {
 public:
  // due is what the due test answers and yes is the answer to the question. When state is set, the
  // question runs a nested tick on it.
  ShotStatus due = ShotStatus::None;
  bool yes = true;
  AgentState* state = nullptr;
  std::vector<std::string> log;

  void JustDownloadInfoFile() override { log.push_back("info"); }
  void SetBoxFont() override {}
  void PostQuit() override { log.push_back("quit"); }
  // The logged count shows the tick counter after each tick has raised it.
  void TraceTimerCount(std::int32_t count) override { log.push_back("count " + std::to_string(count)); }
  void CheckTestMode() override {}
  ShotStatus ShotTimeStatus(const AgentState& s) override {
    // Records whether the forced flag was still set when the due test ran.
    log.push_back(s.forcedCheck ? "due? forced" : "due?");
    return due;
  }
  void TraceShotStatus(ShotStatus status) override {
    log.push_back("status " + std::to_string(static_cast<int>(status)));
  }
  // The expected logs in the tests show that the nested tick adds no step and changes no count.
  bool ConfirmCheck(ShotStatus) override {
    log.push_back("ask");
    // A tick that comes while the question is open is lost.
    if (state != nullptr) agent::RunAgentTick(*state, *this);
    return yes;
  }
  void PerformShot() override { log.push_back("shot"); }
};

// Clears the log first, so only the steps of these n ticks are returned.
std::vector<std::string> Ticks(AgentState& state, Steps& steps, int n) {
  steps.log.clear();
  for (int i = 0; i < n; ++i) agent::RunAgentTick(state, steps);
  return steps.log;
}

using Log = std::vector<std::string>;

// The counter starts at -3 and each tick raises it. The due test first runs when it reaches 1, on
// the fourth tick.
TEST(AgentCycle, FirstCheckOnTheFourthTickOrAfterTheSleep) {
  AgentState state;
  Steps steps;
  steps.due = ShotStatus::Check;
  EXPECT_EQ(Ticks(state, steps, 4),
            (Log{"count -2", "count -1", "count 0", "count 1", "due?", "status 1", "shot"}));
  AgentState slept;
  // From -5 the six ticks log counts -4 to 1 and then the three check steps, 9 entries in all,
  // with "count 1" at index 5.
  slept.timerCount = -5;  // "/SleepX=5"
  const Log log = Ticks(slept, steps, 6);
  EXPECT_EQ(log.size(), 9u);
  EXPECT_EQ(log[5], "count 1");
}

// The countdown drops on each tick, 2, 1, 0, -1, and the quit comes after that tick's shot. After
// that, -1 means no stop is pending.
TEST(AgentCycle, StopCountdownQuitsAfterTheThirdTickOnceTheTickIsOver) {
  AgentState state;
  state.timerCount = 5;
  state.stopCountdown = 2;
  Steps steps;
  steps.due = ShotStatus::Check;
  const Log log = Ticks(state, steps, 3);
  EXPECT_EQ(log.back(), "quit");
  EXPECT_EQ(std::count(log.begin(), log.end(), "quit"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "shot"), 3) << "the quitting tick still checks first";
  EXPECT_EQ(state.stopCountdown, -1);
  const Log after = Ticks(state, steps, 3);
  EXPECT_EQ(std::count(after.begin(), after.end(), "quit"), 0) << "no stop is pending any more";
}

// The nested tick leaves the counter at 6 and the countdown lowered only once, and busy is clear
// afterwards.
TEST(AgentCycle, ATickDuringTheQuestionChangesNothing) {
  AgentState state;
  state.timerCount = 5;
  state.stopCountdown = 4;
  state.transient[agent::kAskBeforeEachCheck] = 1;
  Steps steps;
  steps.state = &state;
  steps.due = ShotStatus::Check;
  EXPECT_EQ(Ticks(state, steps, 1), (Log{"count 6", "due?", "status 1", "ask", "shot"}));
  EXPECT_EQ(state.timerCount, 6);
  EXPECT_EQ(state.stopCountdown, 3);
  EXPECT_FALSE(state.busy);
  steps.yes = false;
  // Answering no skips the shot.
  EXPECT_EQ(Ticks(state, steps, 1), (Log{"count 7", "due?", "status 1", "ask"}));
}

TEST(AgentCycle, ManualCheckAsksAndResetsTheCount) {
  AgentState state;
  state.timerCount = 40;
  state.forcedCheck = true;
  state.checkMode = agent::kCheckRequested;
  Steps steps;
  steps.due = ShotStatus::Check;
  // A requested manual check sets the counter back, so 40 becomes 1. It then asks before the shot.
  EXPECT_EQ(Ticks(state, steps, 1), (Log{"count 1", "due? forced", "status 1", "ask", "shot"}));
  EXPECT_EQ(state.checkMode, agent::kCheckScheduled);
  EXPECT_FALSE(state.forcedCheck) << "cleared by every due test";
  steps.due = ShotStatus::None;
  EXPECT_EQ(Ticks(state, steps, 1), (Log{"count 2", "due?", "status 0"}));
}

// A single check performs the shot and turns automatic checks off.
TEST(AgentCycle, SingleCheckSwitchesAutomaticChecksOffAndInfoOnlyTicksDoNothingElse) {
  AgentState state;
  state.timerCount = 1;
  Steps steps;
  steps.due = ShotStatus::SingleCheck;
  EXPECT_EQ(Ticks(state, steps, 1), (Log{"count 2", "due?", "status 2", "shot"}));
  EXPECT_FALSE(state.automaticChecks);

  state.justDownloadInfoFile = true;
  state.stopCountdown = 0;
  // A tick that only fetches the INFO file neither counts nor lowers the countdown, and it clears
  // its flag.
  EXPECT_EQ(Ticks(state, steps, 1), (Log{"info"}));
  EXPECT_FALSE(state.justDownloadInfoFile);
  EXPECT_EQ(state.timerCount, 2);
  EXPECT_EQ(state.stopCountdown, 0) << "the countdown waits for a full tick";
}

}  // namespace
