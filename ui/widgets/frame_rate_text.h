// FPSText: shows the frame rate, "headText" followed by the number of frames
// drawn during the last second of real time (60 at first, before a second
// has passed), on whichever of its two labels exist.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace leapgrid {

class Text;

class FPSText : public Component {
 public:
  Handle<Text> text;
  Handle<Text> tmp;
  std::string headText;
  // Frames drawn since the last refresh.
  int frameCount = 0;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Show(int framesPerSecond);
  Routine Count();

  int windowStart_ = 0;
};

}  // namespace leapgrid
