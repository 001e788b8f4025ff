// The start screen in the real main scene: every button leads somewhere (its
// panel, or a "coming soon" tip that closes back to the start screen), and
// every text the scene shows is in the translation table in both languages.
#include <string>

#include "audio/sound_manager.h"
#include "platform/core/scene.h"
#include "platform/services/localization_table.h"
#include "platform/ui/ui_object.h"
#include "play/game_flow_fixture.h"
#include "ui/coming_soon.h"
#include "ui/widgets/localized_text.h"

namespace leapgrid::testing {
namespace {

constexpr const char* kStart = "Canvas/StartPanel/StartPanelDefault/";

// Starts each test from the built and started main scene, after the first-level check has run with
// `firstLevel` already set.
class StartScreenTest : public GameFlowTest {
 protected:
  void SetUp() override {
    BuildAndStart();
    GameDataManager::guide.firstLevel = true;
    control->CheckFirstLevel();
  }
  bool StartScreenShown() const { return IsActive(ui->startPanel); }
  // Closes the newest tip and lets its removal happen.
  void CloseTip() {
    ASSERT_TRUE(AnswerTip("Close"));
    Frame();
  }
};

TEST_F(StartScreenTest, ButtonsWithoutTheirPanelSayItIsComingAndStayHere) {
  ui->leaderboardPanel = {};
  ui->collectionPanel = &ComingSoonCollectionPanel::Shared();
  ui->chooseFavoritePanel = &NullFavoritePanel::Shared();
  driver.Find(std::string(kStart) + "VideoButton")->SetActive(true);  // as remote settings do
  for (const char* button : {"LeaderboardButton", "CollectionButton", "FavoriteLevelButton", "VideoButton"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(Click(std::string(kStart) + button)) << driver.lastFailure();
    EXPECT_EQ(TopTipText(), "即将开放");
    CloseTip();
    // No tip may be left over, or the next button's check could read the old one.
    EXPECT_EQ(TipCount(), 0);
    EXPECT_TRUE(StartScreenShown());
    EXPECT_TRUE(IsActive(ui->playerTopData));
    EXPECT_FALSE(ui->IsStopTouch());
  }
}

TEST_F(StartScreenTest, PluggedPanelsOpen) {
  // A bare object stands in for the shop, as the button merely has to activate whatever the handle
  // leads to.
  GameObject& shop = CreateUiObject(engine.scene(), "Shop", &driver.Find("Canvas")->transform());
  shop.SetActive(false);
  ui->shopPanel = shop.handle();
  ASSERT_TRUE(Click(std::string(kStart) + "ShopButton"));
  EXPECT_TRUE(shop.activeSelf());
  EXPECT_EQ(TipCount(), 0);

  ASSERT_TRUE(Click(std::string(kStart) + "SettingsButton"));
  EXPECT_TRUE(driver.Find("Canvas/GameSettingPanel")->activeSelf());
  ASSERT_TRUE(Click("Canvas/GameSettingPanel/Box/CloseButton"));

  // Counts calls in place of the real lists. It is not a NullFavoritePanel, so the button takes
  // its normal path: hide the start screen and the top bar, then call Show.
  struct Favourites final : FavoritePanelPort {
    int shown = 0;
    void Show() override { ++shown; }
  } favourites;
  ui->chooseFavoritePanel = &favourites;
  ASSERT_TRUE(Click(std::string(kStart) + "FavoriteLevelButton"));
  EXPECT_EQ(favourites.shown, 1);
  EXPECT_FALSE(StartScreenShown());
  EXPECT_FALSE(IsActive(ui->playerTopData)) << "the lists take the whole screen";
}

TEST_F(StartScreenTest, AccountWithoutABackendSaysItIsConnecting) {
  ASSERT_TRUE(Click(std::string(kStart) + "AccountPanelButton"));
  EXPECT_EQ(TopTipText(), "正在连接服务器");
  CloseTip();
  EXPECT_TRUE(StartScreenShown());
  EXPECT_FALSE(ui->IsStopTouch());
}

TEST_F(StartScreenTest, EveryShownTextIsTranslatedInBothLanguages) {
  std::vector<LocalizedText*> labels;
  Scene& scene = engine.scene();
  // Walks all the scene's objects by index rather than by path, so labels added later are covered
  // without changing the test.
  for (size_t i = 0; i < scene.objectCount(); ++i) {
    if (auto* label = scene.objectAt(i).GetComponent<LocalizedText>()) labels.push_back(label);
  }
  // Guards against passing on an empty list, where the loops below would check nothing.
  ASSERT_GT(labels.size(), 20u);
  for (std::string_view language : {LocalizationTable::kChinese, LocalizationTable::kEnglish}) {
    LocalizationTable::Main().SetCurrentLanguage(language);
    // Made anew for each language, so a logged translation error is reported against the language
    // that caused it.
    log::ScopedCapture capture;
    for (LocalizedText* label : labels) {
      // Looks the text up again in the language just set, so the check does not depend on labels
      // following the switch themselves.
      label->Refresh();
      EXPECT_FALSE(label->GetComponent<Text>()->text().empty()) << label->gameObject().name();
    }
    EXPECT_FALSE(capture.Contains("Trans error")) << language;
  }
  // English was the last language set by the loop, so the label must now read in English.
  EXPECT_EQ(driver.Find(std::string(kStart) + "DefaultLevelButton/Label")->GetComponent<Text>()->text(),
            "Starter Levels");
}

}  // namespace
}  // namespace leapgrid::testing

namespace leapgrid::testing {
namespace {

class SceneMusicTest : public GameFlowTest {};

TEST_F(SceneMusicTest, MenusPlayTheMenuMusicAndLevelsTheLevelMusic) {
  // The clips are registered before the scene is built, so they are there when its music starts.
  // At 20 seconds each they outlast every wait in this test.
  AudioClipPtr menu = AddAudioClip(engine.resources(), "Bgm", 20.0f);
  AudioClipPtr level = AddAudioClip(engine.resources(), "BgmLevel", 20.0f);
  BuildAndStart();
  AudioSource& music = *SoundManager::Instance->bgmAudio;
  Seconds(1.5);
  EXPECT_EQ(music.clip(), menu);
  EXPECT_TRUE(music.isPlaying());

  generator->defaultMapList.assign(2, Level(WinGrid(12)));
  GameDataManager::guide.recordFirstTip = true;
  StartLevel(LevelType::Default, 0);
  ui->scenePanel->Show();
  Seconds(2.5);  // 0.1 s, then the old track fades out over 2 s
  EXPECT_EQ(music.clip(), level);

  // Leaving the level must bring back the very same menu clip, after the same wait for the fade.
  control->OnLevelBackButtonClick();
  Seconds(2.5);
  EXPECT_EQ(music.clip(), menu) << "back in the browser";
}

}  // namespace
}  // namespace leapgrid::testing

namespace leapgrid::testing {
namespace {

class CounterSoundTest : public GameFlowTest {};

TEST_F(CounterSoundTest, ACoinEarnedIsHeard) {
  AudioClipPtr coin = AddAudioClip(engine.resources(), "Coin", 0.4f);
  BuildAndStart();
  // Counts the sources playing this very clip anywhere in the scene, so the test need not know
  // which object makes the sound.
  auto playing = [&] {
    int n = 0;
    Scene& scene = engine.scene();
    for (size_t i = 0; i < scene.objectCount(); ++i) {
      auto* source = scene.objectAt(i).GetComponent<AudioSource>();
      n += source && source->isPlaying() && source->clip() == coin ? 1 : 0;
    }
    return n;
  };
  // Shows that building the scene and filling in the first coin number is silent, so the sound
  // heard below comes from AddCoin.
  EXPECT_EQ(playing(), 0);
  control->AddCoin(1);
  Frame(2);
  EXPECT_EQ(playing(), 1);
}

}  // namespace
}  // namespace leapgrid::testing
