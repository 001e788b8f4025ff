// What the remote settings need of the tutorial video player (app/video):
// the list of video addresses. The main scene plugs the real player in;
// until then the null one stands in.
#pragma once

#include <string>
#include <vector>

#include "platform/base/log.h"

namespace leapgrid {

class TutorialVideoPort {
 public:
  virtual ~TutorialVideoPort() = default;
  // The addresses in play order; replaces the list the player had.
  virtual void SetVideoUrls(std::vector<std::string> urls) = 0;
};

// No video player: the list is logged and dropped.
class NullTutorialVideo final : public TutorialVideoPort {
 public:
  void SetVideoUrls(std::vector<std::string> urls) override {
    log::Info("No video player: " + std::to_string(urls.size()) + " video addresses dropped");
  }
  static NullTutorialVideo& Shared() {
    static NullTutorialVideo none;
    return none;
  }
};

}  // namespace leapgrid
