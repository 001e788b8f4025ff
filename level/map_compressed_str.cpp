/*
 * Converts a built-in level to and from JSON, with one Write and one Read template serving both
 * the sorted and the ordered nlohmann document, so the key names are the same in both.
 */
#include "level/map_compressed_str.h"

#include "level/json_fields.h"

namespace leapgrid {
namespace {

template <class BasicJson>
void Write(BasicJson& j, const MapCompressedStr& v) {
  j = BasicJson::object();
  json_fields::Write(j, "showIndex", v.showIndex);
  json_fields::Write(j, "des", v.des);
  json_fields::Write(j, "compressedStr", v.compressedStr);
  json_fields::Write(j, "recordStr", v.recordStr);
}

template <class BasicJson>
void Read(const BasicJson& j, MapCompressedStr& v) {
  json_fields::RequireObject(j, "a built-in level");
  // Fields are read into a copy that starts from v's values, so a throw partway leaves v as it
  // was.
  MapCompressedStr r = v;
  json_fields::Read(j, "showIndex", r.showIndex);
  json_fields::Read(j, "des", r.des);
  json_fields::Read(j, "compressedStr", r.compressedStr);
  json_fields::Read(j, "recordStr", r.recordStr);
  v = std::move(r);
}

}  // namespace

void to_json(nlohmann::json& j, const MapCompressedStr& v) { Write(j, v); }
void to_json(nlohmann::ordered_json& j, const MapCompressedStr& v) { Write(j, v); }
void from_json(const nlohmann::json& j, MapCompressedStr& v) { Read(j, v); }
void from_json(const nlohmann::ordered_json& j, MapCompressedStr& v) { Read(j, v); }

}  // namespace leapgrid
