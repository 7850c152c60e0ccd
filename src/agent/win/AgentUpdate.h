// AgentUpdate: the update itself (offer, download, shut-down, install, record, restart), the
// notice of a release that is only announced, and the agent's own restart after an update.
#pragma once

struct AgentWindow;

namespace agent {

// True when the installer ran and reported success.
bool PerformAutoUpdate(const AgentWindow& window);
// Fetches and shows the notice of the release.
void PerformAutoInform(const AgentWindow& window);
// Starts the plain agent again (it makes a new working copy) and closes this one.
void ReStartAutoUpdateExe(const AgentWindow& window);

}  // namespace agent
