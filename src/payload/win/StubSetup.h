// StubSetup: RunSetup, which extracts a setup file, starts the installer engine with its command
// line, waits for the engine and its dialogs, takes over its exit code and reads its success
// signal.
#pragma once

#include <string>

struct SetupContext;

// Extracts sourceFile into folder (or into a roomier drive's folder when folder's drive has no
// room) and runs the engine it carries. Unless ctx.hide, the user sees the window and the space
// question, and the engine is shown. extraArgs: text for the engine's command line. True when the
// engine was started and deleted the hand-off atom. A run that starts no engine gets the exit
// code that says why.
bool RunSetup(const SetupContext& ctx, const std::string& folder, const std::string& sourceFile,
              const std::string& agentName, const std::string& extraArgs);
