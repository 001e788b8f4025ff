/*
 * Sends the object's position to whichever audio backend is installed, on enabling and again in
 * every LateUpdate.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_output.h"
#include "platform/core/game_object.h"

namespace leapgrid {

void AudioListener::OnEnable() { AudioOutput::Backend().SetListener(transform().position()); }

void AudioListener::LateUpdate() { AudioOutput::Backend().SetListener(transform().position()); }

}  // namespace leapgrid
