// AgentTick: one beat of the working copy's timer; the order lives in AgentCycle, the steps here
// reach the system.
#include <windows.h>

#include "agent/AgentCycle.h"
#include "agent/AgentSteps.h"
#include "agent/win/AgentControl.h"
#include "agent/win/AgentDownload.h"
#include "agent/win/AgentShot.h"
#include "agent/win/AgentWindow.h"
#include "ui/KMsgBoxFont.h"
#include "util/KDebug.h"

namespace {

class SystemCycleSteps final : public agent::AgentCycleSteps {
 public:
  explicit SystemCycleSteps(const AgentWindow& window) : window_(window) {}

  void JustDownloadInfoFile() override { agent::JustDownloadInfoFile(window_); }
  void SetBoxFont() override {
    const agent::BoxFont font = agent::BoxFontNow();
    SetMessageBoxFont(font.face, font.points, font.charset);
  }
  void PostQuit() override { PostQuitMessage(0); }
  void TraceTimerCount(std::int32_t count) override {
    TracePid() << " AutoUpdateTimerCount=" << std::to_string(count) << EndLine;
  }
  void CheckTestMode() override { ::CheckTestMode(false); }
  agent::ShotStatus ShotTimeStatus(const agent::AgentState& state) override {
    return agent::ShotTimeStatusNow(state);
  }
  void TraceShotStatus(agent::ShotStatus status) override {
    TracePid() << " ShotTimeStatus=" << std::to_string(static_cast<int>(status)) << EndLine;
  }
  bool ConfirmCheck(agent::ShotStatus status) override { return agent::ConfirmCheck(status); }
  void PerformShot() override { agent::PerformShot(window_); }

 private:
  const AgentWindow& window_;
};

}  // namespace

void AgentTick(const AgentWindow& window) {
  SystemCycleSteps steps(window);
  agent::RunAgentTick(agent::State(), steps);
}
