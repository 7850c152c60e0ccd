// AgentTestMode: the per-user test mode of the update agent. It is on for one day at a time: the
// registry value "TestMode" is "1" and "TestModeDate" names today in the form of DateDMonY. The
// registry is read again only when asked to (forced) or after 30 seconds of quiet.
#pragma once

#include <cstdint>
#include <string>

namespace agent {

// Quiet time, on the system tick count, before an unforced check reads the registry again.
constexpr std::uint32_t kTestModeQuietMs = 30000;

// The three registry values as read (their defaults when they cannot be read).
struct TestModeValues {
  std::string testMode = "0";
  std::string testModeDate;
  std::string testModeURL;
};

struct TestModeState {
  bool testMode = false;
  std::string testModeURL;
  std::uint32_t lastReadTicks = 0;  // tick count at the previous check
};

// Whether this check reads the registry: forced, or more than 30 seconds since the previous check
// (tick counts that wrap around are measured across the wrap).
bool TestModeReadDue(bool forced, std::uint32_t nowTicks, std::uint32_t lastReadTicks);

// Whether the values switch test mode on on the day whose DateDMonY text is today.
bool TestModeOn(const TestModeValues& values, const std::string& today);

// One check: when due, takes the mode and location from the values; in every case the check's
// tick count becomes the last read, so checks within 30 seconds of each other push the next read
// further out. Returns the test mode.
bool CheckTestModeAt(TestModeState& state, bool forced, std::uint32_t nowTicks,
                     const TestModeValues& values, const std::string& today);

}  // namespace agent
