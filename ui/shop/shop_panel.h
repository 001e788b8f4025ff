// ShopPanel: the shop, one catalogue item at a time with arrows to page
// through them, and buttons to buy it with coins, to get it through a
// rewarded ad and to switch to an owned role.
//
// Coins and lives move through game control (AddCoin, AddHealth), ads
// through its PlayAds (the ad policy decides whether a video plays), and a
// new role reaches the character at once through its role-changed event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ui/shop/shop_item.h"

namespace leapgrid {

class Button;
class Image;
class Text;

class ShopPanel : public Component {
 public:
  static constexpr const char* kNotEnoughCoinsTip = "金币不足";
  // The medal may be earned through an ad after this many clears.
  static constexpr int32_t kMedalAdWins = 30;

  // --- Display parts (scene) -----------------------------------------------------

  Handle<Image> itemImage;
  Handle<Text> desText;
  Handle<Text> priceText;
  ObjectHandle priceIcon;
  Handle<Button> leftArrow;
  Handle<Button> rightArrow;
  Handle<Button> buyButton;
  Handle<Button> adsButton;
  Handle<Button> useButton;
  ObjectHandle ownedMark;
  ObjectHandle inUseMark;
  Handle<Button> backButton;
  // The player's coins, so a price can be weighed against them.
  Handle<Text> coinText;

  // --- State -------------------------------------------------------------------------

  std::vector<ShopItem> shopItems;
  int32_t index = 0;
  bool hasStart = false;

  void OnLeftArrowClick();
  void OnRightArrowClick();
  void OnBuyButtonClick();
  void OnAdsBuyButtonClick();
  void OnUseButtonClick();
  void ApplyItem(const ShopItem& shopItem);
  // Shows the item at `index` and what the player can do with it.
  void RefreshPanel();

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  const ShopItem* Current() const;
};

}  // namespace leapgrid
