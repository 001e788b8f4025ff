/*
 * Creates clips, either free-standing or registered in Resources, and looks registered ones up by
 * name.
 */
#include "platform/audio/audio_clip.h"

#include <utility>

#include "platform/core/resources.h"

namespace leapgrid {

AudioClipPtr MakeAudioClip(std::string name, float length, std::string file) {
  return std::make_shared<const AudioClip>(AudioClip{std::move(name), length, std::move(file)});
}

AudioClipPtr AddAudioClip(Resources& resources, std::string name, float length, std::string file) {
  // The name is copied here, not moved, because the next line still needs it as the resource key.
  auto clip = std::make_shared<AudioClip>(AudioClip{name, length, std::move(file)});
  resources.Add<AudioClip>(std::move(name), clip);
  return clip;
}

AudioClipPtr FindAudioClip(const Resources& resources, std::string_view name) {
  return resources.Load<AudioClip>(name);
}

}  // namespace leapgrid
