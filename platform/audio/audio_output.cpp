#include "platform/audio/audio_output.h"

#include <utility>

#include "platform/audio/headless_audio_backend.h"

namespace leapgrid {
namespace {

std::unique_ptr<AudioBackend>& Slot() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<HeadlessAudioBackend>();
  return backend;
}

}  // namespace

AudioBackend& AudioOutput::Backend() { return *Slot(); }

void AudioOutput::SetBackend(std::unique_ptr<AudioBackend> backend) {
  Slot() = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
}

HeadlessAudioBackend& AudioOutput::UseHeadless() {
  auto headless = std::make_unique<HeadlessAudioBackend>();
  HeadlessAudioBackend& ref = *headless;
  Slot() = std::move(headless);
  return ref;
}

VoiceId AudioOutput::NextVoiceId() {
  static VoiceId next = 0;
  return ++next;
}

}  // namespace leapgrid
