/*
 * Turns SVG sprites into SDL textures, ahead of time or when first drawn, and makes them larger
 * when a draw needs it. Decode reads and rasterises a file without touching the renderer, so it
 * can run on a worker thread; Adopt stores the result and Install uploads it on the calling
 * thread. Both threads share decoded_, decodedCount_ and stopWorker_ under workerMutex_.
 * Preloading reports a broken picture by throwing, while Get logs it and returns null.
 */
#include "platform/render/sdl/sprite_textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/base/log.h"

namespace leapgrid {
namespace {

// Extra size given when a texture has to grow. A 64-unit picture needed at 200 pixels has a scale
// of 3.125 and is made at 4.6875, or 300 pixels, so it is not made again until a draw needs more
// than that.
constexpr float kGrowth = 1.5f;

std::string Describe(const SpriteInfo& info) { return "sprite \"" + info.name + "\" (" + info.file.string() + ")"; }

// The largest scale of the picture its texture may have.
float Limit(const SpriteInfo& info, float naturalWidth, float naturalHeight) {
  // A sprite's own maxPixels can only lower the common limit. With 32 on a picture of 64 by 64 the
  // result is 32 / 64 = 0.5.
  const int longest = std::min(kMaxTexturePixels, info.maxPixels.value_or(kMaxTexturePixels));
  return static_cast<float>(longest) / std::max(naturalWidth, naturalHeight);
}

// Every pixel fully covered.
bool Opaque(SDL_Surface& surface) {
  // Only surfaces of four bytes a pixel with an alpha channel are examined; false is also the
  // answer for the others.
  if (surface.format->BytesPerPixel != 4 || surface.format->Amask == 0 || SDL_LockSurface(&surface) != 0) return false;
  const Uint32 mask = surface.format->Amask;
  bool opaque = true;
  for (int y = 0; opaque && y < surface.h; ++y) {
    // Rows are stepped by pitch, in bytes, because a row may be padded beyond its pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(&surface);
  return opaque;
}

}  // namespace

void SpriteTextures::SurfaceFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::shared_ptr<const SpriteTable> sprites)
    : renderer_(renderer) {
  SetSprites(std::move(sprites));
}

SpriteTextures::~SpriteTextures() {
  // The worker uses members of this object, so it has to end before they are destroyed.
  StopBackground();
  for (auto& [name, entry] : entries_) {
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  }
}

void SpriteTextures::SetSprites(std::shared_ptr<const SpriteTable> sprites) {
  // Must come first: the worker reads SpriteInfo objects that belong to the old table, which may
  // be freed below.
  StopBackground();
  for (auto& [name, entry] : entries_) {
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  }
  entries_.clear();
  // A null table becomes an empty one, so the other methods can use sprites_ without a check.
  sprites_ = sprites ? std::move(sprites) : std::make_shared<SpriteTable>();
  preloadQueue_.clear();
  // The queue points into the table, which sprites_ keeps alive for as long as the queue is in
  // use.
  for (const auto& [name, info] : sprites_->sprites()) preloadQueue_.push_back(&info);
  preloaded_ = 0;
}

void SpriteTextures::StopBackground() {
  if (worker_.joinable()) {
    {
      std::lock_guard lock(workerMutex_);
      stopWorker_ = true;
    }
    // Joined after the lock is released: the worker takes the same mutex to see the flag or to
    // store its picture, so joining with it held would wait for ever.
    worker_.join();
  }
  // No other thread is left at this point, so the shared state is reset without the lock. Pictures
  // decoded but not yet taken are dropped.
  decoded_.clear();
  decodedCount_ = 0;
  stopWorker_ = false;
}

void SpriteTextures::PreloadInBackground() {
  StopBackground();
  // Sized before the thread starts, so the slots do not move while both threads use them.
  decoded_.resize(preloadQueue_.size());
  decodedCount_ = preloaded_;  // what is loaded already is not made again
  // The thread gets copies of the queue and the start index, so PreloadNext can advance preloaded_
  // without a lock.
  worker_ = std::thread([this, queue = preloadQueue_, from = preloaded_] {
    for (size_t i = from; i < queue.size(); ++i) {
      {
        std::lock_guard lock(workerMutex_);
        if (stopWorker_) return;
      }
      // Done outside the lock, so NextPreloadReady can answer while a picture is being rasterised.
      Decoded decoded = Decode(*queue[i]);
      std::lock_guard lock(workerMutex_);
      decoded_[i] = std::move(decoded);
      // Slots are filled in order, so a count of i + 1 means that every slot up to i is done.
      decodedCount_ = i + 1;
      workerDone_.notify_all();
    }
  });
}

bool SpriteTextures::NextPreloadReady() {
  // With no worker, PreloadNext does the work itself and there is nothing to wait for; the same
  // answer is given when the queue is finished.
  if (!worker_.joinable() || preloaded_ >= preloadQueue_.size()) return true;
  std::lock_guard lock(workerMutex_);
  return decodedCount_ > preloaded_;
}

bool SpriteTextures::PreloadNext() {
  if (preloaded_ >= preloadQueue_.size()) return false;
  // Advanced before anything can throw, so a call after a broken sprite goes on to the next one.
  const size_t index = preloaded_++;
  const SpriteInfo& info = *preloadQueue_[index];
  // Get may have loaded the sprite already, when it was drawn before its turn.
  if (!entries_.contains(info.name)) {
    if (worker_.joinable()) {
      std::unique_lock lock(workerMutex_);
      workerDone_.wait(lock, [&] { return decodedCount_ > index; });
      // Moved out under the lock, which is then released so that the upload does not hold up the
      // worker.
      Decoded decoded = std::move(decoded_[index]);
      lock.unlock();
      Adopt(info, std::move(decoded));
    } else {
      Load(info);
    }
  }
  // Ends the finished thread and frees its slots.
  if (preloaded_ >= preloadQueue_.size()) StopBackground();
  return preloaded_ < preloadQueue_.size();
}

// A broken picture's error leaves the loop, and the sprites behind it stay in the queue.
void SpriteTextures::PreloadAll() {
  while (PreloadNext()) {
  }
}

float SpriteTextures::preloadProgress() const {
  // Nothing to load counts as finished and avoids dividing zero by zero.
  if (preloadQueue_.empty()) return 1.0f;
  return static_cast<float>(preloaded_) / static_cast<float>(preloadQueue_.size());
}

// Failures are returned in the error field and not thrown, because an exception leaving the
// worker's function would end the program. Adopt turns them into exceptions on the calling thread.
SpriteTextures::Decoded SpriteTextures::Decode(const SpriteInfo& info) {
  Decoded decoded;
  std::ifstream in(info.file, std::ios::binary);
  if (!in) {
    decoded.error = "the file cannot be read";
    return decoded;
  }
  decoded.svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // What is no SVG at all is refused here: SDL2_image's parser loses memory
  // on text it cannot read.
  if (std::string_view(reinterpret_cast<const char*>(decoded.svg.data()), decoded.svg.size()).find("<svg") ==
      std::string_view::npos) {
    decoded.error = "not a readable SVG picture";
    return decoded;
  }
  // SDL reads straight from these bytes without copying them, so they have to stay in place until
  // the stream is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(decoded.svg.data(), static_cast<int>(decoded.svg.size()));
  decoded.picture.reset(rw ? IMG_LoadSVG_RW(rw) : nullptr);
  if (rw) SDL_RWclose(rw);
  if (!decoded.picture || decoded.picture->w <= 0 || decoded.picture->h <= 0) {
    decoded.picture.reset();
    decoded.error = "not a readable SVG picture";
    return decoded;
  }
  decoded.naturalWidth = static_cast<float>(decoded.picture->w);
  decoded.naturalHeight = static_cast<float>(decoded.picture->h);
  const float limit = Limit(info, decoded.naturalWidth, decoded.naturalHeight);
  // Too large for its limit, the picture is rasterised again, smaller: 64 by 64 with a limit of 32
  // becomes 32 by 32. The natural size keeps its 64, since scales are counted from it.
  if (limit < 1.0f) {
    rw = SDL_RWFromConstMem(decoded.svg.data(), static_cast<int>(decoded.svg.size()));
    decoded.picture.reset(rw ? IMG_LoadSizedSVG_RW(rw, static_cast<int>(std::ceil(decoded.naturalWidth * limit)),
                                                   static_cast<int>(std::ceil(decoded.naturalHeight * limit)))
                             : nullptr);
    if (rw) SDL_RWclose(rw);
  }
  decoded.opaque = decoded.picture && Opaque(*decoded.picture);
  return decoded;
}

SpriteTextures::Entry* SpriteTextures::Load(const SpriteInfo& info) {
  auto it = entries_.find(info.name);
  if (it != entries_.end()) return &it->second;
  return &Adopt(info, Decode(info));
}

SpriteTextures::Entry& SpriteTextures::Adopt(const SpriteInfo& info, Decoded decoded) {
  // Thrown before an entry is stored, so a failed preload leaves the name free for Get to try
  // again.
  if (!decoded.error.empty()) throw SpriteLoadError(Describe(info) + ": " + decoded.error);
  Entry entry;
  // The SVG text is kept so that Rasterise can make a larger texture without reading the file
  // again.
  entry.svg = std::move(decoded.svg);
  entry.texture.naturalWidth = decoded.naturalWidth;
  entry.texture.naturalHeight = decoded.naturalHeight;
  // emplace would leave an existing entry as it is; both callers first check that the name has
  // none.
  Entry& adopted = entries_.emplace(info.name, std::move(entry)).first->second;
  // The natural-size picture is kept as the first texture: most sprites are
  // drawn no bigger, and the others grow from it when first drawn.
  Install(info, adopted, std::move(decoded.picture), decoded.opaque);
  return adopted;
}

void SpriteTextures::Rasterise(const SpriteInfo& info, Entry& entry, int width, int height) {
  width = std::clamp(width, 1, kMaxTexturePixels);
  height = std::clamp(height, 1, kMaxTexturePixels);
  SDL_RWops* rw = SDL_RWFromConstMem(entry.svg.data(), static_cast<int>(entry.svg.size()));
  Surface surface(rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr);
  if (rw) SDL_RWclose(rw);
  // Worked out in its own statement, because the call below moves the surface away and arguments
  // have no fixed order of evaluation.
  const bool opaque = surface && Opaque(*surface);
  Install(info, entry, std::move(surface), opaque);
}

void SpriteTextures::Install(const SpriteInfo& info, Entry& entry, Surface surface, bool opaque) {
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface.get()) : nullptr;
  // An older texture is left in place, so a picture that fails to grow is still drawn, stretched
  // from the size it had.
  if (!texture) {
    entry.failed = true;
    log::Error(Describe(info) + ": cannot be rasterised: " + SDL_GetError());
    return;
  }
  // Only released once its successor exists. An SDL_Texture pointer kept from an earlier Get is
  // invalid from here on.
  if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  entry.texture.texture = texture;
  entry.texture.width = surface->w;
  entry.texture.height = surface->h;
  entry.texture.opaque = opaque;
}

const SpriteTextures::Texture* SpriteTextures::Get(const std::string& name, float width, float height) {
  const SpriteInfo* info = sprites_->Find(name);
  if (!info) return nullptr;
  Entry* entry = nullptr;
  auto it = entries_.find(name);
  if (it != entries_.end()) {
    entry = &it->second;
  } else {
    try {
      entry = Load(*info);
    } catch (const SpriteLoadError& error) {
      log::Error(error.what());
      // The failure is stored under the name, so later frames neither read the file nor log the
      // error again.
      Entry failed;
      failed.failed = true;
      entry = &entries_.emplace(name, std::move(failed)).first->second;
    }
  }
  if (entry->failed) return entry->texture.texture ? &entry->texture : nullptr;
  // SVG pictures rasterise in their own shape, so sizes are compared as
  // scales of the picture: enough to cover the larger need of the two sides.
  Texture& texture = entry->texture;
  const float natW = texture.naturalWidth;
  const float natH = texture.naturalHeight;
  const float limit = Limit(*info, natW, natH);
  // The side that needs more decides: a 64 by 64 picture drawn at 200 by 100 needs max(3.125,
  // 1.5625) = 3.125, cut down to the limit if that is smaller.
  const float need = std::min(limit, std::max(width / natW, height / natH));
  const float have = texture.texture ? static_cast<float>(texture.width) / natW : 0.0f;
  // The factor absorbs rounding, so a texture that fits but for a float error is not made again. A
  // smaller need never shrinks a texture.
  if (!texture.texture || have < need * 0.999f) {
    // Room to grow, so a scaling tween does not rasterise every frame.
    const float scale = std::min(limit, texture.texture ? need * kGrowth : need);
    Rasterise(*info, *entry, static_cast<int>(std::ceil(natW * scale)), static_cast<int>(std::ceil(natH * scale)));
  }
  return texture.texture ? &texture : nullptr;
}

size_t SpriteTextures::textureBytes() const {
  size_t bytes = 0;
  for (const auto& [name, entry] : entries_) {
    // Counts four bytes a pixel, so a 64 by 64 texture adds 16384; the SVG texts kept in memory
    // are not included.
    bytes += static_cast<size_t>(entry.texture.width) * static_cast<size_t>(entry.texture.height) * 4;
  }
  return bytes;
}

}  // namespace leapgrid
