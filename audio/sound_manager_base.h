// SoundManagerBase: a second sound manager of the same design as
// SoundManager (both build on SoundManagerCore), for scenes that carry their
// own music on/off button.
//
// Differences: the switch is stored as an integer under audioKey in the
// preferences store (1 on, anything else off, missing on) and restored at
// the first-active step; the music always restarts bgmInterval seconds after
// the track ends; a music change never fades (it plays the new clip after
// kMainBgmDelay); effects play where their source is, are not unmuted and
// have no distance mute; looping effects stay under the manager. There is no
// paint source.
#pragma once

#include <string>

#include "audio/sound_manager_core.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/base/vector.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/single_instance.h"

namespace leapgrid {

class Button;
class Image;
class PreferenceStore;

class SoundManagerBase : public SingleInstance<SoundManagerBase, SoundManagerCore> {
 public:
  Handle<Button> audioButton;
  Handle<Image> audioEnabled;
  Handle<Image> audioDisabled;
  std::string audioKey = "Audio";
  bool isAudioEnabled = true;
  // The store the switch lives in; the shared preferences store when null.
  PreferenceStore* preferences = nullptr;

  SoundManagerBase() = default;
  SoundManagerBase(const SoundManagerBase&) = delete;
  SoundManagerBase& operator=(const SoundManagerBase&) = delete;

  void ChangeBGM(const AudioClipPtr& audioClip);
  // `position` and `isDistanceMute` (here and in SetAndPlaySound) are
  // accepted for the same calls as SoundManager's and not used.
  AudioSource* SetAndPlayLoopSound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute = false,
                                   float pitchOffset = 0.0f, float spatialBlend = 0.0f, float volumeOffset = 0.0f);
  // The on/off button's click.
  void ToggleAudio();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  PreferenceStore& Preferences() const;
  void ShowSwitch();

  ListenerId buttonListener_;
};

}  // namespace leapgrid
