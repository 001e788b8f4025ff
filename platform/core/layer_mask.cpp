/*
 * Maps layer names to indexes 0 to 31 and back, and folds lists of names into bit masks, through
 * one shared table that SetLayerName edits in place.
 */
#include "platform/core/layer_mask.h"

#include <array>

#include "platform/core/assert.h"

namespace leapgrid {
namespace {

std::array<std::string, 32>& names() {
  static std::array<std::string, 32> table = [] {
    std::array<std::string, 32> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
  }();
  return table;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold the empty string, so in the default table an empty name would otherwise
  // match layer 3.
  if (name.empty()) return -1;
  const auto& table = names();
  for (int i = 0; i < 32; ++i) {
    if (table[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? names()[static_cast<size_t>(layer)] : std::string();
}

void LayerMask::SetLayerName(int layer, std::string name) {
  LEAPGRID_ASSERT(layer >= 0 && layer < 32, "layer must be 0 to 31");
  names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> list) {
  uint32_t mask = 0;
  // An unknown name gives -1, which Bit turns into 0. "Water" and "UI" give 16 | 32 = 48.
  for (std::string_view n : list) mask |= Bit(NameToLayer(n));
  return mask;
}

}  // namespace leapgrid
