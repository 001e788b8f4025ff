// The shop's catalogue: what it sells, for coins or for a rewarded ad.
//
// "ShopItemSO" is a versioned JSON file under content/shop/ (the same form as
// the play assets), loaded into the engine's Resources when the shop is built.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "level/json_fields.h"

namespace leapgrid {

class Resources;

// The numbers are the catalogue's; the names make the ad placements ("Buy_" + name).
enum class ShopItemType : int32_t {
  Health = 0,  // a pack of coinAddHealth lives
  Medal = 1,   // the creator medal
  Role_0 = 2,
  Role_1 = 3,
  Role_2 = 4,
  Role_3 = 5,
  Coin = 6,  // `price` coins, only through an ad
  Role_4 = 7,
  Role_5 = 8,
};

std::string_view ShopItemTypeName(ShopItemType type);
// The role an item sells, or none for the other kinds.
std::optional<int32_t> RoleOf(ShopItemType type);

// JSON: the kind's number; reading also takes its name.
void to_json(nlohmann::json& j, ShopItemType type);
void to_json(nlohmann::ordered_json& j, ShopItemType type);
void from_json(const nlohmann::json& j, ShopItemType& type);
void from_json(const nlohmann::ordered_json& j, ShopItemType& type);

struct ShopItem {
  ShopItemType shopItemType = ShopItemType::Health;
  std::string sprite;  // picture shown
  std::string name;    // localization key of the name
  std::string des;     // localization key of the description
  // Coin price; for Coin, the number of coins the ad gives.
  int32_t price = 0;
  bool isAdsEnable = false;

  bool operator==(const ShopItem&) const = default;
};

LEAPGRID_JSON_FIELDS(ShopItem, "a shop item", shopItemType, sprite, name, des, price, isAdsEnable)

class ShopItemSO {
 public:
  static constexpr const char* kResourceName = "ShopItemSO";
  // Display order.
  std::vector<ShopItem> data;
};

inline constexpr const char* kShopItemSOPath = "shop/ShopItemSO.json";

// Throws PlayAssetError naming `source` for a bad file, a negative price or
// a kind listed twice.
ShopItemSO ParseShopItemSO(std::string_view json, std::string_view source);
// Reads the catalogue under `contentRoot` into `resources`.
void LoadShopItemSO(Resources& resources, const std::filesystem::path& contentRoot);

}  // namespace leapgrid
