// KProgBar: the arithmetic of the progress display and the relay's forwarding.
#include "ui/KProgBar.h"

namespace progress {

namespace {

// A bar's own step, repeated: past the end it carries over by the range's span.
std::int64_t StepByStep(std::int64_t position, std::int64_t steps, std::int64_t stepSize,
                        std::int64_t low, std::int64_t high) {
  for (std::int64_t i = 0; i < steps && stepSize != 0 && high > low; ++i) {
    position += stepSize;
    if (position > high) position = low + (position - high);
  }
  return position;
}

}  // namespace

std::uint16_t MainBarMaximum(std::int64_t maximum) {
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(maximum) & 0xFFFF);
}

int NextActivity(int counter) {
  return counter >= kActivityMax || counter < 0 ? 0 : counter + 1;
}

std::int64_t PositionAfterSteps(std::int64_t position, std::int64_t steps, std::int64_t stepSize,
                                std::int64_t low, std::int64_t high) {
  if (steps <= 0 || stepSize <= 0 || high <= low || position < low || position > high)
    return StepByStep(position, steps, stepSize, low, high);
  const std::int64_t span = high - low;
  const std::int64_t reached = position - low + steps * stepSize;
  if (stepSize > span) return StepByStep(position, steps, stepSize, low, high);
  // Each step past the end carries over by the span: the bar goes round, keeping the excess.
  return reached <= span ? low + reached : low + (reached - 1) % span + 1;
}

}  // namespace progress

void TProgBar::SetRange(std::int64_t position, std::int64_t maximum) {
  if (procedure_ != nullptr) procedure_(progress::kSet, 0, maximum, position, 1, std::string());
}

void TProgBar::StepIt() {
  if (procedure_ != nullptr) procedure_(progress::kStep, 0, 0, 0, 0, std::string());
}

void TProgBar::Advance(std::int64_t steps) {
  if (procedure_ != nullptr && steps > 0)
    procedure_(progress::kAdvance, 0, 0, 0, steps, std::string());
}
