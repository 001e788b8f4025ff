#include "platform/ui/text_metrics.h"

#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "platform/ui/ui_test_fixture.h"

namespace leapgrid {
namespace {

TEST(TextMetricsTest, WithoutARendererTheEstimateAnswers) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
    float blockWidth;
  };
  // At 10 pixels: ideographs 10 wide, other characters 6.2, lines 12 apart.
  const Case cases[] = {
      {"abc", 100, {"abc"}, 18.6f},
      {"生命可以在商店购买", 40, {"生命可以", "在商店购", "买"}, 40},
      {"Lives 生命", 40, {"Lives ", "生命"}, 37.2f},
      // A closing line break is an empty line, as drawn.
      {"hard!\n\n", 100, {"hard!", "", ""}, 31},
  };
  for (const Case& c : cases) {
    const TextBlock block = TextMetrics::Current().Measure(c.text, c.width, 10, 1.5f);
    EXPECT_EQ(block.lines, c.lines) << c.text;
    EXPECT_FLOAT_EQ(block.width, c.blockWidth) << c.text;
    EXPECT_FLOAT_EQ(block.lineHeight, 18) << c.text;
    EXPECT_FLOAT_EQ(block.height, 18.0f * static_cast<float>(c.lines.size())) << c.text;
  }
}

// Answers in pixels and remembers what it was asked.
class FakeMetrics final : public TextMetrics {
 public:
  TextBlock Measure(std::string_view text, float width, float fontSize, float lineSpacing) override {
    asked = {std::string(text), width, fontSize, lineSpacing};
    return {{"one", "two"}, 90, 60, 30};
  }
  struct Question {
    std::string text;
    float width = 0;
    float fontSize = 0;
    float lineSpacing = 0;
  } asked;
};

class MeasureLabelTest : public testing::UiFixture {};

TEST_F(MeasureLabelTest, ALabelIsMeasuredAtItsSizeOnScreenAndAnsweredInItsOwnUnits) {
  FakeMetrics metrics;
  TextMetrics::Install(&metrics);
  canvas->SetScaleFactor(2);  // one canvas unit is two screen pixels
  Text& label = Box("Label", {0, 0}, {100, 50}).AddComponent<Text>();
  label.fontSize = 12;
  label.lineSpacing = 1.25f;
  label.SetText("<color=#ff0000>one</color> two");
  Frame();

  const TextBlock block = MeasureLabel(label, 100);
  EXPECT_EQ(metrics.asked.text, "one two") << "markup is not drawn, so not measured";
  EXPECT_FLOAT_EQ(metrics.asked.width, 200);
  EXPECT_FLOAT_EQ(metrics.asked.fontSize, 24);
  EXPECT_FLOAT_EQ(metrics.asked.lineSpacing, 1.25f);
  EXPECT_EQ(block.lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_FLOAT_EQ(block.width, 45);
  EXPECT_FLOAT_EQ(block.height, 30);
  EXPECT_FLOAT_EQ(block.lineHeight, 15);

  // A measurer going away leaves a newer one installed; its own removal
  // brings the estimate back.
  FakeMetrics older;
  TextMetrics::Uninstall(&older);
  EXPECT_EQ(&TextMetrics::Current(), &metrics);
  TextMetrics::Uninstall(&metrics);
  EXPECT_NE(&TextMetrics::Current(), &metrics);
}

}  // namespace
}  // namespace leapgrid
