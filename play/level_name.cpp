/*
 * Builds the text by joining "label:value" lines. BuildLevelNameText picks the source label and
 * position, CommonLines supplies the fields that the server sources share, and the small helpers
 * turn blank text or unset times into "--" on the way.
 */
#include "play/level_name.h"

#include <fmt/format.h>

#include <string_view>

#include "app/shared/game_tools.h"
#include "level/map_data.h"

namespace leapgrid {

namespace {

// Empty text has no such character either, so it counts as blank too.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

std::string Line(std::string_view label, std::string_view value) {
  return fmt::format("{0}:{1}\n", GameTools::GetTranslation(label), value);
}

std::string LocalTimeText(const DateTime& time) { return time.ToLocalTime().ToString(); }

std::string TitleOrDashes(const std::string& title) { return IsBlank(title) ? std::string("--") : title; }

// A level that never was on the server (one given on the command line) has
// no id, author or times: "--" rather than nothing and the year 1.
std::string OrDashes(const std::optional<std::string>& text) { return TitleOrDashes(text.value_or("")); }
std::string TimeOrDashes(const DateTime& time) {
  // The unset value is compared before the conversion to local time, which could shift it away
  // from MinValue.
  return time == DateTime::MinValue() ? std::string("--") : LocalTimeText(time);
}

// Id, author, title, upload and modification time of a server level.
std::string CommonLines(const MapData& mapData) {
  return Line("关卡ID", OrDashes(mapData.levelId)) + Line("作者", OrDashes(mapData.creator)) +
         Line("关卡标题", TitleOrDashes(mapData.title)) + Line("上传于", TimeOrDashes(mapData.uploadTime)) +
         Line("修改于", TimeOrDashes(mapData.modifyTime));
}

}  // namespace

std::string BuildLevelNameText(LevelType levelType, int32_t index, const MapData& mapData) {
  const std::string position = std::to_string(index + 1);
  switch (levelType) {
    case LevelType::Default:
      // Unlike the Line cases this one ends without a newline: index 2 gives "初始关卡:3".
      return fmt::format("{0}:{1}", GameTools::GetTranslation("初始关卡"), position);
    case LevelType::Creator: {
      // value_or returns a temporary; binding it to a const reference keeps it alive to the end of
      // this case.
      const std::string& id = mapData.levelId.value_or("");
      return Line("自制关卡", position) + Line("关卡ID", id.empty() ? std::string("--") : id) +
             Line("关卡标题", TitleOrDashes(mapData.title)) + Line("创建于", LocalTimeText(mapData.creatTime)) +
             Line("修改于", LocalTimeText(mapData.modifyTime));
    }
    case LevelType::Net:
      return Line("随机关卡", position) + CommonLines(mapData);
    case LevelType::Rank:
      return Line("关卡排名", position) + CommonLines(mapData);
    case LevelType::Find:
      return Line("查找关卡", position) + CommonLines(mapData);
    case LevelType::Favorite:
    // These two sources show no position, so index has no effect here.
    case LevelType::Collection:
      return CommonLines(mapData);
  }
  // Reached only when levelType matches no case above.
  return std::string();
}

}  // namespace leapgrid
