// Builds the shop into the main scene's canvas, inactive: a dimmed backdrop
// with a box holding the item and its buttons. Object names, for tests:
//   ShopPanel/Box/{ItemImage, OwnedMark, InUseMark, LeftArrow, RightArrow,
//                  DesText, PriceIcon, PriceText, BuyButton, AdsButton,
//                  UseButton, BackButton, CoinText}
// The catalogue must be in Resources (LoadShopItemSO) before it first shows.
#pragma once

namespace leapgrid {

class GameObject;

GameObject& BuildShopPanel(GameObject& canvas);

}  // namespace leapgrid
