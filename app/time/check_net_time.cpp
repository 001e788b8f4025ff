/*
 * Runs two loops over one shared clock: the per-frame poll applies finished queries, and the
 * coroutine reads the result at each interval and compares it with the device clock.
 */
#include "app/time/check_net_time.h"

#include "app/time/network_time.h"
#include "platform/base/log.h"

namespace leapgrid {
namespace {

constexpr TimeSpan kAllowedLead = TimeSpan::FromTicks(10 * TimeSpan::TicksPerMinute);

}  // namespace

CheckNetTime::CheckNetTime() : netTime(DateTime::Now()) {}

void CheckNetTime::Start() {
  if (networkTime == nullptr) networkTime = &NetworkTime::GetInstance();
  StartCoroutine(CheckNetDateTime());
}

void CheckNetTime::Update() {
  if (networkTime != nullptr) networkTime->Poll();
}

Routine CheckNetTime::CheckNetDateTime() {
  networkTime->InitTime();
  for (;;) {
    co_await WaitForSeconds(checkInterval);
    netTime = networkTime->GetCurrentTime();
    // Positive when the device is ahead: 11 minutes raises the event, while exactly 10 or a clock
    // behind does not.
    const TimeSpan difference = DateTime::Now() - netTime;
    log::Info("本地时间与网络时间相差" + std::to_string(difference.TotalSeconds()) + "s");
    if (difference > kAllowedLead) onCheatTime.Invoke();
  }
}

}  // namespace leapgrid
