// What the player meets where a panel of later work is not plugged in yet:
// the tip "即将开放" ("coming soon"), which closes and leaves the player where
// they were, so no button leads to a dead end. Each stands in for one port
// until the real panel replaces it in the main scene.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/handle.h"
#include "ui/panel_ports.h"

namespace leapgrid {

inline constexpr const char* kComingSoonTip = "即将开放";

// The tip, not pausing; `onClosed` runs when the player closes it.
void ShowComingSoon(std::function<void()> onClosed = {});

// Shows the panel object when there is one, else the tip.
void ShowPanelOrComingSoon(const ObjectHandle& panel);

// The collections: the start screen hid itself to open them; the tip brings it back.
class ComingSoonCollectionPanel final : public CollectionPanelPort {
 public:
  void Show() override;
  bool IsActive() const override { return false; }
  void GetDatas() override {}
  void RefreshSelectedLevelItemUI() override {}
  static ComingSoonCollectionPanel& Shared();
};

class ComingSoonAddToFavoritePanel final : public AddLevelToFavoritePanelPort {
 public:
  void Show(int32_t levelId) override;
  static ComingSoonAddToFavoritePanel& Shared();
};

class ComingSoonCommentPanel final : public CommentPanelPort {
 public:
  void Show(const std::string& levelId) override;
  static ComingSoonCommentPanel& Shared();
};

}  // namespace leapgrid
