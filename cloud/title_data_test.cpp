/*
 * Exercises the title data helpers on literal input, without a backend: tables of cases for the
 * channel variants and version numbers, and the translated news text for the version placeholder.
 */
#include "cloud/title_data.h"

#include <gtest/gtest.h>

#include "app/shared/game_tools.h"

namespace leapgrid {
namespace {

TEST(TitleDataTest, AChannelVariantStandsInForItsPlainKeyAndTheLaterOfBothWins) {
  struct Case {
    const char* what;
    BackendData received;
    const char* channel;
    BackendData seen;
  };
  // The expected lists are compared in order, so they also fix where a replaced key stays. In the
  // last case "_Taptap" is cut from the middle of a key, leaving "MinVerson_EN" apart from
  // "MinVerson".
  const Case cases[] = {
      {"variant after the plain key",
       {{"OverrideGameData", "plain"}, {"OverrideGameData_Google", "google"}, {"Video", "[]"}},
       "Google",
       {{"OverrideGameData", "google"}, {"Video", "[]"}}},
      {"plain key after the variant",
       {{"OverrideGameData_Google", "google"}, {"OverrideGameData", "plain"}},
       "Google",
       {{"OverrideGameData", "plain"}}},
      {"another channel's variant is a key of its own",
       {{"OverrideGameData", "plain"}, {"OverrideGameData_AppStore", "apple"}},
       "Google",
       {{"OverrideGameData", "plain"}, {"OverrideGameData_AppStore", "apple"}}},
      {"a channel inside another's name takes its keys too",
       {{"MinVerson_Taptap_EN", "9.9.9"}, {"MinVerson_Taptap", "1.0.0"}},
       "Taptap",
       {{"MinVerson_EN", "9.9.9"}, {"MinVerson", "1.0.0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> variants;
    EXPECT_EQ(ApplyChannelVariants(c.received, c.channel, [&](const std::string& key) { variants.push_back(key); }),
              c.seen);
    // Checks only that the reported keys contain the channel, not how many were reported.
    for (const std::string& key : variants) EXPECT_NE(key.find(c.channel), std::string::npos);
  }
}

TEST(TitleDataTest, VersionsCompareAsTheirDigitsJoined) {
  struct Case {
    const char* version;
    std::optional<int64_t> number;
  };
  // "0.1.0" joins to "010", which reads as 10 since leading zeros add nothing. The last text is
  // all digits but too large for 64 bits, so it gives no number.
  const Case cases[] = {
      {"1.2.3", 123}, {"1.10.0", 1100}, {"1.9.0", 190}, {"0.1.0", 10}, {" 2.0 ", 20},
      {"", std::nullopt}, {"1.2.x", std::nullopt}, {"v1.2", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(VersionNumber(c.version), c.number);
  }
}

TEST(TitleDataTest, TheNewsPutsTheVersionForEveryZeroOfItsText) {
  const std::string text = GameTools::GetTranslation("有新版本");
  // Without a zero in the translated text there would be nothing to replace, and the check for
  // leftover zeros would pass without proving anything.
  ASSERT_NE(text.find('0'), std::string::npos);
  // The version itself has no zero, so any zero left in the tip must be an unreplaced placeholder.
  const std::string tip = NewVersionTip("1.2.4");
  EXPECT_EQ(tip.find('0'), std::string::npos);
  EXPECT_NE(tip.find("1.2.4"), std::string::npos);
}

}  // namespace
}  // namespace leapgrid
