/*
 * Shows one item of the shop's catalogue at a time and turns button presses into purchases, ad
 * rewards and role changes. Start takes a copy of the catalogue, and from then on Current reads
 * the item at `index` out of that copy. The coin, ad and use buttons all end in ApplyItem, which
 * grants the item without charging for it. RefreshPanel then redraws everything from the global
 * player data, so whoever changes that data while the shop is open must call it again.
 */
#include "ui/shop/shop_panel.h"

#include <algorithm>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "play/sim/player.h"
#include "ui/translated_tip.h"

namespace leapgrid {

namespace {

void Show(const ObjectHandle& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

void Show(const Handle<Button>& button, bool shown) {
  if (Button* b = button.Get()) b->gameObject().SetActive(shown);
}

bool Owns(int32_t role) {
  const auto& roles = GameDataManager::playerData.roles;
  return std::find(roles.begin(), roles.end(), role) != roles.end();
}

}  // namespace

// Null for an empty catalogue or an index outside it, which callers must check. The pointer leads
// into `shopItems`, so it goes stale if the vector changes.
const ShopItem* ShopPanel::Current() const {
  if (index < 0 || index >= static_cast<int32_t>(shopItems.size())) return nullptr;
  return &shopItems[static_cast<size_t>(index)];
}

// The list must be filled before RefreshPanel, which would otherwise find no item. If the resource
// does not load, `shopItems` stays as it was.
void ShopPanel::Start() {
  if (auto catalogue = engine().resources().Load<ShopItemSO>(ShopItemSO::kResourceName)) shopItems = catalogue->data;
  RefreshPanel();
  const bool paging = shopItems.size() > 1;
  Show(leftArrow, paging);
  Show(rightArrow, paging);
  BindClick(leftArrow, *this, &ShopPanel::OnLeftArrowClick);
  BindClick(rightArrow, *this, &ShopPanel::OnRightArrowClick);
  BindClick(buyButton, *this, &ShopPanel::OnBuyButtonClick);
  BindClick(adsButton, *this, &ShopPanel::OnAdsBuyButtonClick);
  BindClick(useButton, *this, &ShopPanel::OnUseButtonClick);
  BindClick(backButton, *this, [](ShopPanel& p) { p.gameObject().SetActive(false); });
  hasStart = true;
}

void ShopPanel::OnEnable() {
  // Enabling before Start has run would draw from an unfilled list. Start draws the first time;
  // later openings redraw here, since coins and roles may have changed while the shop was closed.
  if (hasStart) RefreshPanel();
}

void ShopPanel::OnLeftArrowClick() {
  if (shopItems.empty()) return;
  // Wraps at the front: with 9 items, index 0 goes to 8.
  index = index <= 0 ? static_cast<int32_t>(shopItems.size()) - 1 : index - 1;
  RefreshPanel();
}

void ShopPanel::OnRightArrowClick() {
  if (shopItems.empty()) return;
  index = index + 1 >= static_cast<int32_t>(shopItems.size()) ? 0 : index + 1;
  RefreshPanel();
}

void ShopPanel::RefreshPanel() {
  const PlayerData& player = GameDataManager::playerData;
  if (Text* coins = coinText.Get()) coins->SetText(std::to_string(player.coin));
  const ShopItem* item = Current();
  if (!item) return;
  if (Image* image = itemImage.Get()) image->SetSprite(item->sprite);
  std::string description = GameTools::GetTranslation(item->name) + "\n" + GameTools::GetTranslation(item->des);
  if (item->shopItemType == ShopItemType::Health) {
    // Puts the number of lives that ApplyItem will grant in place of the sample number in the
    // translated text, so the two agree.
    description = ReplaceSampleNumber(description, GameDataManager::overrideGameData.coinAddHealth);
  }
  if (Text* text = desText.Get()) text->SetText(description);
  if (Text* text = priceText.Get()) text->SetText(std::to_string(item->price));
  Show(priceIcon, true);
  if (Button* ads = adsButton.Get()) ads->SetInteractable(item->isAdsEnable);

  // These defaults suit Health as they stand; the other cases override what differs for them.
  bool owned = false, buy = true, ad = item->isAdsEnable, use = false, inUse = false;
  switch (item->shopItemType) {
    case ShopItemType::Health:
      break;
    case ShopItemType::Medal:
      owned = player.isCreator;
      buy = !player.isCreator;
      ad = !player.isCreator;
      // Enough wins make the ad button usable even when the catalogue turns ads off for the medal.
      // 30 wins are enough, 29 are not.
      if (player.winCount >= kMedalAdWins) {
        if (Button* ads = adsButton.Get()) ads->SetInteractable(true);
      }
      break;
    case ShopItemType::Coin:
      // With an ad on offer, the ad button replaces the buy button. The price icon goes and the
      // text is emptied, because `price` is here the amount given, not a cost.
      buy = !item->isAdsEnable;
      Show(priceIcon, false);
      if (Text* text = priceText.Get()) text->SetText({});
      break;
    default: {
      const int32_t role = RoleOf(item->shopItemType).value_or(0);
      const bool has = Owns(role);
      buy = !has;
      ad = !has;
      // A role shows exactly one of buy, use or the in-use mark. The ad button appears for an
      // unowned role even with ads off, but then it cannot be pressed.
      use = has && player.spriteId != role;
      inUse = has && player.spriteId == role;
      break;
    }
  }
  Show(ownedMark, owned);
  Show(buyButton, buy);
  Show(adsButton, ad);
  Show(useButton, use);
  Show(inUseMark, inUse);
}

void ShopPanel::OnBuyButtonClick() {
  const ShopItem* item = Current();
  GameControl* control = GameControl::Instance;
  if (!item || !control) return;
  // Coins are only ever given by an ad.
  if (item->shopItemType == ShopItemType::Coin) return;
  // Having exactly the price is enough: 100 coins for an item at 100 pass and leave 0.
  if (GameDataManager::playerData.coin < item->price) {
    ShowTranslatedTip(kNotEnoughCoinsTip);
  } else {
    // The copy keeps the price and kind the same for both calls, even if `shopItems` changes
    // during AddCoin.
    const ShopItem bought = *item;
    control->AddCoin(-bought.price);
    ApplyItem(bought);
  }
  RefreshPanel();
}

void ShopPanel::OnAdsBuyButtonClick() {
  const ShopItem* item = Current();
  GameControl* control = GameControl::Instance;
  if (!item || !control) return;
  // The reward can arrive after the player has paged on or the panel is gone. So the callback
  // keeps a copy of the item and a handle it looks up again, not pointers.
  ObjectHandle self = gameObject().handle();
  const ShopItem wanted = *item;
  control->PlayAds(
      [self, wanted] {
        GameObject* o = self.Get();
        if (!o) return;
        auto* panel = o->GetComponent<ShopPanel>();
        panel->ApplyItem(wanted);
        panel->RefreshPanel();
      },
      "Buy_" + std::string(ShopItemTypeName(wanted.shopItemType)));
}

void ShopPanel::OnUseButtonClick() {
  if (const ShopItem* item = Current()) ApplyItem(*item);
  RefreshPanel();
}

// Takes no payment: the caller must have charged the coins or played the ad first.
void ShopPanel::ApplyItem(const ShopItem& shopItem) {
  GameControl* control = GameControl::Instance;
  PlayerData& player = GameDataManager::playerData;
  switch (shopItem.shopItemType) {
    case ShopItemType::Health:
      if (control) control->AddHealth(GameDataManager::overrideGameData.coinAddHealth);
      break;
    case ShopItemType::Medal:
      player.isCreator = true;
      GameDataManager::SavePlayerData();
      break;
    case ShopItemType::Coin:
      if (control) control->AddCoin(shopItem.price);
      break;
    default: {
      const int32_t role = RoleOf(shopItem.shopItemType).value_or(0);
      // The role is set and saved before the event, so listeners that read the player data see the
      // new one. The ownership check keeps a role from being listed twice when the player just
      // switches back to it.
      player.spriteId = role;
      if (!Owns(role)) player.roles.push_back(role);
      GameDataManager::SavePlayerData();
      Player::changeRoleEvent.Invoke();
      break;
    }
  }
}

}  // namespace leapgrid
