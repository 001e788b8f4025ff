// The process's audio backend.
//
// Starts with a HeadlessAudioBackend; the desktop program installs its SDL
// backend at start-up, tests install a fresh headless one to read what played.
// Replacing the backend drops the old one's voices: sources carry on and
// their later updates to unknown voices are ignored.
#pragma once

#include <memory>

#include "platform/audio/audio_backend.h"

namespace leapgrid {

class HeadlessAudioBackend;

class AudioOutput {
 public:
  AudioOutput() = delete;

  static AudioBackend& Backend();
  // Null restores a fresh headless backend.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  // Installs a fresh headless backend and returns it.
  static HeadlessAudioBackend& UseHeadless();
  // Ids are unique for the life of the process, across backends.
  static VoiceId NextVoiceId();
};

}  // namespace leapgrid
