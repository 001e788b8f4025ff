// Effect source helpers under SoundManagerCore: the effect source template,
// taking a source from the pool "Sound" (or a copy of its own beyond the pool
// limit) and the pitch spread.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/handle.h"

namespace leapgrid {

class AudioSource;
class Component;
class GameObject;

namespace sound {

// The pool of effect sources and how many copies it makes in advance.
inline constexpr const char* kSoundPool = "Sound";
inline constexpr int kPreallocatedSources = 5;
// Extra game time an effect source is kept after its clip.
inline constexpr float kEffectTail = 0.1f;

struct TakenSource {
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
  bool pooled = false;
};

// Makes "SoundPrefab" under `manager` (one source that neither plays on
// creation nor loops) and registers it as the template of the pool "Sound".
GameObject& MakeSoundPrefab(Component& manager);
// A copy of the template under `manager` that does not belong to the pool.
GameObject* MakeLooseCopy(Component& manager, const ObjectHandle& soundPrefab);
// A pooled source while at most `maxAudioPoolCount` are in use, otherwise a
// loose copy; named `name`, with `clip` on its source.
TakenSource TakeSource(Component& manager, const ObjectHandle& soundPrefab, int32_t maxAudioPoolCount,
                       const std::string& name, const AudioClipPtr& clip);

// Draws for effects must not come from the engine's seeded generator, which
// the simulation's replays depend on; each manager keeps its own.
using PitchRandom = std::minstd_rand;
inline constexpr PitchRandom::result_type kPitchSeed = 20240101u;
// 1 for no spread, otherwise 1 + a uniform value in [-pitchOffset, pitchOffset].
float RandomPitch(PitchRandom& random, float pitchOffset);

}  // namespace sound
}  // namespace leapgrid
