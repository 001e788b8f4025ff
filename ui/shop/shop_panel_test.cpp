/*
 * Plays through the shop in the built main scene, pressing its buttons by path and checking both
 * the drawn parts and the global player data. OpenShop must come first in a scene test, since it
 * builds the scene, lets a test change the catalogue and then activates the panel. ShowItem pages
 * to a kind, after which Item, Shown and TextOf describe what is on screen. The catalogue test at
 * the end needs no scene and feeds JSON straight to the parser.
 */
#include "ui/shop/shop_panel.h"

#include <string>

#include "platform/core/resources.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "play/game_flow_fixture.h"
#include "play/sim/play_assets.h"
#include "ui/shop/shop_item.h"

namespace leapgrid::testing {
namespace {

class ShopTest : public GameFlowTest {
 protected:
  static constexpr const char* kBox = "Canvas/ShopPanel/Box/";

  // Builds the scene; `tweak` may change the catalogue before the shop first shows.
  void OpenShop(const std::function<void(ShopItemSO&)>& tweak = {}) {
    Build();
    GameDataManager::guide.roleTip = true;
    // Must happen before the panel is activated: its Start copies the catalogue, so a later change
    // would not reach `shopItems`.
    if (tweak) tweak(*engine.resources().Load<ShopItemSO>(ShopItemSO::kResourceName));
    Frame();
    ui->shopPanel.Get()->SetActive(true);
    Frame();
  }
  ShopPanel& Shop() const { return *ui->shopPanel.Get()->GetComponent<ShopPanel>(); }
  // Pages with the right arrow to the item of `type`.
  void ShowItem(ShopItemType type) {
    // One press per item at most, so a kind missing from the catalogue ends in a failure instead
    // of paging round for ever. The item on screen is checked before the first press.
    for (size_t i = 0; i < Shop().shopItems.size(); ++i) {
      if (Shop().shopItems[static_cast<size_t>(Shop().index)].shopItemType == type) return;
      ASSERT_TRUE(Click(std::string(kBox) + "RightArrow"));
    }
    FAIL() << "no such item";
  }
  const ShopItem& Item() const { return Shop().shopItems[static_cast<size_t>(Shop().index)]; }
  // A part that does not exist counts as not shown, so a mistyped name would also satisfy
  // EXPECT_FALSE.
  bool Shown(const char* part) const {
    GameObject* o = driver.Find(std::string(kBox) + part);
    return o && o->activeInHierarchy();
  }
  // The marker text keeps a missing part apart from one whose text is empty, which the Coin item's
  // price is expected to be.
  std::string TextOf(const char* part) const {
    GameObject* o = driver.Find(std::string(kBox) + part);
    return o ? o->GetComponent<Text>()->text() : "<missing>";
  }
  bool Press(const char* part) { return Click(std::string(kBox) + part); }
};

TEST_F(ShopTest, TheCatalogueHasLivesTheMedalSixRolesAndCoinsWithTheirPictures) {
  OpenShop();
  ASSERT_EQ(Shop().shopItems.size(), 9u);
  int roles = 0;
  for (const ShopItem& item : Shop().shopItems) roles += RoleOf(item.shopItemType) ? 1 : 0;
  EXPECT_EQ(roles, 6);
  EXPECT_EQ(Shop().shopItems[0].shopItemType, ShopItemType::Health);
  auto* image = driver.Find(std::string(kBox) + "ItemImage")->GetComponent<Image>();
  EXPECT_EQ(image->sprite(), "ShopItem_Health");
  // Paging wraps both ways.
  ASSERT_TRUE(Press("LeftArrow"));
  // Nine items, so left from index 0 lands on 8, and right from 8 comes back to 0.
  EXPECT_EQ(Shop().index, 8);
  ASSERT_TRUE(Press("RightArrow"));
  EXPECT_EQ(Shop().index, 0);
}

TEST_F(ShopTest, BuyingLivesWithExactlyEnoughCoinsLeavesNoneAndTooFewRefuses) {
  // Differs from the 30 in the translated description, so finding 45 and no 30 proves that the
  // number was replaced.
  GameDataManager::overrideGameData.coinAddHealth = 45;
  OpenShop();
  ShowItem(ShopItemType::Health);
  EXPECT_EQ(TextOf("DesText").find("30"), std::string::npos);
  EXPECT_NE(TextOf("DesText").find("45"), std::string::npos) << TextOf("DesText");
  EXPECT_EQ(TextOf("PriceText"), std::to_string(Item().price));
  PlayerData& player = GameDataManager::playerData;
  // One coin short: the purchase must leave both coins and lives untouched and show the tip.
  player.coin = Item().price - 1;
  const int32_t health = player.health;
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_EQ(TopTipText(), "金币不足");
  EXPECT_EQ(player.coin, Item().price - 1);
  EXPECT_EQ(player.health, health);
  // The tip is closed before the next press on the shop.
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();

  // The boundary case: the exact price must be accepted and leave 0 coins.
  player.coin = Item().price;
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_EQ(player.coin, 0);
  EXPECT_EQ(player.health, health + 45);
}

TEST_F(ShopTest, ARoleBoughtIsOwnedInUseAndChangesTheCharacterAtOnce) {
  OpenShop();
  // A running level is needed so that there is a character to receive the role change.
  generator->findMapData = Level(WinGrid());
  StartLevel(LevelType::Find);
  ASSERT_NE(player(), nullptr);
  ShowItem(ShopItemType::Role_2);
  PlayerData& me = GameDataManager::playerData;
  me.coin = 1000;
  EXPECT_TRUE(Shown("BuyButton"));
  EXPECT_FALSE(Shown("UseButton"));
  ASSERT_TRUE(Press("BuyButton"));
  EXPECT_EQ(me.coin, 1000 - Item().price);
  EXPECT_EQ(me.spriteId, 2);
  EXPECT_NE(std::find(me.roles.begin(), me.roles.end(), 2), me.roles.end());
  // Checked before the next frame on purpose: the role-changed event must reach the character
  // during the press itself. The drawn sprite is given a frame to follow.
  EXPECT_EQ(player()->playerSprite.id, 2);
  Frame();
  // rfind with position 0 returns 0 only if the name starts with the prefix, whichever animation
  // picture is showing.
  EXPECT_EQ(player()->GetComponent<SpriteRenderer>()->sprite().rfind("Role_2_", 0), 0u)
      << player()->GetComponent<SpriteRenderer>()->sprite();
  // Owned and in use: nothing to buy, nothing to switch to.
  EXPECT_FALSE(Shown("BuyButton"));
  EXPECT_FALSE(Shown("AdsButton"));
  EXPECT_FALSE(Shown("UseButton"));
  EXPECT_TRUE(Shown("InUseMark"));

  // Role 0 is owned from the start: using it costs nothing.
  ShowItem(ShopItemType::Role_0);
  EXPECT_TRUE(Shown("UseButton"));
  EXPECT_FALSE(Shown("InUseMark"));
  const int32_t coins = me.coin;
  ASSERT_TRUE(Press("UseButton"));
  EXPECT_EQ(me.spriteId, 0);
  EXPECT_EQ(me.coin, coins);
  EXPECT_EQ(player()->playerSprite.id, 0);
  EXPECT_TRUE(Shown("InUseMark"));
}

TEST_F(ShopTest, TheAdButtonAsksForItsPlacementAndTheRewardAppliesTheItem) {
  OpenShop();
  ShowItem(ShopItemType::Role_3);
  ASSERT_TRUE(Item().isAdsEnable);
  ASSERT_TRUE(Press("AdsButton"));
  ASSERT_EQ(ads.played.size(), 1u);
  EXPECT_EQ(ads.played[0], "Buy_Role_3");
  EXPECT_EQ(GameDataManager::playerData.spriteId, 0);  // nothing before the reward
  // Delivers the reward, which runs the callback the panel passed to PlayAds.
  ads.Complete();
  Frame();
  EXPECT_EQ(GameDataManager::playerData.spriteId, 3);
  EXPECT_TRUE(Shown("InUseMark"));

  ShowItem(ShopItemType::Coin);
  EXPECT_FALSE(Shown("BuyButton"));
  EXPECT_FALSE(Shown("PriceIcon"));
  EXPECT_EQ(TextOf("PriceText"), "");
  const int32_t coins = GameDataManager::playerData.coin;
  ASSERT_TRUE(Press("AdsButton"));
  EXPECT_EQ(ads.played.back(), "Buy_Coin");
  ads.Complete();
  // For Coin, `price` is the amount added, not a cost.
  EXPECT_EQ(GameDataManager::playerData.coin, coins + Item().price);
}

TEST_F(ShopTest, TheMedalsAdOpensAfterThirtyWinsAndACoinItemWithoutAdsSellsNothing) {
  // With ads off in the catalogue, only the win count can open the medal's ad, and the Coin item
  // falls back to its buy button.
  OpenShop([](ShopItemSO& catalogue) {
    for (ShopItem& item : catalogue.data) {
      if (item.shopItemType == ShopItemType::Medal || item.shopItemType == ShopItemType::Coin) item.isAdsEnable = false;
    }
  });
  ShowItem(ShopItemType::Medal);
  auto* ad = driver.Find(std::string(kBox) + "AdsButton")->GetComponent<Button>();
  EXPECT_FALSE(ad->IsInteractable());
  GameDataManager::playerData.winCount = 30;
  // Changing the player data does not redraw the panel, so the test asks for it.
  Shop().RefreshPanel();
  EXPECT_TRUE(ad->IsInteractable());
  GameDataManager::playerData.isCreator = true;
  Shop().RefreshPanel();
  EXPECT_TRUE(Shown("OwnedMark"));
  EXPECT_FALSE(Shown("BuyButton"));
  EXPECT_FALSE(Shown("AdsButton"));

  ShowItem(ShopItemType::Coin);
  EXPECT_TRUE(Shown("BuyButton"));
  GameDataManager::playerData.coin = 100;
  ASSERT_TRUE(Press("BuyButton"));
  // The Coin item returns before the price is compared, so no coins move and no tip appears.
  EXPECT_EQ(GameDataManager::playerData.coin, 100);
  EXPECT_EQ(TipCount(), 0);
}

TEST(ShopCatalogueTest, ABadCatalogueIsRefusedNamingTheFile) {
  // In order: one kind listed twice, by name and by number; an unknown kind; a negative price; and
  // a version that is refused.
  const char* bad[] = {
      R"({"version": 1, "data": [{"shopItemType": "Health"}, {"shopItemType": 0}]})",
      R"({"version": 1, "data": [{"shopItemType": "Cake"}]})",
      R"({"version": 1, "data": [{"shopItemType": "Coin", "price": -5}]})",
      R"({"version": 2, "data": []})",
  };
  for (const char* text : bad) {
    try {
      ParseShopItemSO(text, "ShopItemSO.json");
      // Reached only if the parser accepted the bad text.
      ADD_FAILURE() << text;
    } catch (const PlayAssetError& e) {
      EXPECT_NE(std::string(e.what()).find("ShopItemSO.json"), std::string::npos) << e.what();
    }
  }
  const ShopItemSO good = ParseShopItemSO(R"({"version": 1, "data": [{"shopItemType": "Role_4", "price": 3}]})", "x");
  ASSERT_EQ(good.data.size(), 1u);
  // Role_4 is number 7 in the catalogue but sells role 4, so the role cannot be had by subtracting
  // 2 from the number as for Role_0 to Role_3.
  EXPECT_EQ(RoleOf(good.data[0].shopItemType), 4);
}

}  // namespace
}  // namespace leapgrid::testing
