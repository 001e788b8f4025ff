/*
 * Runs LocationAction against a local LocalizationTable and records which event fires. The engine
 * lives in an inner block so that the component is destroyed while the table still exists, which
 * lets the test change the language once more afterwards.
 */
#include "ui/widgets/location_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/services/localization_table.h"

namespace leapgrid {
namespace {

TEST(LocationAction, RaisesTheEventOfTheLanguageAtStartAndOnEveryChange) {
  LocalizationTable table;
  table.LoadFromText(R"({"version": 1, "languages": ["Chinese", "English"], "terms": []})");
  std::vector<std::string> heard;
  {
    ManualClock clock;
    Engine engine(clock);
    LocationAction& action = engine.scene().CreateGameObject("Title").AddComponent<LocationAction>();
    // Set before the first frame, since Start falls back to the main table when this is null.
    action.table = &table;
    action.onChangeToChinese.Add([&] { heard.push_back("Chinese"); });
    action.onChangeToEnglish.Add([&] { heard.push_back("English"); });
    RunFrames(engine, clock, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Chinese"}));
    table.SetCurrentLanguage("English");
    table.SetCurrentLanguage("Chinese");
    EXPECT_EQ(heard, (std::vector<std::string>{"Chinese", "English", "Chinese"}));
  }
  // Gone with its object: later changes reach nobody.
  table.SetCurrentLanguage("English");
  EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
}  // namespace leapgrid
