/*
 * Keeps a list of pause reasons and derives one time scale from it and a speed multiplier.
 * Pausing, resuming and changing speed all end in the same recalculation, which stores the product
 * and passes it to the applier if one is set.
 */
#include <algorithm>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"

namespace leapgrid {
namespace {

GameTools::TimeScaleApplier& Applier() {
  // A function-local static is constructed on first use, so it is ready even during static
  // initialization elsewhere.
  static GameTools::TimeScaleApplier applier;
  return applier;
}

float g_appliedTimeScale = 1.0f;

}  // namespace

void GameTools::GamePause(std::string_view pauseId) {
  PauseId.emplace_back(pauseId);
  gamePauseTimeScale = 0;
  ChangeTimeScale();
  log::Info("GamePause: " + std::string(pauseId));
}

void GameTools::GameResume(std::string_view pauseId) {
  const auto held = std::find(PauseId.begin(), PauseId.end(), pauseId);
  // Erases one entry only: a reason paused twice must be resumed twice.
  if (held != PauseId.end()) PauseId.erase(held);
  if (PauseId.empty()) gamePauseTimeScale = 1;
  ChangeTimeScale();
  log::Info("GameResume: " + std::string(pauseId));
}

void GameTools::ChangeTimeScale(float scale) {
  timeScaleMultipy = scale;
  ChangeTimeScale();
}

void GameTools::ChangeTimeScale() {
  // The pause factor is 0 or 1, so speed 2 gives 0 while paused and 2 again after the last resume.
  g_appliedTimeScale = timeScaleMultipy * static_cast<float>(gamePauseTimeScale);
  if (Applier()) Applier()(g_appliedTimeScale);
}

bool GameTools::IsPause() { return !PauseId.empty(); }

void GameTools::SetTimeScaleApplier(TimeScaleApplier applier) { Applier() = std::move(applier); }

float GameTools::AppliedTimeScale() { return g_appliedTimeScale; }

// Does not call the applier, and leaves it installed.
void GameTools::ResetPauseState() {
  PauseId.clear();
  timeScaleMultipy = 1.0f;
  gamePauseTimeScale = 1;
  g_appliedTimeScale = 1.0f;
}

}  // namespace leapgrid
