/*
 * Converts a TileItem to and from JSON with one pair of templates, because nlohmann::json and
 * ordered_json are separate types. Write puts the kind out as a number, while Read also takes its
 * name through TileTypeFromName. The public overloads at the end only pick the JSON type.
 */
#include "level/tile_item.h"

#include "level/json_fields.h"

namespace leapgrid {
namespace {

template <class BasicJson>
void ReadTileType(const BasicJson& j, TileType& out) {
  // An absent or null kind leaves `out` at what the caller had in it.
  const auto it = j.find("tileType");
  if (it == j.end() || it->is_null()) return;
  if (it->is_string()) {
    const auto& name = it->template get_ref<const typename BasicJson::string_t&>();
    const std::optional<TileType> type = TileTypeFromName(name);
    if (!type) throw JsonFieldError(fmt::format("\"tileType\": \"{}\" is not a tile kind", name));
    out = *type;
    return;
  }
  // A number past the last kind is kept: 18 reads as 18 and goes back out as 18.
  int32_t value = 0;
  json_fields::Read(j, "tileType", value);
  out = static_cast<TileType>(value);
}

template <class BasicJson>
void Write(BasicJson& j, const TileItem& v) {
  j = BasicJson::object();
  json_fields::Write(j, "tileType", static_cast<int32_t>(v.tileType));
  json_fields::Write(j, "id", v.id);
  json_fields::Write(j, "isBrush", v.isBrush);
  json_fields::Write(j, "rotateUnit", v.rotateUnit);
  json_fields::Write(j, "paintSprite", v.paintSprite);
  json_fields::Write(j, "isPaintItem", v.isPaintItem);
  json_fields::Write(j, "paintUnLock", v.paintUnLock);
}

template <class BasicJson>
void Read(const BasicJson& j, TileItem& v) {
  json_fields::RequireObject(j, "a tile catalogue entry");
  // Fields are read into a copy, so an exception at a later field leaves `v` wholly unchanged
  // instead of half updated.
  TileItem r = v;
  ReadTileType(j, r.tileType);
  json_fields::Read(j, "id", r.id);
  json_fields::Read(j, "isBrush", r.isBrush);
  json_fields::Read(j, "rotateUnit", r.rotateUnit);
  json_fields::Read(j, "paintSprite", r.paintSprite);
  json_fields::Read(j, "isPaintItem", r.isPaintItem);
  json_fields::Read(j, "paintUnLock", r.paintUnLock);
  v = std::move(r);
}

}  // namespace

void to_json(nlohmann::json& j, const TileItem& v) { Write(j, v); }
void to_json(nlohmann::ordered_json& j, const TileItem& v) { Write(j, v); }
void from_json(const nlohmann::json& j, TileItem& v) { Read(j, v); }
void from_json(const nlohmann::ordered_json& j, TileItem& v) { Read(j, v); }

}  // namespace leapgrid
