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
// it. Rasterising a big picture takes tens of milliseconds, so the logo
// scene has a worker thread do it (PreloadInBackground) and only uploads the
// results on the main thread, which owns the renderer. At draw time a failure
// is logged once per sprite and draws nothing.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/sprite_table.h"

struct SDL_Renderer;
struct SDL_Surface;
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

  // Starts rasterising, on a worker thread, every sprite at its natural size
  // in the order PreloadNext takes them.
  void PreloadInBackground();
  // True when PreloadNext would not wait for the worker.
  bool NextPreloadReady();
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
  struct SurfaceFree {
    void operator()(SDL_Surface* surface) const;
  };
  using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
  // A picture read and rasterised at its natural size (or its cap, when
  // that is smaller), on any thread.
  struct Decoded {
    std::vector<unsigned char> svg;
    float naturalWidth = 0.0f;
    float naturalHeight = 0.0f;
    Surface picture;
    bool opaque = false;
    std::string error;  // empty when the picture is fine
  };
  struct Entry {
    std::vector<unsigned char> svg;  // the file's bytes, read once
    Texture texture;
    bool failed = false;
  };
  static Decoded Decode(const SpriteInfo& info);
  Entry* Load(const SpriteInfo& info);  // throws SpriteLoadError
  Entry& Adopt(const SpriteInfo& info, Decoded decoded);  // throws SpriteLoadError
  void Rasterise(const SpriteInfo& info, Entry& entry, int width, int height);
  void Install(const SpriteInfo& info, Entry& entry, Surface surface, bool opaque);
  void StopBackground();

  SDL_Renderer* renderer_;
  std::shared_ptr<const SpriteTable> sprites_;
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<const SpriteInfo*> preloadQueue_;
  size_t preloaded_ = 0;

  // The worker fills decoded_ in queue order; the main thread takes from it.
  std::thread worker_;
  std::mutex workerMutex_;
  std::condition_variable workerDone_;
  std::vector<Decoded> decoded_;
  size_t decodedCount_ = 0;
  bool stopWorker_ = false;
};

}  // namespace leapgrid
