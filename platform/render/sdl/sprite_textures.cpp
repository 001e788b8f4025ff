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

constexpr float kGrowth = 1.5f;

std::string Describe(const SpriteInfo& info) { return "sprite \"" + info.name + "\" (" + info.file.string() + ")"; }

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::shared_ptr<const SpriteTable> sprites)
    : renderer_(renderer) {
  SetSprites(std::move(sprites));
}

SpriteTextures::~SpriteTextures() {
  for (auto& [name, entry] : entries_) {
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  }
}

void SpriteTextures::SetSprites(std::shared_ptr<const SpriteTable> sprites) {
  for (auto& [name, entry] : entries_) {
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  }
  entries_.clear();
  sprites_ = sprites ? std::move(sprites) : std::make_shared<SpriteTable>();
  preloadQueue_.clear();
  for (const auto& [name, info] : sprites_->sprites()) preloadQueue_.push_back(&info);
  preloaded_ = 0;
}

bool SpriteTextures::PreloadNext() {
  if (preloaded_ >= preloadQueue_.size()) return false;
  const SpriteInfo& info = *preloadQueue_[preloaded_++];
  Entry* entry = Load(info);
  if (!entry->texture.texture) {
    Rasterise(info, *entry, static_cast<int>(std::ceil(entry->texture.naturalWidth)),
              static_cast<int>(std::ceil(entry->texture.naturalHeight)));
  }
  return preloaded_ < preloadQueue_.size();
}

void SpriteTextures::PreloadAll() {
  while (PreloadNext()) {
  }
}

float SpriteTextures::preloadProgress() const {
  if (preloadQueue_.empty()) return 1.0f;
  return static_cast<float>(preloaded_) / static_cast<float>(preloadQueue_.size());
}

SpriteTextures::Entry* SpriteTextures::Load(const SpriteInfo& info) {
  auto it = entries_.find(info.name);
  if (it != entries_.end()) return &it->second;
  Entry entry;
  std::ifstream in(info.file, std::ios::binary);
  if (!in) throw SpriteLoadError(Describe(info) + ": the file cannot be read");
  entry.svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // What is no SVG at all is refused here: SDL2_image's parser loses memory
  // on text it cannot read.
  if (std::string_view(reinterpret_cast<const char*>(entry.svg.data()), entry.svg.size()).find("<svg") ==
      std::string_view::npos) {
    throw SpriteLoadError(Describe(info) + ": not a readable SVG picture");
  }
  SDL_RWops* rw = SDL_RWFromConstMem(entry.svg.data(), static_cast<int>(entry.svg.size()));
  SDL_Surface* natural = rw ? IMG_LoadSVG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!natural || natural->w <= 0 || natural->h <= 0) {
    if (natural) SDL_FreeSurface(natural);
    throw SpriteLoadError(Describe(info) + ": not a readable SVG picture");
  }
  entry.texture.naturalWidth = static_cast<float>(natural->w);
  entry.texture.naturalHeight = static_cast<float>(natural->h);
  SDL_FreeSurface(natural);
  return &entries_.emplace(info.name, std::move(entry)).first->second;
}

void SpriteTextures::Rasterise(const SpriteInfo& info, Entry& entry, int width, int height) {
  width = std::clamp(width, 1, kMaxTexturePixels);
  height = std::clamp(height, 1, kMaxTexturePixels);
  SDL_RWops* rw = SDL_RWFromConstMem(entry.svg.data(), static_cast<int>(entry.svg.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  bool opaque = false;
  if (surface && SDL_LockSurface(surface) == 0) {
    opaque = surface->format->BytesPerPixel == 4 && surface->format->Amask != 0;
    const Uint32 mask = surface->format->Amask;
    for (int y = 0; opaque && y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        if ((row[x] & mask) != mask) {
          opaque = false;
          break;
        }
      }
    }
    SDL_UnlockSurface(surface);
  }
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (!texture) {
    if (surface) SDL_FreeSurface(surface);
    entry.failed = true;
    log::Error(Describe(info) + ": cannot be rasterised: " + SDL_GetError());
    return;
  }
  if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  entry.texture.texture = texture;
  entry.texture.width = surface->w;
  entry.texture.height = surface->h;
  entry.texture.opaque = opaque;
  SDL_FreeSurface(surface);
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
  const int longest = std::min(kMaxTexturePixels, info->maxPixels.value_or(kMaxTexturePixels));
  const float limit = static_cast<float>(longest) / std::max(natW, natH);
  const float need = std::min(limit, std::max(width / natW, height / natH));
  const float have = texture.texture ? static_cast<float>(texture.width) / natW : 0.0f;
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
    bytes += static_cast<size_t>(entry.texture.width) * static_cast<size_t>(entry.texture.height) * 4;
  }
  return bytes;
}

}  // namespace leapgrid
