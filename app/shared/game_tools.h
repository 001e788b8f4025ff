// GameTools: small services used all over the game.
//
// A static class. The only state it keeps is the pause reasons with the speed
// and pause factors (and, once the engine exists, its physics query buffers).
// Everything runs on the main thread; nothing here is guarded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace leapgrid {

class GameTools {
 public:
  GameTools() = delete;

  // --- Translation -------------------------------------------------------

  // The current language's text for the Chinese UI text `text`. The lookup
  // key is RemoveSpecialCharacter(text) without trailing white space. An
  // empty text comes back as is; a missing or empty entry logs
  // "Trans error: " + text and gives `text` back, so the Chinese text shows.
  // A number inside a translated text is put in by the caller afterwards,
  // replacing the sample number the entry carries (e.g. "30").
  static std::string GetTranslation(std::string_view text);

  // `text` with each of ！？：、。，；‘’“” replaced by one space.
  static std::string RemoveSpecialCharacter(std::string_view text);

  // --- Pause and speed ---------------------------------------------------
  //
  // The game is paused while at least one named reason is held. Reasons form
  // a multiset: every GamePause(x) needs its own GameResume(x). The engine's
  // time scale is always timeScaleMultipy * gamePauseTimeScale.

  // Reasons now held, in the order taken; duplicates allowed.
  static inline std::vector<std::string> PauseId;
  // Game speed factor set by ChangeTimeScale(scale).
  static inline float timeScaleMultipy = 1.0f;
  // 0 while any pause reason is held, 1 otherwise.
  static inline int32_t gamePauseTimeScale = 1;

  static void GamePause(std::string_view pauseId);
  // Removes the first entry equal to `pauseId` (nothing when none is held).
  static void GameResume(std::string_view pauseId);
  static void ChangeTimeScale(float scale);
  // Writes timeScaleMultipy * gamePauseTimeScale to the engine's time scale.
  static void ChangeTimeScale();
  static bool IsPause();

  // The one seam through which the pause and speed reach the engine: the
  // engine installs a function that sets its time scale. Until then (and in
  // tests without an engine) the value is only remembered in
  // AppliedTimeScale(). An empty function removes the applier.
  using TimeScaleApplier = std::function<void(float)>;
  static void SetTimeScaleApplier(TimeScaleApplier applier);
  // The time scale written by the last ChangeTimeScale (1 before any).
  static float AppliedTimeScale();
  // Drops every pause reason and sets both factors and the applied time
  // scale back to 1 without calling the applier; for tests and a fresh run.
  static void ResetPauseState();
};

}  // namespace leapgrid
