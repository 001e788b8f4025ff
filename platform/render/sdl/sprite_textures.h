// Pictures of the sprite table as SDL textures, rasterised from their SVG
// files at the size they are drawn (SDL2_image's nanosvg), loaded once and
// shared.
//
// A sprite keeps one texture, in the picture's own shape. When it is asked
// for bigger than the texture covers it is rasterised again, with room to
// grow (half as much again), so a scaling tween does not rasterise every
// frame; smaller draws scale the texture down. Sizes are capped at
// kMaxTexturePixels on a side, or at the sprite's maxPixels: a big soft shape
// (the loading cover) is scaled up instead of rasterised anew in the frame it
// grows past a size, which costs tens of milliseconds at 2048 pixels.
//
// Preload rasterises every sprite once at its natural size and reports the
// first file that is missing or does not parse as a SpriteLoadError naming
// it. At draw time a failure is logged once per sprite and draws nothing.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/sprite_table.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace leapgrid {

class SpriteLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxTexturePixels = 2048;

class SpriteTextures {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;   // texture pixels
    int height = 0;
    float naturalWidth = 0.0f;  // the SVG's own size in user units
    float naturalHeight = 0.0f;
    bool opaque = false;  // every pixel fully covered: drawn without blending when untinted
  };

  SpriteTextures(SDL_Renderer* renderer, std::shared_ptr<const SpriteTable> sprites);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  void SetSprites(std::shared_ptr<const SpriteTable> sprites);
  const SpriteTable& sprites() const { return *sprites_; }

  // Loads one sprite (by its index in the table) at its natural size; false
  // once every sprite is loaded. Throws SpriteLoadError. The logo scene calls
  // this a few sprites a frame.
  bool PreloadNext();
  // Loads them all.
  void PreloadAll();
  float preloadProgress() const;

  // The sprite's texture, big enough to cover `width` x `height` pixels where
  // possible; null when it cannot be had.
  const Texture* Get(const std::string& name, float width, float height);

  size_t textureBytes() const;

 private:
  struct Entry {
    std::vector<unsigned char> svg;  // the file's bytes, read once
    Texture texture;
    bool failed = false;
  };
  Entry* Load(const SpriteInfo& info);  // throws SpriteLoadError
  void Rasterise(const SpriteInfo& info, Entry& entry, int width, int height);

  SDL_Renderer* renderer_;
  std::shared_ptr<const SpriteTable> sprites_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<const SpriteInfo*> preloadQueue_;
  size_t preloaded_ = 0;
};

}  // namespace leapgrid
