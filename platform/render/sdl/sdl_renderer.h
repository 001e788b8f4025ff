// The RenderBackend over an SDL_Renderer: draws every pass of a frame (each
// camera picture into a target texture of its own, the screen last) with the
// sprite textures and the text painter.
//
// While it exists its text painter is the installed TextMetrics, so the UI
// measures labels with the font they are drawn in.
//
// It does not present: the program presents after Draw (and a screenshot
// reads the screen first, ReadScreen).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/pixel_image.h"
#include "platform/render/render_backend.h"
#include "platform/render/sdl/sprite_textures.h"
#include "platform/render/sdl/text_painter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace leapgrid {

class SdlRenderer final : public RenderBackend {
 public:
  // `renderer` must outlive this. Throws FontError for a bad font file.
  SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<const SpriteTable> sprites,
              const std::filesystem::path& fontFile);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // The screen the game draws on: the viewport when one is set, else the
  // whole drawable area of the window.
  int screenWidth() const override;
  int screenHeight() const override;
  // Draws the screen into this part of the window (drawable pixels from the
  // top left); the rest stays black. A width of 0 uses the whole window.
  void SetViewport(int x, int y, int width, int height);
  int outputWidth() const;
  int outputHeight() const;
  void Draw(const RenderFrame& frame) override;

  // The screen as last drawn, RGBA32; the caller frees it. Null on failure.
  SDL_Surface* ReadScreen() const;
  // The screen as last drawn into `image` (resized to fit; its buffer is
  // reused from call to call). False on failure.
  bool ReadScreen(PixelImage& image) const;
  // Writes the screen as last drawn to a PNG file; false (and `error`) on failure.
  bool SaveScreenPng(const std::filesystem::path& file, std::string& error) const;

  SpriteTextures& textures() { return textures_; }
  TextPainter& text() { return text_; }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  void DrawCommandNow(const DrawCommand& command);
  void DrawNineSlice(const DrawCommand& command, SDL_Texture* texture, const SpriteTextures::Texture& info,
                     const SpriteInfo& sprite);
  SDL_Texture* Target(int id, int width, int height);
  // The texture of a picture the game made, uploaded again when its revision moves.
  SDL_Texture* PictureTexture(const std::shared_ptr<const PixelImage>& picture);

  SDL_Renderer* renderer_;
  SpriteTextures textures_;
  TextPainter text_;
  SDL_Texture* white_ = nullptr;  // one white pixel for plain rectangles
  struct TargetTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  std::map<int, TargetTexture> targets_;
  struct PictureEntry {
    std::weak_ptr<const PixelImage> picture;
    SDL_Texture* texture = nullptr;
    uint32_t revision = 0;
  };
  std::map<const PixelImage*, PictureEntry> pictures_;
  int viewportX_ = 0;
  int viewportY_ = 0;
  int viewportWidth_ = 0;
  int viewportHeight_ = 0;
};

}  // namespace leapgrid
