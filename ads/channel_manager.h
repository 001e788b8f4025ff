// ChannelManager: the distribution channel the build was made for. The ad
// mediator, the analytics adapter and the title-data reader read it; it is
// written into the save's ApplicationData so it travels with cloud saves.
// ChannelAction fires scene events for the channels it lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/single_instance.h"

namespace leapgrid {

class Text;

class ChannelManager : public SingleInstance<ChannelManager> {
 public:
  enum class Channel : int32_t { Taptap, Haoyou, Momoyu, _4399, Google, AppStore, Test, Taptap_EN, Kukupao };

  // The build's channel (a build setting).
  Channel channel = DefaultChannel();
  // Shows "C_<number>" when set and empty at creation.
  Handle<Text> channelText;

  std::string GetChannelName() const { return ChannelName(channel); }

  static std::string ChannelName(Channel channel);
  // The build setting's channel; Test when it names none.
  static Channel DefaultChannel();

 protected:
  void Awake() override;
  void Start() override;
};

struct ChannelActionItem {
  std::vector<ChannelManager::Channel> channels;
  Event<> channelEvent;
};

class ChannelAction : public Component {
 public:
  std::vector<ChannelActionItem> channelActionItems;

 protected:
  void Start() override;
};

}  // namespace leapgrid
