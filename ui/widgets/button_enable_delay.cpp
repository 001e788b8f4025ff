/*
 * Locks a button on enable and leaves the wait to a coroutine that rewrites the label once a
 * second; the zero-delay path and the coroutine both finish in Unlock.
 */
#include "ui/widgets/button_enable_delay.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace leapgrid {

void ButtonEnableDelay::OnEnable() {
  if (Button* b = button.Get()) b->SetInteractable(false);
  if (GameObject* image = delayImage.Get()) image->SetActive(true);
  if (Text* text = delayText.Get()) text->SetText(std::to_string(delayTime));
  if (delayTime <= 0) {
    Unlock();
    return;
  }
  StartCoroutine(CountDown());
}

Routine ButtonEnableDelay::CountDown() {
  // With delayTime 3 the label, already showing 3, becomes 2, 1, then 0, which Unlock blanks
  // within the same resume.
  for (int remaining = delayTime; remaining > 0;) {
    co_await WaitForSecondsRealtime{1.0f};
    --remaining;
    if (Text* text = delayText.Get()) text->SetText(std::to_string(remaining));
  }
  Unlock();
}

void ButtonEnableDelay::Unlock() {
  if (GameObject* image = delayImage.Get()) image->SetActive(false);
  if (Text* text = delayText.Get()) text->SetText(std::string());
  if (Button* b = button.Get()) b->SetInteractable(true);
}

}  // namespace leapgrid
