// Where the game's analytics events go: started once with the build's key and
// channel, then named events with one text value each. Implementations never
// block the caller and never lose an accepted event.
#pragma once

#include <string>

namespace leapgrid {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Start(const std::string& appKey, const std::string& channel) = 0;
  virtual void SendEvent(const std::string& eventId, const std::string& value) = 0;
};

}  // namespace leapgrid
