/*
 * Maps the server's level record to and from JSON by fixed key names. Writing goes through one
 * ordered function, while both reading entry points share one template, so a new field needs a
 * line in each of the two lists.
 */
#include "level/net_level_data.h"

#include "level/json_fields.h"

namespace leapgrid {
namespace {

// A template because nlohmann's plain and ordered json are different types; key order plays no
// part in reading.
template <class BasicJson>
void Read(const BasicJson& j, NetLevelData& v) {
  json_fields::RequireObject(j, "a level");
  // Reading into a copy keeps the values v already has for missing keys, and leaves v unchanged if
  // a later field throws.
  NetLevelData r = v;
  json_fields::Read(j, "Id", r.Id);
  json_fields::Read(j, "Title", r.Title);
  json_fields::Read(j, "LevelStr", r.LevelStr);
  json_fields::Read(j, "LikeCount", r.LikeCount);
  json_fields::Read(j, "DislikeCount", r.DislikeCount);
  json_fields::Read(j, "TotalLike", r.TotalLike);
  json_fields::Read(j, "Creator", r.Creator);
  json_fields::Read(j, "CreatorId", r.CreatorId);
  json_fields::Read(j, "CreatTime", r.CreatTime);
  json_fields::Read(j, "UploadTime", r.UploadTime);
  json_fields::Read(j, "ModifyTime", r.ModifyTime);
  json_fields::Read(j, "Weight", r.Weight);
  json_fields::Read(j, "Hard", r.Hard);
  json_fields::Read(j, "Record", r.Record);
  json_fields::Read(j, "RecordFail", r.RecordFail);
  v = std::move(r);
}

}  // namespace

// The order of these calls is the key order of the text, so moving a line changes the output.
void to_json(nlohmann::ordered_json& j, const NetLevelData& v) {
  j = nlohmann::ordered_json::object();
  json_fields::Write(j, "Id", v.Id);
  json_fields::Write(j, "Title", v.Title);
  json_fields::Write(j, "LevelStr", v.LevelStr);
  json_fields::Write(j, "LikeCount", v.LikeCount);
  json_fields::Write(j, "DislikeCount", v.DislikeCount);
  json_fields::Write(j, "TotalLike", v.TotalLike);
  json_fields::Write(j, "Creator", v.Creator);
  json_fields::Write(j, "CreatorId", v.CreatorId);
  json_fields::Write(j, "CreatTime", v.CreatTime);
  json_fields::Write(j, "UploadTime", v.UploadTime);
  json_fields::Write(j, "ModifyTime", v.ModifyTime);
  json_fields::Write(j, "Weight", v.Weight);
  json_fields::Write(j, "Hard", v.Hard);
  json_fields::Write(j, "Record", v.Record);
  json_fields::Write(j, "RecordFail", v.RecordFail);
}

void from_json(const nlohmann::ordered_json& j, NetLevelData& v) { Read(j, v); }
void from_json(const nlohmann::json& j, NetLevelData& v) { Read(j, v); }

}  // namespace leapgrid
