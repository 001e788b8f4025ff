// CheckNetTime: compares the device clock with the network time every few
// seconds of game time and raises onCheatTime while the device clock runs more
// than ten minutes ahead (a clock moved forward to refill lives early, say).
// It also hands finished time queries to NetworkTime once a frame.
#pragma once

#include "platform/base/date_time.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace leapgrid {

class NetworkTime;

class CheckNetTime : public Component {
 public:
  CheckNetTime();

  Event<> onCheatTime;
  DateTime netTime;
  float checkInterval = 5.0f;
  // The clock checked; the shared one when none is set before Start.
  NetworkTime* networkTime = nullptr;

  // Asks for the network time, then checks every checkInterval seconds.
  Routine CheckNetDateTime();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace leapgrid
