// The settings panel in the real main scene: what the stored preferences turn
// into at start, and what each switch, slider and button changes and keeps.
#include "ui/settings/game_setting_panel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "platform/services/localization_table.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "play/game_flow_fixture.h"
#include "ui/settings/settings_panel_view.h"

namespace leapgrid::testing {
namespace {

// Path prefix of the widgets inside the panel's box. The names appended to it are the ones
// BuildSettingsPanel gives its children, so renaming a child there breaks these lookups.
constexpr const char* kBox = "Canvas/GameSettingPanel/Box/";

// The helpers look objects up by path at each call and expect them to exist, so the scene must be
// built before they are used.
class GameSettingPanelTest : public GameFlowTest {
 protected:
  GameSettingPanel& Panel() const { return *driver.Find("Canvas/GameSettingPanel")->GetComponent<GameSettingPanel>(); }
  SoundManager& Sound() const { return *SoundManager::Instance; }
  Toggle& SwitchAt(const std::string& name) const {
    return *driver.Find(kBox + name)->GetComponent<Toggle>();
  }
  std::string TextAt(const std::string& path) const { return driver.Find(path)->GetComponent<Text>()->text(); }
  void Open() {
    Panel().Show();
    Frame();
  }
};

// Builds the scene once and then calls Init again for all 16 pairs of the four stored cases, which
// covers both switches independently of each other.
TEST_F(GameSettingPanelTest, StoredSwitchesAreAppliedAtStart) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // Never written means on; only 1 is on.
  const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
  BuildAndStart();
  for (const Case& music : cases) {
    for (const Case& effects : cases) {
      SCOPED_TRACE(::testing::Message() << "music " << music.stored.value_or(-1) << " effects "
                                        << effects.stored.value_or(-1));
      // Clears the keys of the previous pair, so that the unset case is really unset.
      preferences.DeleteAll();
      if (music.stored) preferences.SetInt("MusicToggle", *music.stored);
      if (effects.stored) preferences.SetInt("SoundToggle", *effects.stored);
      // Init leaves a switch alone when its key is missing, so a false from the previous pair
      // would otherwise carry over into the unset case.
      Panel().isMusicOn = Panel().isSoundOn = true;
      Panel().Init();
      EXPECT_EQ(Sound().bgmVolume, music.on ? 1.0f : 0.0f);
      EXPECT_FALSE(Sound().bgmAudio->mute()) << "music at 0 plays on silently, unmuted";
      EXPECT_EQ(Sound().effectVolume, effects.on ? 1.0f : 0.0f);
      EXPECT_EQ(SwitchAt("MusicToggle").isOn(), music.on);
      EXPECT_EQ(SwitchAt("SoundToggle").isOn(), effects.on);
    }
  }
}

TEST_F(GameSettingPanelTest, AFirstStartPlaysEverythingAtFullVolumeInChineseAsAWindow) {
  Build();
  std::vector<bool> windowAsked;
  // Installed between Build and the first Frame, because the stored settings are applied during
  // that frame; a handler set later would miss the request.
  Application::SetFullScreenHandler([&](bool on) { windowAsked.push_back(on); });
  Frame();
  EXPECT_EQ(Sound().BGMVolume(), 1.0f);
  EXPECT_EQ(Sound().EffectVolume(), 1.0f);
  EXPECT_EQ(LocalizationTable::Main().CurrentLanguage(), LocalizationTable::kChinese);
  EXPECT_TRUE(windowAsked.empty()) << "nothing stored: the window stays as the program opened it";
  EXPECT_TRUE(preferences.GetString("Language").empty()) << "nothing is written before the player changes it";
}

TEST_F(GameSettingPanelTest, SettingsSavedInOneRunAreAppliedAtTheNext) {
  // Written before Build so that the scene's own start finds them, unlike the case above that
  // calls Init by hand.
  preferences.SetInt("MusicToggle", 0);
  preferences.SetFloat("EffectVolume", 0.25f);
  preferences.SetString("Language", "English");
  preferences.SetInt("FullScreen", 1);
  Build();
  std::vector<bool> windowAsked;
  Application::SetFullScreenHandler([&](bool on) { windowAsked.push_back(on); });
  Frame();
  // No music volume was stored, so the field stays at 1, yet the switch stored as 0 makes the
  // applied volume 0.
  EXPECT_EQ(Sound().bgmVolume, 0.0f);
  EXPECT_FLOAT_EQ(Sound().effectVolume, 0.25f);
  EXPECT_EQ(LocalizationTable::Main().CurrentLanguage(), LocalizationTable::kEnglish);
  EXPECT_EQ(windowAsked, std::vector<bool>{true});
  Open();
  EXPECT_FALSE(SwitchAt("MusicToggle").isOn());
  EXPECT_TRUE(SwitchAt("FullScreenToggle").isOn());
  EXPECT_FLOAT_EQ(driver.Find(std::string(kBox) + "EffectVolumeSlider")->GetComponent<Slider>()->value(), 0.25f);
  EXPECT_EQ(TextAt(std::string(kBox) + "Title"), "Settings");
}

// The text "loud" is no number and falls back to the field's default of 1, 7 is clamped to 1, and
// the table refuses "Klingon", which leaves Chinese in place.
TEST_F(GameSettingPanelTest, DamagedOrUnknownValuesFallBackToSafeOnes) {
  preferences.SetString("MusicVolume", "loud");
  preferences.SetFloat("EffectVolume", 7.0f);
  preferences.SetString("Language", "Klingon");
  Build();
  Frame();
  EXPECT_EQ(Sound().bgmVolume, 1.0f);
  EXPECT_EQ(Sound().effectVolume, 1.0f);
  EXPECT_EQ(LocalizationTable::Main().CurrentLanguage(), LocalizationTable::kChinese);
}

TEST_F(GameSettingPanelTest, MusicSwitchAndVolumeAreKeptAndHeard) {
  BuildAndStart();
  Open();
  ASSERT_TRUE(Click(std::string(kBox) + "MusicToggle")) << driver.lastFailure();
  EXPECT_EQ(preferences.GetInt("MusicToggle", -1), 0);
  EXPECT_EQ(Sound().bgmVolume, 0.0f);
  EXPECT_FALSE(Sound().bgmAudio->mute());

  // A volume chosen while the music is off waits for the switch.
  auto* slider = driver.Find(std::string(kBox) + "MusicVolumeSlider")->GetComponent<Slider>();
  // SetValue, unlike SetValueWithoutNotify, reaches OnMusicVolumeChanged, which stores 0.4 but
  // applies 0 while the switch is off.
  slider->SetValue(0.4f);
  EXPECT_FLOAT_EQ(preferences.GetFloat("MusicVolume"), 0.4f);
  EXPECT_EQ(Sound().bgmVolume, 0.0f);
  ASSERT_TRUE(Click(std::string(kBox) + "MusicToggle"));
  EXPECT_EQ(preferences.GetInt("MusicToggle", -1), 1);
  EXPECT_FLOAT_EQ(Sound().bgmVolume, 0.4f);
}

TEST_F(GameSettingPanelTest, TurningEffectsOffIsSilentAndOnIsHeard) {
  BuildAndStart();
  Open();
  ASSERT_TRUE(Click(std::string(kBox) + "SoundToggle")) << driver.lastFailure();
  EXPECT_EQ(preferences.GetInt("SoundToggle", -1), 0);
  EXPECT_EQ(Sound().effectVolume, 0.0f);
  // The button sound follows the effect volume, and OnSoundToggleChanged applies the new volume
  // before playing it: 0 after switching off, 1 after switching on.
  EXPECT_EQ(Sound().buttonAudio->volume(), 0.0f) << "the click of switching off is silent";
  ASSERT_TRUE(Click(std::string(kBox) + "SoundToggle"));
  EXPECT_EQ(preferences.GetInt("SoundToggle", -1), 1);
  EXPECT_EQ(Sound().buttonAudio->volume(), 1.0f) << "the click of switching on is heard";
}

// Follows one language change through the table, the store, the labels, the button face and the
// title artwork, then switches back and checks the store, title and artwork again.
TEST_F(GameSettingPanelTest, LanguageButtonsSwitchEveryShownTextAndAreKept) {
  BuildAndStart();
  Open();
  const std::string title = std::string(kBox) + "Title";
  EXPECT_EQ(TextAt(title), "设置");
  ASSERT_TRUE(Click(std::string(kBox) + "EnglishButton")) << driver.lastFailure();
  EXPECT_EQ(LocalizationTable::Main().CurrentLanguage(), LocalizationTable::kEnglish);
  EXPECT_EQ(preferences.GetString("Language"), "English");
  EXPECT_EQ(TextAt(title), "Settings");
  EXPECT_EQ(TextAt(std::string(kBox) + "CloseButton/Label"), "Close");
  // Searches for the English key name, because the bindings text is composed from several
  // translations in KeyBindingsText and is not one table entry.
  EXPECT_NE(TextAt(std::string(kBox) + "KeyBindingsText").find("Space"), std::string::npos);
  EXPECT_EQ(driver.Find(std::string(kBox) + "EnglishButton")->GetComponent<Image>()->sprite(),
            GameSettingPanel::kSelectedFace);
  // The start screen's title artwork follows the language too.
  EXPECT_TRUE(IsActive(ui->englishTitle));
  EXPECT_FALSE(IsActive(ui->chineseTitle));

  ASSERT_TRUE(Click(std::string(kBox) + "ChineseButton"));
  EXPECT_EQ(preferences.GetString("Language"), "Chinese");
  EXPECT_EQ(TextAt(title), "设置");
  EXPECT_TRUE(IsActive(ui->chineseTitle));
}

TEST_F(GameSettingPanelTest, FullScreenSwitchAsksTheWindowAndShowsWhatTheWindowDid) {
  BuildAndStart();
  std::vector<bool> windowAsked;
  Application::SetFullScreenHandler([&](bool on) { windowAsked.push_back(on); });
  Open();
  ASSERT_TRUE(Click(std::string(kBox) + "FullScreenToggle")) << driver.lastFailure();
  EXPECT_EQ(windowAsked, std::vector<bool>{true});
  EXPECT_EQ(preferences.GetInt("FullScreen", -1), 1);
  EXPECT_TRUE(Application::fullScreen());

  // F11 in the window while the panel is closed: the switch shows it when reopened.
  ASSERT_TRUE(Click(std::string(kBox) + "CloseButton"));
  EXPECT_FALSE(driver.Find("Canvas/GameSettingPanel")->activeSelf());
  // Reports a window change that did not come from the switch. Reopening runs OnEnable, whose
  // ShowState reads the mode from Application and not from the store.
  Application::ReportFullScreen(false);
  Open();
  EXPECT_FALSE(SwitchAt("FullScreenToggle").isOn());
}

TEST_F(GameSettingPanelTest, KeyBindingsAreTranslatedInBothLanguages) {
  for (std::string_view language : {LocalizationTable::kChinese, LocalizationTable::kEnglish}) {
    LocalizationTable::Main().SetCurrentLanguage(language);
    // Opened after the language is set, so that it holds just the messages logged while the text
    // is composed.
    log::ScopedCapture capture;
    const std::string text = KeyBindingsText();
    // Five bindings joined by line breaks give four, with none at the end.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    EXPECT_FALSE(capture.Contains("Trans error")) << language;
  }
}

}  // namespace
}  // namespace leapgrid::testing
