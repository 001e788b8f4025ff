// GameSettingPanel: the settings panel.
//
// Two switches, background music and sound effects, kept in the preferences
// store under "MusicToggle" and "SoundToggle" (1 on, 0 off; a value never
// written leaves the switch on, any other value counts as off) and applied to
// the sound manager when the game starts (Init) and on every flip. Beside
// them, also kept in the preferences store:
//   - the music and effect volumes ("MusicVolume", "EffectVolume", 0 to 1,
//     default 1): a switch that is on plays at its volume;
//   - the language ("Language": "Chinese" or "English"), the localization
//     table's current language;
//   - full screen ("FullScreen", 1 or 0), asked of the window through
//     Application::SetFullScreen;
// and, shown only, the key and gamepad bindings.
//
// A value the store cannot write is kept for this run and logged.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ui/panel_ports.h"

namespace leapgrid {

class Button;
class Image;
class PreferenceStore;
class Slider;
class Toggle;

class GameSettingPanel : public Component, public SettingsPanelPort {
 public:
  static constexpr const char* kMusicToggleKey = "MusicToggle";
  static constexpr const char* kSoundToggleKey = "SoundToggle";
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kEffectVolumeKey = "EffectVolume";
  static constexpr const char* kLanguageKey = "Language";
  static constexpr const char* kFullScreenKey = "FullScreen";
  // Faces of the language buttons: the current language and the other one.
  static constexpr const char* kSelectedFace = "TabSelected";
  static constexpr const char* kNormalFace = "Tab";

  Handle<Toggle> musicToggle;
  Handle<Toggle> soundToggle;
  bool isMusicOn = true;
  bool isSoundOn = true;
  Handle<Slider> musicVolumeSlider;
  Handle<Slider> effectVolumeSlider;
  float musicVolume = 1.0f;
  float effectVolume = 1.0f;
  Handle<Button> chineseButton;
  Handle<Button> englishButton;
  Handle<Toggle> fullScreenToggle;
  Handle<Button> closeButton;
  // The store the settings live in; the shared preferences store when null.
  PreferenceStore* preferences = nullptr;

  // Loads the stored settings and applies them (sound, language, full
  // screen). Called once when the main scene starts, before the panel shows.
  void Init() override;
  void Show() override;
  void Hide();

  void OnMusicToggleChanged(bool isOn);
  void OnSoundToggleChanged(bool isOn);
  void OnMusicVolumeChanged(float volume);
  void OnEffectVolumeChanged(float volume);
  // Switches the game to `language` (a language of the table) and keeps it.
  void SetLanguage(std::string_view language);
  void OnFullScreenToggleChanged(bool isOn);

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  PreferenceStore& Preferences() const;
  void ApplyMusic() const;
  void ApplyEffects() const;
  // Brings the widgets in line with the fields, without telling their handlers.
  void ShowState();
};

}  // namespace leapgrid
