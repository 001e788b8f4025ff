/*
 * Creates the effect source template with its pool and hands out sources made from it. TakeSource
 * prefers the pool and falls back to a loose copy, telling the caller through the pooled flag
 * which way the source must be given up later.
 */
#include "audio/sound_sources.h"

#include "platform/audio/audio_source.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "play/pool/object_pool_manager.h"
#include "play/pool/pool_object_control.h"

namespace leapgrid::sound {

GameObject& MakeSoundPrefab(Component& manager) {
  GameObject& prefab = manager.scene().CreateGameObject("SoundPrefab", &manager.transform());
  AudioSource& source = prefab.AddComponent<AudioSource>();
  source.SetPlayOnAwake(false);
  source.SetLoop(false);
  ObjectPoolManager::AddPoolObject(kSoundPool, &prefab, &manager.transform(), kPreallocatedSources);
  return prefab;
}

GameObject* MakeLooseCopy(Component& manager, const ObjectHandle& soundPrefab) {
  GameObject* prefab = soundPrefab.Get();
  if (!prefab) {
    log::Error("Sound manager: the sound template is gone");
    return nullptr;
  }
  Scene& scene = manager.scene();
  GameObject& copy = scene.Instantiate(*prefab, &manager.transform());
  // Not the pool's: it must never be handed back to it.
  if (auto* control = copy.GetComponent<PoolObjectControl>()) scene.Destroy(control);
  copy.SetActive(true);
  return &copy;
}

TakenSource TakeSource(Component& manager, const ObjectHandle& soundPrefab, int32_t maxAudioPoolCount,
                       const std::string& name, const AudioClipPtr& clip) {
  TakenSource taken;
  ObjectPool* pool = ObjectPoolManager::objectPool.Find(kSoundPool);
  // The count is checked before spawning, so with a limit of 20 the pool can reach 21 in use.
  if (pool && pool->countSpawned() <= maxAudioPoolCount) {
    taken.object = pool->Spawn();
    taken.pooled = taken.object != nullptr;
  }
  // Also reached when the pool is not registered or Spawn returns null.
  if (!taken.object) taken.object = MakeLooseCopy(manager, soundPrefab);
  if (!taken.object) return {};
  taken.object->SetName(name);
  taken.source = taken.object->GetComponent<AudioSource>();
  // An object lacking an AudioSource is still returned, with a null source, so callers must check
  // both pointers.
  if (taken.source) taken.source->SetClip(clip);
  return taken;
}

float RandomPitch(PitchRandom& random, float pitchOffset) {
  // Returns before drawing, so effects without spread leave the random sequence untouched. The
  // offset must not be negative, or the distribution's bounds would be reversed.
  if (pitchOffset == 0.0f) return 1.0f;
  std::uniform_real_distribution<float> spread(-pitchOffset, pitchOffset);
  return 1.0f + spread(random);
}

}  // namespace leapgrid::sound
