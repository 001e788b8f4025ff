/*
 * Keeps the process's one audio backend in a shared BackendSlot and numbers voices independently
 * of it.
 */
#include "platform/audio/audio_output.h"

#include <utility>

#include "platform/audio/headless_audio_backend.h"
#include "platform/base/backend_slot.h"

namespace leapgrid {
namespace {

using Slot = BackendSlot<AudioBackend, HeadlessAudioBackend>;

}  // namespace

AudioBackend& AudioOutput::Backend() { return Slot::Get(); }

void AudioOutput::SetBackend(std::unique_ptr<AudioBackend> backend) { Slot::Set(std::move(backend)); }

HeadlessAudioBackend& AudioOutput::UseHeadless() { return Slot::Reset(); }

VoiceId AudioOutput::NextVoiceId() {
  static VoiceId next = 0;
  // Incrementing first makes the first id 1, which leaves 0 free for AudioSource to mean "no
  // voice".
  return ++next;
}

}  // namespace leapgrid
