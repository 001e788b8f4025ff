// A sound clip: a named piece of audio with a length.
//
// Clips are shared, immutable and compared by identity (the music source
// "already has this clip" means the same clip object). The headless build
// knows clips only by name and length; a backend that makes real sound finds
// the samples through `file`, relative to the content root.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace leapgrid {

class Resources;

struct AudioClip {
  std::string name;
  // Seconds at pitch 1.
  float length = 0.0f;
  // Sample file relative to the content root; empty when there is none.
  std::string file;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

AudioClipPtr MakeAudioClip(std::string name, float length, std::string file = {});

// Clips are assets of the engine's Resources under their name.
AudioClipPtr AddAudioClip(Resources& resources, std::string name, float length, std::string file = {});
// Null when no clip has that name.
AudioClipPtr FindAudioClip(const Resources& resources, std::string_view name);

}  // namespace leapgrid
