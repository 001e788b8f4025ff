/*
 * Runs the count in a routine and completes it in Update. The routine lowers countDownTime and
 * finally sets finished_; the next Update then records the count-down, hides the panel and pays.
 */
#include "ads/ads_count_down_panel.h"

#include <cmath>
#include <string>

#include "data/game_data_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace leapgrid {

void AdsCountDownPanel::StartCountDown(float time, std::function<void()> onEnd) {
  // Ends a running count first, so its routine cannot lower the new time and its reward is dropped
  // unpaid.
  Stop();
  countDownTime = time;
  onCompleted = std::move(onEnd);
  gameObject().SetActive(true);
  counting_ = true;
  routine_ = StartCoroutine(CountDown());
}

void AdsCountDownPanel::Stop() {
  if (counting_) StopCoroutine(routine_);
  counting_ = false;
  finished_ = false;
  onCompleted = nullptr;
}

void AdsCountDownPanel::ShowRemaining() {
  // Rounds up, so a count from 2.5 shows 3, 2, 1 and never 0.
  if (Text* text = countdownText.Get()) text->SetText(std::to_string(static_cast<int>(std::ceil(countDownTime))));
}

Routine AdsCountDownPanel::CountDown() {
  while (countDownTime > 0.0f) {
    ShowRemaining();
    co_await WaitForSecondsRealtime{1.0f};
    countDownTime -= 1.0f;
  }
  // Finished in Update: hiding the panel from inside its own routine would end the routine mid-step.
  finished_ = true;
}

void AdsCountDownPanel::Update() {
  if (!finished_) return;
  finished_ = false;
  counting_ = false;
  // Taken first: the reward may start another count-down.
  std::function<void()> reward = std::move(onCompleted);
  onCompleted = nullptr;
  ApplicationData& app = GameDataManager::appData;
  ++app.adsCountDown;
  ++app.todayAdsCountDown;
  GameDataManager::SaveAppData();
  // Hidden before the reward runs: a count-down started by the reward shows the panel again, and
  // hiding it afterwards would undo that.
  gameObject().SetActive(false);
  if (reward) reward();
}

}  // namespace leapgrid
