// The null ad policy game control starts with.
#include <fmt/format.h>

#include "platform/base/log.h"
#include "play/ad_policy_port.h"

namespace leapgrid {

// The callback is dropped without being called, so whatever the caller hangs on completion does
// not happen; the log line is the only trace.
void NullAdPolicy::PlayAd(std::function<void()> onCompleted, const std::string& adsType) {
  (void)onCompleted;
  log::Info(fmt::format("No ad network: {} ad not played", adsType));
}

void NullAdPolicy::ShowAdsCountDownPanel(float waitTime, std::function<void()> onEnd) {
  (void)waitTime;
  (void)onEnd;
}

void NullAdPolicy::HideAdsCountDownPanel() {}

NullAdPolicy& NullAdPolicy::Shared() {
  // Built on the first call and shared by later ones.
  static NullAdPolicy policy;
  return policy;
}

}  // namespace leapgrid
