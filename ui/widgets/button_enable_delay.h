// ButtonEnableDelay: each time it is shown, keeps `button` locked for
// delayTime whole seconds of real time (so also while the game is paused),
// counting down on delayText beside delayImage (3, 2, 1), then unlocks it.
// A delayTime of 0 or less unlocks at once.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace leapgrid {

class Button;
class Text;

class ButtonEnableDelay : public Component {
 public:
  Handle<Button> button;
  int delayTime = 0;
  Handle<Text> delayText;
  ObjectHandle delayImage;

 protected:
  void OnEnable() override;

 private:
  Routine CountDown();
  void Unlock();
};

}  // namespace leapgrid
