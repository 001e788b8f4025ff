/*
 * Compares the whole text for each level source, line by line and in order, then covers a level
 * with no server data and an own level without an id.
 */
#include "play/level_name.h"

#include <gtest/gtest.h>

#include "level/map_data.h"

namespace leapgrid {
namespace {

TEST(LevelName, EachSourceWritesItsLines) {
  MapData level;
  level.levelId = "812";
  level.creator = "ann";
  // Spaces rather than an empty string, so the "--" in the expected title proves that blank titles
  // are replaced as well.
  level.title = "  ";
  level.uploadTime = DateTime(2024, 3, 5, 7, 8, 9, DateTimeKind::Utc);
  level.modifyTime = DateTime(2024, 3, 6, 7, 8, 9, DateTimeKind::Utc);
  level.creatTime = DateTime(2024, 3, 4, 7, 8, 9, DateTimeKind::Utc);
  // The expected times go through the same local conversion as the code, so the test holds in
  // whatever time zone it runs.
  const std::string up = level.uploadTime.ToLocalTime().ToString();
  const std::string mod = level.modifyTime.ToLocalTime().ToString();
  const std::string made = level.creatTime.ToLocalTime().ToString();
  const std::string common =
      "关卡ID:812\n作者:ann\n关卡标题:--\n上传于:" + up + "\n修改于:" + mod + "\n";

  struct Case {
    LevelType type;
    std::string expected;
  };
  for (const Case& c : {Case{LevelType::Default, "初始关卡:3"},
                        Case{LevelType::Net, "随机关卡:3\n" + common},
                        Case{LevelType::Rank, "关卡排名:3\n" + common},
                        Case{LevelType::Find, "查找关卡:3\n" + common},
                        Case{LevelType::Favorite, common},
                        Case{LevelType::Collection, common}}) {
    // Index 2 must show as position 3; the streamed number tells which source failed.
    EXPECT_EQ(BuildLevelNameText(c.type, 2, level), c.expected) << static_cast<int>(c.type);
  }

  // A level that was never on the server: nothing unknown shows as empty or the year 1.
  EXPECT_EQ(BuildLevelNameText(LevelType::Find, 0, MapData()),
            "查找关卡:1\n关卡ID:--\n作者:--\n关卡标题:--\n上传于:--\n修改于:--\n");

  // levelId stays unset, as the expected "--" for the id requires.
  MapData own;
  own.title = "Mine";
  own.creatTime = level.creatTime;
  own.modifyTime = level.modifyTime;
  EXPECT_EQ(BuildLevelNameText(LevelType::Creator, 0, own),
            "自制关卡:1\n关卡ID:--\n关卡标题:Mine\n创建于:" + made + "\n修改于:" + mod + "\n");
}

}  // namespace
}  // namespace leapgrid
