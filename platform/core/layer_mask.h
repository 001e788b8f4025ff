// Layer names and masks. An object is on one of 32 layers (GameObject::layer);
// queries take a mask of the layers they consider.
//
// The names are a project setting: the defaults below, plus whatever the game
// names at start-up with SetLayerName. Unnamed layers have the empty name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace leapgrid {

class LayerMask {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;
  static constexpr uint32_t kEverything = 0xFFFFFFFFu;

  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static void SetLayerName(int layer, std::string name);
  // Mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
  static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace leapgrid
