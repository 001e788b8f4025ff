/*
 * Lays out the shop under the canvas and hands its parts to the ShopPanel component on the root.
 * Nothing here decides what is visible: marks and buttons that exclude each other share a place,
 * and the panel's RefreshPanel picks between them. Clicks are bound later, in the panel's Start.
 */
#include "ui/shop/shop_panel_builder.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/shop/shop_panel.h"
#include "ui/ui_builder.h"

namespace leapgrid {

using namespace ui_build;

GameObject& BuildShopPanel(GameObject& canvas) {
  GameObject& root = Stretched(canvas, "ShopPanel");
  GameObject& box = ModalBox(root, {940.0f, 1240.0f});
  // Added before the parts are made, so that each one can be stored in its field as it is created.
  ShopPanel& shop = root.AddComponent<ShopPanel>();

  LocalizedLabel(box, "Heading", "商店", {600.0f, 100.0f}, {0.0f, 540.0f}, kTitleFont);
  shop.backButton = &CornerCloseButton(box, 110.0f, "BackButton");
  Picture(Child(box, "CoinIcon", {60.0f, 60.0f}, {-380.0f, 540.0f}), "Coins").SetRaycastTarget(false);
  shop.coinText = &Label(box, "CoinText", {160.0f, 70.0f}, {-270.0f, 540.0f});

  GameObject& image = Child(box, "ItemImage", {360.0f, 360.0f}, {0.0f, 230.0f});
  // Has no picture yet; RefreshPanel sets the current item's sprite.
  Image& picture = Picture(image, "");
  picture.preserveAspect = true;
  picture.SetRaycastTarget(false);
  shop.itemImage = &picture;
  GameObject& owned = Child(box, "OwnedMark", {90.0f, 90.0f}, {200.0f, 380.0f});
  Picture(owned, "Mark").SetRaycastTarget(false);
  shop.ownedMark = owned.handle();
  // Same place as OwnedMark. They never show together, as the owned mark is for the medal and this
  // one for roles.
  GameObject& inUse = Child(box, "InUseMark", {90.0f, 90.0f}, {200.0f, 380.0f});
  Picture(inUse, "Tick").SetRaycastTarget(false);
  shop.inUseMark = inUse.handle();
  shop.leftArrow = &ImageButton(box, "LeftArrow", {120.0f, 120.0f}, {-370.0f, 230.0f}, "ArrowLeft");
  shop.rightArrow = &ImageButton(box, "RightArrow", {120.0f, 120.0f}, {370.0f, 230.0f}, "ArrowRight");

  shop.desText = &Label(box, "DesText", {820.0f, 220.0f}, {0.0f, -60.0f});
  GameObject& priceIcon = Child(box, "PriceIcon", {70.0f, 70.0f}, {-70.0f, -230.0f});
  Picture(priceIcon, "Coins").SetRaycastTarget(false);
  shop.priceIcon = priceIcon.handle();
  shop.priceText = &Label(box, "PriceText", {200.0f, 80.0f}, {50.0f, -230.0f}, kTitleFont);

  const Vector2 wide{360.0f, 120.0f};
  shop.buyButton = &TextButton(box, "BuyButton", "购买", wide, {-200.0f, -420.0f}, "ButtonPrimary");
  // Lies exactly over BuyButton. RefreshPanel shows it for an owned role, and then the buy button
  // is hidden.
  shop.useButton = &TextButton(box, "UseButton", "使用", wide, {-200.0f, -420.0f}, "ButtonPrimary");
  shop.adsButton = &TextButton(box, "AdsButton", "观看广告", wide, {200.0f, -420.0f});

  // Stays hidden until something activates the root, such as the start screen's shop button.
  root.SetActive(false);
  return root;
}

}  // namespace leapgrid
