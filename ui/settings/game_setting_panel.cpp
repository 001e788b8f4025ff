/*
 * Turns stored preferences into sound volume, language and window mode, and turns widget changes
 * back into preferences. Init reads the store into the fields, applies them and then refreshes the
 * widgets; Start ties the widgets to handlers, which apply a change and write it to the store. The
 * two switch fields and the two volumes are the state these paths share. Language and full screen
 * have no field here: ShowState asks the localization table and Application for them when it
 * refreshes the widgets.
 */
#include "ui/settings/game_setting_panel.h"

#include <algorithm>
#include <cmath>

#include "audio/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/services/application.h"
#include "platform/services/localization_table.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace leapgrid {

namespace {

// Infinite and NaN input becomes 1, since std::clamp would pass a NaN straight through; finite
// input is clamped, so 7 gives 1 and -0.5 gives 0.
float Volume(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

void ShowFace(const Handle<Button>& button, bool selected) {
  Button* b = button.Get();
  Image* face = b ? b->GetComponent<Image>() : nullptr;
  if (face) face->SetSprite(selected ? GameSettingPanel::kSelectedFace : GameSettingPanel::kNormalFace);
}

}  // namespace

PreferenceStore& GameSettingPanel::Preferences() const {
  return preferences ? *preferences : PreferenceStore::Shared();
}

void GameSettingPanel::Init() {
  PreferenceStore& store = Preferences();
  // A missing key leaves the field as it is, so a second Init does not reset a switch to on.
  if (store.HasKey(kMusicToggleKey)) isMusicOn = store.GetInt(kMusicToggleKey) == 1;
  if (store.HasKey(kSoundToggleKey)) isSoundOn = store.GetInt(kSoundToggleKey) == 1;
  musicVolume = Volume(store.GetFloat(kMusicVolumeKey, musicVolume));
  effectVolume = Volume(store.GetFloat(kEffectVolumeKey, effectVolume));
  ApplyMusic();
  ApplyEffects();
  if (store.HasKey(kLanguageKey)) {
    // A language this build does not ship is refused by the table and logged.
    LocalizationTable::Main().SetCurrentLanguage(store.GetString(kLanguageKey));
  }
  // Without a stored choice the window is not touched. This must come before ShowState, which
  // reads the window mode back from Application.
  if (store.HasKey(kFullScreenKey)) Application::SetFullScreen(store.GetInt(kFullScreenKey) == 1);
  ShowState();
}

void GameSettingPanel::Show() { gameObject().SetActive(true); }

void GameSettingPanel::Hide() { gameObject().SetActive(false); }

void GameSettingPanel::Start() {
  if (Toggle* t = musicToggle.Get()) BindEvent(t->onValueChanged, *this, &GameSettingPanel::OnMusicToggleChanged);
  if (Toggle* t = soundToggle.Get()) BindEvent(t->onValueChanged, *this, &GameSettingPanel::OnSoundToggleChanged);
  if (Slider* s = musicVolumeSlider.Get()) BindEvent(s->onValueChanged, *this, &GameSettingPanel::OnMusicVolumeChanged);
  if (Slider* s = effectVolumeSlider.Get()) BindEvent(s->onValueChanged, *this, &GameSettingPanel::OnEffectVolumeChanged);
  if (Toggle* t = fullScreenToggle.Get()) BindEvent(t->onValueChanged, *this, &GameSettingPanel::OnFullScreenToggleChanged);
  BindClick(chineseButton, *this, [](GameSettingPanel& p) { p.SetLanguage(LocalizationTable::kChinese); });
  BindClick(englishButton, *this, [](GameSettingPanel& p) { p.SetLanguage(LocalizationTable::kEnglish); });
  BindClick(closeButton, *this, &GameSettingPanel::Hide);
}

void GameSettingPanel::OnEnable() {
  // The window may have changed by itself (F11) since the panel was last shown.
  ShowState();
}

void GameSettingPanel::OnMusicToggleChanged(bool isOn) {
  isMusicOn = isOn;
  Preferences().SetInt(kMusicToggleKey, isOn ? 1 : 0);
  ApplyMusic();
  if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonSound();
}

void GameSettingPanel::OnSoundToggleChanged(bool isOn) {
  isSoundOn = isOn;
  Preferences().SetInt(kSoundToggleKey, isOn ? 1 : 0);
  // Applied before the click, so switching effects off is silent and on is heard.
  ApplyEffects();
  if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonSound();
}

void GameSettingPanel::OnMusicVolumeChanged(float volume) {
  // The clamped value is kept and stored even while the switch is off; ApplyMusic then still sends
  // 0.
  musicVolume = Volume(volume);
  Preferences().SetFloat(kMusicVolumeKey, musicVolume);
  ApplyMusic();
}

void GameSettingPanel::OnEffectVolumeChanged(float volume) {
  effectVolume = Volume(volume);
  Preferences().SetFloat(kEffectVolumeKey, effectVolume);
  ApplyEffects();
}

void GameSettingPanel::SetLanguage(std::string_view language) {
  // A refused language returns before the store is written, so the last accepted choice survives
  // to the next run.
  if (!LocalizationTable::Main().SetCurrentLanguage(language)) return;
  Preferences().SetString(kLanguageKey, std::string(language));
  ShowState();
}

void GameSettingPanel::OnFullScreenToggleChanged(bool isOn) {
  Application::SetFullScreen(isOn);
  Preferences().SetInt(kFullScreenKey, isOn ? 1 : 0);
  if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonSound();
}

void GameSettingPanel::ApplyMusic() const {
  // Off is sent as volume 0 and leaves musicVolume alone: with 0.4 chosen, off sends 0 and on
  // sends 0.4 again. Without a SoundManager the call does nothing.
  if (SoundManager* sound = SoundManager::Instance) sound->ChangeBgmVolume(isMusicOn ? musicVolume : 0.0f, false);
}

void GameSettingPanel::ApplyEffects() const {
  if (SoundManager* sound = SoundManager::Instance) sound->ChangeEffectVolume(isSoundOn ? effectVolume : 0.0f);
}

void GameSettingPanel::ShowState() {
  // The WithoutNotify setters keep a refresh from running the change handlers, which would write
  // preferences and play the button sound.
  if (Toggle* t = musicToggle.Get()) t->SetIsOnWithoutNotify(isMusicOn);
  if (Toggle* t = soundToggle.Get()) t->SetIsOnWithoutNotify(isSoundOn);
  if (Slider* s = musicVolumeSlider.Get()) s->SetValueWithoutNotify(musicVolume);
  if (Slider* s = effectVolumeSlider.Get()) s->SetValueWithoutNotify(effectVolume);
  if (Toggle* t = fullScreenToggle.Get()) t->SetIsOnWithoutNotify(Application::fullScreen());
  const bool chinese = LocalizationTable::Main().CurrentLanguage() == LocalizationTable::kChinese;
  ShowFace(chineseButton, chinese);
  // Whatever language is not Chinese lights the English button; a third language would need its
  // own test here.
  ShowFace(englishButton, !chinese);
}

}  // namespace leapgrid
