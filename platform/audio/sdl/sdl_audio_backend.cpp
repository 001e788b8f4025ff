/*
 * Plays voices on SDL2_mixer channels from sample buffers it caches. StartVoice gets the clip at a
 * pitch step from Load, wraps the part to play in a chunk and notes its channel, which UpdateVoice
 * and StopVoice then act on. Load takes unpitched samples from the worker or decodes them itself,
 * and resamples other steps from those. The worker only decodes and hands results over under
 * preloadMutex_. The caches and voice maps have no lock, so the public methods belong on one
 * thread.
 */
#include "platform/audio/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_clips.h"
#include "platform/base/log.h"

namespace leapgrid {
namespace {

// The most voices that can sound at once; with all channels busy, a new voice is not started.
constexpr int kMixChannels = 32;
// Positional voices pan fully this many units to the side of the listener.
constexpr float kPanDistance = 8.0f;

}  // namespace

SdlAudioBackend::SdlAudioBackend(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw std::runtime_error(std::string("audio: no sound device: ") + SDL_GetError());
  }
  // The destructor does not run when a constructor throws, so from here on each failure undoes the
  // earlier steps itself.
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    const std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("audio: the sound device cannot be opened: " + why);
  }
  Uint16 format = 0;
  // The device may run at another rate or channel count than asked for; frame sizes and start
  // positions are computed from what it reports.
  Mix_QuerySpec(&rate_, &format, &channels_);
  if (format != AUDIO_S16SYS) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("audio: the sound device does not take 16-bit samples");
  }
  Mix_AllocateChannels(kMixChannels);
}

SdlAudioBackend::~SdlAudioBackend() {
  // The order matters: the worker decodes through SDL_mixer, so it must end before the device
  // closes, and the voices must let go of their chunks before that too. The sample buffers go
  // last, with the members, when nothing plays from them.
  StopPreloads();
  Mix_HaltChannel(-1);
  for (auto& [id, voice] : voices_) Release(voice);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The last one out lets SDL free what it keeps per thread (error texts).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Entries are keyed by file and pitch step, with kPitchSteps standing for the clip as decoded. The
// returned pointer stays valid for the backend's life, because a std::map does not move its
// entries and nothing erases from samples_. Null means there is no file name or the file failed.
const SdlAudioBackend::Samples* SdlAudioBackend::Load(const AudioClip& clip, int pitchStep) {
  if (clip.file.empty() || failed_.count(clip.file) != 0) return nullptr;
  auto key = std::make_pair(clip.file, pitchStep);
  auto it = samples_.find(key);
  if (it != samples_.end()) return &it->second;
  if (pitchStep != kPitchSteps) {
    const Samples* base = Load(clip, kPitchSteps);
    if (!base) return nullptr;
    // Linear resampling: pitch p plays the clip p times as fast.
    const double rate = static_cast<double>(pitchStep) / kPitchSteps;
    const size_t frames = base->data.size() / static_cast<size_t>(channels_);
    // At step 200 the rate is 2, so 1000 frames become 500 and output frame 3 reads frame 6. At
    // step 50 they become 2000, and output frame 3 lies halfway between frames 1 and 2.
    const auto outFrames = static_cast<size_t>(static_cast<double>(frames) / rate);
    Samples pitched;
    pitched.data.resize(outFrames * static_cast<size_t>(channels_));
    for (size_t f = 0; f < outFrames; ++f) {
      const double at = static_cast<double>(f) * rate;
      const auto i = static_cast<size_t>(at);
      const double t = at - static_cast<double>(i);
      // The last frame blends with itself. An empty clip has no output frames, so frames - 1 is
      // not computed for it.
      const size_t j = std::min(i + 1, frames - 1);
      for (int c = 0; c < channels_; ++c) {
        const double a = base->data[i * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
        const double b = base->data[j * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
        pitched.data[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)] =
            static_cast<int16_t>(std::lround(a + (b - a) * t));
      }
    }
    return &samples_.emplace(std::move(key), std::move(pitched)).first->second;
  }
  if (!TakePreloaded(clip.file)) {
    Decoded decoded = Decode(contentRoot_ / clip.file);
    decoded.name = clip.name;
    Adopt(clip.file, std::move(decoded));
  }
  // By now the file is either in samples_ or marked in failed_, whichever way it was read, so this
  // lookup settles the result.
  it = samples_.find(key);
  return it != samples_.end() ? &it->second : nullptr;
}

SdlAudioBackend::Decoded SdlAudioBackend::Decode(const std::filesystem::path& file) {
  Decoded decoded;
  // The header is checked first: SDL_mixer loses memory on files it refuses.
  try {
    ReadWavInfo(file);
  } catch (const WavError& error) {
    decoded.error = error.what();
    return decoded;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    decoded.error = file.string() + " cannot be read: " + Mix_GetError();
    return decoded;
  }
  // SDL_mixer has converted the chunk to the device's format, and alen counts bytes. The samples
  // are copied out so that the chunk can be freed at once.
  decoded.samples.data.resize(chunk->alen / sizeof(int16_t));
  std::memcpy(decoded.samples.data.data(), chunk->abuf, decoded.samples.data.size() * sizeof(int16_t));
  Mix_FreeChunk(chunk);
  return decoded;
}

// Runs on the owning thread, also for what the worker read. A file marked as failed makes Load
// return early from then on. An entry that already exists is kept, since a voice may be playing
// from its buffer.
void SdlAudioBackend::Adopt(const std::string& file, Decoded decoded) {
  if (decoded.error) {
    failed_[file] = true;
    log::Error("sound " + decoded.name + ": " + *decoded.error);
    return;
  }
  samples_.emplace(std::make_pair(file, kPitchSteps), std::move(decoded.samples));
}

bool SdlAudioBackend::TakePreloaded(const std::string& file) {
  std::unique_lock lock(preloadMutex_);
  // Waits only while the worker reads this very file; an empty preloading_ differs from any name.
  // The wait gives up the lock, which the worker needs to store its result.
  preloadChanged_.wait(lock, [&] { return preloading_ != file; });
  if (auto done = preloaded_.find(file); done != preloaded_.end()) {
    Decoded decoded = std::move(done->second);
    preloaded_.erase(done);
    // Adopt touches nothing the worker shares, so the worker need not wait while it logs or
    // stores.
    lock.unlock();
    Adopt(file, std::move(decoded));
    return true;
  }
  // Not begun: the caller reads it now rather than after the clips before it.
  std::erase_if(preloadQueue_, [&](const Pending& pending) { return pending.file == file; });
  return false;
}

bool SdlAudioBackend::Preload(const AudioClip& clip) { return Load(clip, kPitchSteps) != nullptr; }

void SdlAudioBackend::PreloadInBackground(const std::vector<AudioClipPtr>& clips) {
  {
    std::lock_guard lock(preloadMutex_);
    for (const AudioClipPtr& clip : clips) {
      if (!clip || clip->file.empty() || failed_.count(clip->file) != 0 ||
          samples_.count(std::make_pair(clip->file, kPitchSteps)) != 0) {
        continue;
      }
      preloadQueue_.push_back({clip->name, clip->file});
    }
  }
  // A new worker finds the queue already filled, while a running one may be asleep and must be
  // woken.
  if (!preloadWorker_.joinable()) {
    preloadWorker_ = std::thread(&SdlAudioBackend::RunPreloads, this);
  } else {
    preloadChanged_.notify_all();
  }
}

bool SdlAudioBackend::BackgroundPreloadDone() {
  std::map<std::string, Decoded> finished;
  bool done = false;
  {
    std::lock_guard lock(preloadMutex_);
    // Results are moved out so that adopting them needs no lock. The worker stores a result and
    // clears preloading_ under one lock, so done cannot be true while a result is still on its
    // way.
    finished = std::exchange(preloaded_, {});
    done = preloadQueue_.empty() && !preloading_;
  }
  // Taken here so that a damaged file is logged while the logo shows, not at its first play.
  for (auto& [file, decoded] : finished) Adopt(file, std::move(decoded));
  return done;
}

void SdlAudioBackend::RunPreloads() {
  std::unique_lock lock(preloadMutex_);
  while (true) {
    // A stop wins over queued files, which are then left unread.
    preloadChanged_.wait(lock, [this] { return stopPreloads_ || !preloadQueue_.empty(); });
    if (stopPreloads_) return;
    const Pending next = std::move(preloadQueue_.front());
    preloadQueue_.pop_front();
    // Set before the lock is released, so a file is at each moment visible as queued, being read
    // or finished. Otherwise TakePreloaded could miss it and decode it a second time.
    preloading_ = next.file;
    lock.unlock();
    Decoded decoded = Decode(contentRoot_ / next.file);
    decoded.name = next.name;
    lock.lock();
    preloaded_[next.file] = std::move(decoded);
    preloading_.reset();
    preloadChanged_.notify_all();
  }
}

void SdlAudioBackend::StopPreloads() {
  if (!preloadWorker_.joinable()) return;
  {
    std::lock_guard lock(preloadMutex_);
    // Set under the lock so that the worker cannot check the flag, miss the change and then sleep
    // through the notification. A decode under way still finishes before join returns.
    stopPreloads_ = true;
  }
  preloadChanged_.notify_all();
  preloadWorker_.join();
}

void SdlAudioBackend::Apply(int channel, const VoiceState& state) {
  const float volume = state.mute ? 0.0f : std::clamp(state.volume, 0.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  const float side = std::clamp((state.position.x - listener_.x) / kPanDistance, -1.0f, 1.0f) * state.spatialBlend;
  // The two sides add up to 254: a centred voice gets 127 and 127, one fully to the right 0 and
  // 254.
  const auto right = static_cast<Uint8>(std::lround(127.0f + 127.0f * side));
  Mix_SetPanning(channel, static_cast<Uint8>(254 - right), right);
}

void SdlAudioBackend::StartVoice(VoiceId id, const AudioClip& clip, const std::string& source,
                                 const VoiceState& state, bool oneShot, double realTime) {
  (void)source;
  (void)oneShot;
  (void)realTime;
  StopVoice(id);
  // Rounding to steps lets close pitches share one copy: 1.37 becomes 137. The lower bound of 10
  // keeps the rate above zero and a copy at most ten times as long as its clip.
  const int step = std::clamp(static_cast<int>(std::lround(state.pitch * kPitchSteps)), 10, 10 * kPitchSteps);
  const Samples* samples = Load(clip, step);
  if (!samples || samples->data.empty()) return;
  // Where to start: the clip's time, counted at the pitched rate.
  const double pitch = static_cast<double>(step) / kPitchSteps;
  const size_t frames = samples->data.size() / static_cast<size_t>(channels_);
  // At pitch 2, a time of 0.5 s lies 0.25 s into the copy, frame 11025 at 44100 Hz. The limit
  // leaves at least one frame to play.
  const auto startFrame =
      std::min(frames - 1, static_cast<size_t>(std::max(0.0, static_cast<double>(state.time)) / pitch * rate_));
  Voice voice;
  // The chunk points into the cached buffer without copying it, so freeing the chunk leaves the
  // samples alone.
  voice.view = Mix_QuickLoad_RAW(
      reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples->data.data() + startFrame * static_cast<size_t>(channels_))),
      static_cast<Uint32>((frames - startFrame) * static_cast<size_t>(channels_) * sizeof(int16_t)));
  if (!voice.view) return;
  // A loop that resumed part-way plays the rest once, then the loop must go
  // round whole; the source restarts it at 0 when it notices the end.
  const int channel = Mix_PlayChannel(-1, voice.view, state.loop && startFrame == 0 ? -1 : 0);
  if (channel < 0) {
    Mix_FreeChunk(voice.view);
    return;
  }
  voice.channel = channel;
  // A voice that ended by itself frees its channel but keeps its entry here. When the channel is
  // used again, that entry must go, or a later StopVoice for the old id would halt the new voice.
  if (auto old = channelVoice_.find(channel); old != channelVoice_.end() && old->second != id) {
    auto it = voices_.find(old->second);
    if (it != voices_.end()) {
      if (it->second.view) Mix_FreeChunk(it->second.view);
      voices_.erase(it);
    }
  }
  channelVoice_[channel] = id;
  Apply(channel, state);
  voices_[id] = voice;
}

void SdlAudioBackend::UpdateVoice(VoiceId id, const VoiceState& state) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  // Changes volume, mute and panning only; the pitch is fixed by the copy chosen at the start.
  Apply(it->second.channel, state);
}

void SdlAudioBackend::Release(Voice& voice) {
  if (voice.channel >= 0) {
    // Halted before the chunk is freed, as the mixer reads from it while the channel plays. The
    // reset at the end makes a second Release harmless.
    Mix_HaltChannel(voice.channel);
    channelVoice_.erase(voice.channel);
  }
  if (voice.view) Mix_FreeChunk(voice.view);
  voice = Voice{};
}

void SdlAudioBackend::StopVoice(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Release(it->second);
  voices_.erase(it);
}

int SdlAudioBackend::playingVoices() const {
  int count = 0;
  // Asks the mixer, since voices that ran out stay in the map until they are stopped or their
  // channel is used again.
  for (const auto& [id, voice] : voices_) count += Mix_Playing(voice.channel) ? 1 : 0;
  return count;
}

}  // namespace leapgrid
