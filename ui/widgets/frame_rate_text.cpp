/*
 * Counts frames as the difference between the engine's frame counter and windowStart_, which a
 * coroutine moves forward after each real-time second.
 */
#include "ui/widgets/frame_rate_text.h"

#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace leapgrid {

void FPSText::OnEnable() {
  // The frame it is shown in began before the second it measures.
  windowStart_ = time().frameCount();
  frameCount = 0;
  StartCoroutine(Count());
}

void FPSText::Update() { frameCount = time().frameCount() - windowStart_; }

void FPSText::Show(int framesPerSecond) {
  const std::string shown = headText + std::to_string(framesPerSecond);
  if (Text* label = text.Get()) label->SetText(shown);
  if (Text* label = tmp.Get()) label->SetText(shown);
}

Routine FPSText::Count() {
  Show(60);
  for (;;) {
    co_await WaitForSecondsRealtime{1.0f};
    // Worked out again here so the figure does not depend on whether Update has already run this
    // frame.
    frameCount = time().frameCount() - windowStart_;
    Show(frameCount);
    windowStart_ = time().frameCount();
    frameCount = 0;
  }
}

}  // namespace leapgrid
