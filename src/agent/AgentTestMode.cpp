#include "agent/AgentTestMode.h"

namespace agent {

bool TestModeReadDue(bool forced, std::uint32_t nowTicks, std::uint32_t lastReadTicks) {
  return forced || static_cast<std::uint32_t>(nowTicks - lastReadTicks) > kTestModeQuietMs;
}

bool TestModeOn(const TestModeValues& values, const std::string& today) {
  return values.testMode == "1" && !today.empty() && values.testModeDate == today;
}

bool CheckTestModeAt(TestModeState& state, bool forced, std::uint32_t nowTicks,
                     const TestModeValues& values, const std::string& today) {
  if (TestModeReadDue(forced, nowTicks, state.lastReadTicks)) {
    state.testMode = TestModeOn(values, today);
    state.testModeURL = values.testModeURL;
  }
  state.lastReadTicks = nowTicks;
  return state.testMode;
}

}  // namespace agent
