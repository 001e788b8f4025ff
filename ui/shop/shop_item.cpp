/*
 * Reads the shop's item list from a JSON asset, checks it and registers it as a resource. kNames
 * is the shared table behind reading a kind by number or by name and behind the names in error
 * messages. LoadShopItemSO passes the file text to ParseShopItemSO, which reads the list and then
 * rejects repeated kinds and negative prices.
 */
#include "ui/shop/shop_item.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/resources.h"
#include "play/sim/asset_file.h"

namespace leapgrid {

namespace {

// A new kind needs an entry here and a larger array size; without one, ReadType refuses both its
// number and its name.
constexpr std::array<std::pair<ShopItemType, std::string_view>, 9> kNames{{
    {ShopItemType::Health, "Health"},
    {ShopItemType::Medal, "Medal"},
    {ShopItemType::Role_0, "Role_0"},
    {ShopItemType::Role_1, "Role_1"},
    {ShopItemType::Role_2, "Role_2"},
    {ShopItemType::Role_3, "Role_3"},
    {ShopItemType::Coin, "Coin"},
    {ShopItemType::Role_4, "Role_4"},
    {ShopItemType::Role_5, "Role_5"},
}};

template <class J>
void ReadType(const J& j, ShopItemType& type) {
  if (j.is_number_integer()) {
    // Read as int64_t so that a number beyond int32_t, such as 4294967296, is compared as it is
    // and refused, not cut down to 0.
    const auto value = j.template get<int64_t>();
    for (const auto& [kind, name] : kNames) {
      if (static_cast<int64_t>(kind) == value) {
        type = kind;
        return;
      }
    }
    throw JsonFieldError(fmt::format("{} is not a shop item kind", value));
  }
  if (j.is_string()) {
    const auto text = j.template get<std::string>();
    for (const auto& [kind, name] : kNames) {
      if (name == text) {
        type = kind;
        return;
      }
    }
    throw JsonFieldError(fmt::format("\"{}\" is not a shop item kind", text));
  }
  throw JsonFieldError("a shop item kind must be a number or a name");
}

}  // namespace

std::string_view ShopItemTypeName(ShopItemType type) {
  for (const auto& [kind, name] : kNames) {
    if (kind == type) return name;
  }
  return {};
}

// Maps kind by kind, so the role number does not depend on the numeric values of the enum; a kind
// that is not a role gives nullopt.
std::optional<int32_t> RoleOf(ShopItemType type) {
  switch (type) {
    case ShopItemType::Role_0:
      return 0;
    case ShopItemType::Role_1:
      return 1;
    case ShopItemType::Role_2:
      return 2;
    case ShopItemType::Role_3:
      return 3;
    case ShopItemType::Role_4:
      return 4;
    case ShopItemType::Role_5:
      return 5;
    default:
      return std::nullopt;
  }
}

// Written as a number, though reading accepts a name too. nlohmann::json and ordered_json are
// different types, hence the pairs of overloads.
void to_json(nlohmann::json& j, ShopItemType type) { j = static_cast<int32_t>(type); }
void to_json(nlohmann::ordered_json& j, ShopItemType type) { j = static_cast<int32_t>(type); }
void from_json(const nlohmann::json& j, ShopItemType& type) { ReadType(j, type); }
void from_json(const nlohmann::ordered_json& j, ShopItemType& type) { ReadType(j, type); }

ShopItemSO ParseShopItemSO(std::string_view json, std::string_view source) {
  const nlohmann::json root = asset_file::ParseVersioned(json, source);
  ShopItemSO asset;
  asset.data = asset_file::ReadList<ShopItem>(root, "data", source);
  std::set<ShopItemType> kinds;
  for (const ShopItem& item : asset.data) {
    if (!kinds.insert(item.shopItemType).second) {
      throw PlayAssetError(fmt::format("{}: {} is listed twice", source, ShopItemTypeName(item.shopItemType)));
    }
    if (item.price < 0) {
      throw PlayAssetError(fmt::format("{}: {} has a negative price", source, ShopItemTypeName(item.shopItemType)));
    }
  }
  return asset;
}

void LoadShopItemSO(Resources& resources, const std::filesystem::path& contentRoot) {
  const std::filesystem::path path = contentRoot / kShopItemSOPath;
  // Parsing happens before Add is entered, so a bad file throws without registering anything.
  resources.Add<ShopItemSO>(ShopItemSO::kResourceName,
                            std::make_shared<ShopItemSO>(ParseShopItemSO(asset_file::ReadFileText(path), path.string())));
}

}  // namespace leapgrid
