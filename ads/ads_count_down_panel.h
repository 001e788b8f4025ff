// AdsCountDownPanel: grants a reward after a count-down, where a rewarded
// video cannot be played. It shows the remaining whole seconds (30, 29 ... 1),
// one per second of real time (so also while the game is paused); at 0 it
// runs onCompleted, counts the completed count-down in the app record
// (adsCountDown, todayAdsCountDown) and hides itself.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace leapgrid {

class Text;

class AdsCountDownPanel : public Component {
 public:
  static constexpr float kDefaultSeconds = 30.0f;

  Handle<Text> countdownText;
  float countDownTime = kDefaultSeconds;
  std::function<void()> onCompleted;

  // Shows the panel and counts `time` seconds down, replacing a running count.
  void StartCountDown(float time, std::function<void()> onEnd);
  // Stops the count and forgets onCompleted; the panel stays as it is.
  void Stop();
  bool isCounting() const { return counting_; }

 protected:
  void Update() override;

 private:
  Routine CountDown();
  void ShowRemaining();

  RoutineHandle routine_;
  bool counting_ = false;
  bool finished_ = false;
};

}  // namespace leapgrid
