// AgentCommands: the command table of "wm_AgentMsg".
#include "agent/AgentCommands.h"

#include <algorithm>

namespace agent {
namespace {

// Reads one schedule key of the ORIGINAL file afresh and keeps its low 32 bits, so 4294967297 in
// the file reaches the caller as 1.
std::int32_t ReadOriginalLow32(const IniSource& source, const SettingsPaths& files,
                               const SettingKey& key) {
  return Low32(ReadInteger(source, files.original, key));
}

// Commands 4 to 11 answer with a value from the files or the state. Any other number returns
// false, so RunCommand tries the next group.
bool ReadCommand(std::int32_t command, const AgentState& state, const IniSource& source,
                 const SettingsPaths& files, std::int32_t& result) {
  switch (command) {
    case 4: result = ReadLow32(source, files.original, original::kVersionOriginal); return true;
    case 5: result = ReadLow32(source, files.info, info::kVersionNew); return true;
    case 7: result = state.stage; return true;
    case 8: result = ReadOriginalLow32(source, files, original::kProbeSecondsInterval); return true;
    case 9: result = ReadOriginalLow32(source, files, original::kReAskSecondsInterval); return true;
    case 10: result = ReadOriginalLow32(source, files, original::kProbeSecondsLast); return true;
    case 11: result = ReadOriginalLow32(source, files, original::kReAskSecondsLast); return true;
    default: return false;
  }
}

// Commands 12 to 15 write a schedule key into the ORIGINAL file. The caller gets 0 whatever the
// write returns.
bool WriteCommand(std::int32_t command, AgentState& state, IniSink& sink,
                  const SettingsPaths& files, std::int32_t value) {
  switch (command) {
    case 12: WriteOriginal(sink, files.original, OriginalWrite::kProbeSecondsInterval, value); return true;
    case 13: WriteOriginal(sink, files.original, OriginalWrite::kReAskSecondsInterval, value); return true;
    case 14:
      // Whoever sets the last check time means it, also for this run's own memory of it.
      WriteOriginal(sink, files.original, OriginalWrite::kProbeSecondsLast, value);
      // NextCheckTime takes the later of the file's time and this memory. Without this line, an
      // earlier time would be masked: with memory at 5000 and the file set to 1000, the next check
      // would still wait from 5000.
      state.lastCheckInMemory = value;
      return true;
    case 15: WriteOriginal(sink, files.original, OriginalWrite::kReAskSecondsLast, value); return true;
    default: return false;
  }
}

// Commands 20 to 25 set the transient settings 0 to 5.
bool TransientCommand(std::int32_t command, AgentState& state, std::int32_t value) {
  if (command < 20 || command > 25) return false;
  // Command 20 maps to position 0. Only the low byte is kept, so 256 stores 0 and -1 stores 255,
  // the not-set value that hands the choice back to the INFO file.
  state.transient[static_cast<std::size_t>(command - 20)] = static_cast<std::uint8_t>(value & 0xFF);
  return true;
}

void StateCommand(std::int32_t command, AgentState& state, std::int32_t value) {
  switch (command) {
    case 30: state.stopCountdown = value; break;
    case 31:
      state.forcedCheck = true;
      // A counter of at least 1 stays above 0 once the tick raises it. The next tick therefore
      // runs the due test, and there the forced flag makes the check due.
      state.timerCount = std::max<std::int32_t>(state.timerCount, 1);
      if (value == 2) state.checkMode = kCheckRequested;
      break;
    case 32: state.justDownloadInfoFile = true; break;
    default: break;
  }
}

}  // namespace

std::int32_t RunCommand(AgentState& state, const IniSource& source, IniSink& sink,
                        const SettingsPaths& files, std::int32_t command, std::int32_t value) {
  std::int32_t result = 0;
  // Reads return their value. Every other command returns 0, and the groups are tried in order
  // until one claims the number.
  if (ReadCommand(command, state, source, files, result)) return result;
  if (WriteCommand(command, state, sink, files, value)) return 0;
  if (TransientCommand(command, state, value)) return 0;
  StateCommand(command, state, value);
  return 0;
}

}  // namespace agent
