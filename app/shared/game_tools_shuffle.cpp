#include "app/shared/game_tools.h"
#include "platform/base/date_time.h"
#include "platform/base/random.h"

namespace leapgrid {

void GameTools::ReseedRandomForShuffle() {
  // The sum wraps like 32-bit integer arithmetic; only the low bits of the
  // clock matter.
  const auto offset = static_cast<uint32_t>(Random::Range(-100000, 100000));
  const auto clockBits = static_cast<uint32_t>(static_cast<uint64_t>(DateTime::Now().Ticks()));
  Random::InitState(static_cast<int32_t>(offset + clockBits));
}

}  // namespace leapgrid
