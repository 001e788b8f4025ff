/*
 * Carries out a RenderFrame with SDL calls, pass by pass and command by command in the order
 * given, so a camera's pass has to come before the pass that shows its picture. Render targets are
 * kept by id and pictures made by the game by address, both from frame to frame; sprites and text
 * come from the two helper members. Clip, tint and blend mode are state that SDL keeps between
 * calls, so they are set anew for each draw that depends on them. The screen is read back after
 * Draw and before the program presents.
 */
#include "platform/render/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"

namespace leapgrid {
namespace {

// Clamped first, because a value outside 0 to 1 would wrap in the cast: 1.2 gives 255, 0.5 gives
// 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// The tint stays on the texture, and one texture may serve many commands, so it is set before
// every copy, white included.
void Tint(SDL_Texture* texture, const Color& color) {
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

SDL_FRect ToSdl(const Rect& r) { return SDL_FRect{r.x, r.y, r.width, r.height}; }

// The plain copy where nothing turns or mirrors: the software renderer's
// turning path is many times slower. Opaque pictures drawn untinted skip
// blending.
void Copy(SDL_Renderer* renderer, SDL_Texture* texture, SDL_FRect dest, const DrawCommand& command, bool opaque) {
  // An opaque picture still has to blend once its colour is see-through, for instance at alpha
  // 0.5.
  SDL_SetTextureBlendMode(texture, opaque && command.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (command.rotation == 0.0f && !command.flipX && !command.flipY) {
    // Within a pixel of the texture's own size: copied unscaled, on whole
    // pixels, which the software renderer does far faster.
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // Both sides must be within a pixel. The leftover is split evenly before rounding: a 40 pixel
    // texture asked for at x 10, 40.6 wide, lands on round(10.3) = 10 and is 40 wide. The
    // one-pixel white texture comes through here as well, so a filled rectangle above 0 and under
    // 2 pixels both ways becomes one whole pixel.
    if (std::fabs(dest.w - static_cast<float>(w)) < 1.0f && std::fabs(dest.h - static_cast<float>(h)) < 1.0f) {
      dest = SDL_FRect{std::round(dest.x + (dest.w - static_cast<float>(w)) * 0.5f),
                       std::round(dest.y + (dest.h - static_cast<float>(h)) * 0.5f), static_cast<float>(w),
                       static_cast<float>(h)};
    }
    SDL_RenderCopyF(renderer, texture, nullptr, &dest);
    return;
  }
  // The pivot counts from the top left corner of the destination, which is what SDL expects; given
  // none, SDL would turn about the middle.
  const SDL_FPoint centre{command.pivot.x, command.pivot.y};
  const int flip = (command.flipX ? SDL_FLIP_HORIZONTAL : 0) | (command.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer, texture, nullptr, &dest, command.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace

// The text painter is installed last. Should its constructor throw on a bad font, neither the
// white texture nor the installation has happened yet, so neither needs undoing.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<const SpriteTable> sprites,
                         const std::filesystem::path& fontFile)
    : renderer_(renderer), textures_(renderer, std::move(sprites)), text_(renderer, fontFile) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  // All four bytes are equal, so the pixel is opaque white whatever the byte order.
  const Uint32 pixel = 0xFFFFFFFFu;
  SDL_UpdateTexture(white_, nullptr, &pixel, 4);
  SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  TextMetrics::Install(&text_);
}

// The painter is uninstalled while it still exists, since members are destroyed only after this
// body. The textures belong to the SDL renderer, which therefore must still be alive here.
SdlRenderer::~SdlRenderer() {
  TextMetrics::Uninstall(&text_);
  for (auto& [id, target] : targets_) SDL_DestroyTexture(target.texture);
  for (auto& [key, entry] : pictures_) SDL_DestroyTexture(entry.texture);
  if (white_) SDL_DestroyTexture(white_);
}

int SdlRenderer::outputWidth() const {
  // Stays 0 if SDL cannot tell the size.
  int w = 0;
  SDL_GetRendererOutputSize(renderer_, &w, nullptr);
  return w;
}

int SdlRenderer::outputHeight() const {
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, nullptr, &h);
  return h;
}

int SdlRenderer::screenWidth() const { return viewportWidth_ > 0 ? viewportWidth_ : outputWidth(); }

// Tests the width, as screenWidth does, so both sizes come from the same source; SetViewport sets
// or zeroes the two together.
int SdlRenderer::screenHeight() const { return viewportWidth_ > 0 ? viewportHeight_ : outputHeight(); }

// If either size is zero or negative the viewport is dropped altogether: 800 x 0 means the whole
// window, not an empty strip.
void SdlRenderer::SetViewport(int x, int y, int width, int height) {
  viewportX_ = x;
  viewportY_ = y;
  viewportWidth_ = width > 0 && height > 0 ? width : 0;
  viewportHeight_ = width > 0 && height > 0 ? height : 0;
}

// Gives back the texture kept for this id, made anew when the size differs. The new one has no
// defined content, which does no harm because Draw clears each target before use. After a failure
// the entry holds null, so the next call tries again.
SDL_Texture* SdlRenderer::Target(int id, int width, int height) {
  TargetTexture& target = targets_[id];
  if (!target.texture || target.width != width || target.height != height) {
    if (target.texture) SDL_DestroyTexture(target.texture);
    target.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    target.width = width;
    target.height = height;
    if (!target.texture) {
      log::Error(std::string("render: no picture of ") + std::to_string(width) + "x" + std::to_string(height) +
                 ": " + SDL_GetError());
    } else {
      SDL_SetTextureBlendMode(target.texture, SDL_BLENDMODE_BLEND);
    }
  }
  return target.texture;
}

// Finds or makes the texture for a picture and uploads pixels only when needed. Whoever changes
// the pixels has to change the revision too, or the old ones go on being drawn. Null means the
// picture cannot be drawn.
SDL_Texture* SdlRenderer::PictureTexture(const std::shared_ptr<const PixelImage>& picture) {
  const PixelImage& pixels = *picture;
  // SDL would read past the end of a buffer shorter than width * height * 4 bytes. The product is
  // taken in size_t because it could overflow an int.
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() < static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4) {
    return nullptr;
  }
  PictureEntry& entry = pictures_[picture.get()];
  // The entry holds a weak pointer, so the cache doesn't keep a picture alive; comparing the owner
  // tells a reused address from the same picture.
  if (entry.picture.lock() != picture) {
    // A new picture, or a new one at the address of one that is gone.
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    // One past the current revision is sure to differ from it, which forces the upload below: at
    // revision 3 the entry starts at 4, is uploaded, and then holds 3.
    entry = PictureEntry{picture, nullptr, pixels.revision + 1};
  }
  int w = 0;
  int h = 0;
  if (entry.texture) SDL_QueryTexture(entry.texture, nullptr, nullptr, &w, &h);
  if (!entry.texture || w != pixels.width || h != pixels.height) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    // A texture made anew is empty, so it needs an upload even if the revision has not moved.
    entry.revision = pixels.revision + 1;
  }
  if (entry.revision != pixels.revision) {
    // Rows are packed without gaps, four bytes a pixel.
    SDL_UpdateTexture(entry.texture, nullptr, pixels.rgba.data(), pixels.width * 4);
    entry.revision = pixels.revision;
  }
  return entry.texture;
}

// Draws the passes in order, then lets the text painter end its frame and drops textures of
// pictures that no longer exist. It leaves the last pass's target set and does not present.
void SdlRenderer::Draw(const RenderFrame& frame) {
  for (const DrawPass& pass : frame.passes) {
    SDL_Texture* target = pass.target == kScreenTarget ? nullptr : Target(pass.target, pass.width, pass.height);
    // No texture could be made for this target: its pass is left out, and commands showing it draw
    // nothing.
    if (pass.target != kScreenTarget && !target) continue;
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Channel(pass.clearColor.r), Channel(pass.clearColor.g),
                           Channel(pass.clearColor.b), Channel(pass.clearColor.a));
    SDL_RenderClear(renderer_);
    // Set only for the screen and only after the clear. From here on the commands' coordinates
    // count from the viewport's corner, so the frame need not know where in the window it lies.
    if (!target && viewportWidth_ > 0) {
      const SDL_Rect viewport{viewportX_, viewportY_, viewportWidth_, viewportHeight_};
      SDL_RenderSetViewport(renderer_, &viewport);
    }
    for (const DrawCommand& command : pass.commands) DrawCommandNow(command);
    // Keeps the last command's clip from outlasting its pass.
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  text_.EndFrame();
  // Pictures the game let go of.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    // Done after all passes, when no command of this frame needs the texture any more. Erasing
    // yields the next iterator, so the loop steps on by hand only when an entry stays.
    if (it->second.picture.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Sets the clip, or clears the one left by the command before, then draws by kind. A command whose
// sprite or picture cannot be had is passed over and the rest of the frame goes on.
void SdlRenderer::DrawCommandNow(const DrawCommand& command) {
  if (command.hasClip) {
    const SDL_Rect clip{static_cast<int>(std::floor(command.clip.x)), static_cast<int>(std::floor(command.clip.y)),
                        static_cast<int>(std::ceil(command.clip.width)), static_cast<int>(std::ceil(command.clip.height))};
    SDL_RenderSetClipRect(renderer_, &clip);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  const SDL_FRect dest = ToSdl(command.rect);
  switch (command.kind) {
    case DrawKind::FilledRect:
      Tint(white_, command.color);
      Copy(renderer_, white_, dest, command, true);
      break;
    case DrawKind::Sprite:
    case DrawKind::NineSlice: {
      // A picture from the game wins over the name and is stretched whole, even for NineSlice. Its
      // pixels may be see-through, so it is copied as not opaque.
      if (command.pixels) {
        if (SDL_Texture* picture = PictureTexture(command.pixels)) {
          Tint(picture, command.color);
          Copy(renderer_, picture, dest, command, false);
        }
        break;
      }
      const SpriteInfo* sprite = textures_.sprites().Find(command.name);
      if (!sprite) break;
      float wantW = command.rect.width;
      float wantH = command.rect.height;
      // With a left border the size to rasterise follows the border, not the panel: a border of 10
      // drawn at 20 gives scale 2, so a sprite naturally 100 wide is wanted at 200. The corners
      // then stay sharp however wide the panel is. With a left border of 0 the panel's size is
      // used.
      if (command.kind == DrawKind::NineSlice && sprite->border && (*sprite->border)[0] > 0.0f) {
        // Rasterised at the scale the border is drawn at.
        const float scale = command.border[0] / (*sprite->border)[0];
        // Asked for at a token size, only to learn the sprite's natural size.
        const SpriteTextures::Texture* natural = textures_.Get(command.name, 1.0f, 1.0f);
        if (!natural) break;
        wantW = natural->naturalWidth * scale;
        wantH = natural->naturalHeight * scale;
      }
      const SpriteTextures::Texture* texture = textures_.Get(command.name, wantW, wantH);
      if (!texture) break;
      Tint(texture->texture, command.color);
      // A NineSlice whose sprite has no border is stretched like a plain sprite.
      if (command.kind == DrawKind::NineSlice && sprite->border) {
        DrawNineSlice(command, texture->texture, *texture, *sprite);
      } else {
        Copy(renderer_, texture->texture, dest, command, texture->opaque);
      }
      break;
    }
    case DrawKind::Text:
      text_.Draw(command);
      break;
    case DrawKind::TargetPicture: {
      auto it = targets_.find(command.target);
      // There is no texture if the pass failed or no pass has filled this target yet. If its pass
      // came later in the frame, the picture of the frame before would show.
      if (it == targets_.end() || !it->second.texture) break;
      Tint(it->second.texture, command.color);
      // A camera's picture is cleared opaque before the world is drawn on it.
      Copy(renderer_, it->second.texture, dest, command, true);
      break;
    }
  }
}

// Cuts texture and panel at four lines each way and copies the nine pieces between them: corners
// keep the border's size, edges stretch one way and the middle both.
void SdlRenderer::DrawNineSlice(const DrawCommand& command, SDL_Texture* texture,
                                const SpriteTextures::Texture& info, const SpriteInfo& sprite) {
  // Source borders in texture pixels; destination borders as asked, shrunk
  // when the rectangle is too small to hold both.
  const float sx = static_cast<float>(info.width) / info.naturalWidth;
  const float sy = static_cast<float>(info.height) / info.naturalHeight;
  const auto& b = *sprite.border;  // left, bottom, right, top
  const float srcX[4] = {0.0f, b[0] * sx, static_cast<float>(info.width) - b[2] * sx, static_cast<float>(info.width)};
  // Rows count from the top, so the top border, b[3], comes first and the bottom one, b[1], is
  // taken off the far end.
  const float srcY[4] = {0.0f, b[3] * sy, static_cast<float>(info.height) - b[1] * sy, static_cast<float>(info.height)};
  const Rect& r = command.rect;
  float left = command.border[0];
  float right = command.border[2];
  float top = command.border[3];
  float bottom = command.border[1];
  // Both sides shrink by the same factor: 30 and 30 in a width of 40 become 20 and 20, which
  // leaves no middle. Width and height shrink apart from each other.
  if (left + right > r.width && left + right > 0.0f) {
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > r.height && top + bottom > 0.0f) {
    const float k = r.height / (top + bottom);
    top *= k;
    bottom *= k;
  }
  float dstX[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
  float dstY[4] = {r.y, r.y + top, r.yMax() - bottom, r.yMax()};
  if (command.rotation == 0.0f) {
    // Unturned pieces meet on whole pixels: rounded each on its own, two
    // pieces leave a line of what lies below between them at most scales.
    for (float& x : dstX) x = std::round(x);
    for (float& y : dstY) y = std::round(y);
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const SDL_Rect src{static_cast<int>(std::lround(srcX[col])), static_cast<int>(std::lround(srcY[row])),
                         static_cast<int>(std::lround(srcX[col + 1] - srcX[col])),
                         static_cast<int>(std::lround(srcY[row + 1] - srcY[row]))};
      const SDL_FRect dst{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
      // Borders of 0 or a middle squeezed to nothing leave pieces without area.
      if (src.w <= 0 || src.h <= 0 || dst.w <= 0.0f || dst.h <= 0.0f) continue;
      SDL_SetTextureBlendMode(texture, info.opaque && command.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      if (command.rotation == 0.0f) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        continue;
      }
      // Every piece turns about the panel's pivot, so the panel turns as one.
      const SDL_FPoint pivot{r.x + command.pivot.x - dst.x, r.y + command.pivot.y - dst.y};
      SDL_RenderCopyExF(renderer_, texture, &src, &dst, command.rotation, &pivot, SDL_FLIP_NONE);
    }
  }
}

// Reads the whole window, not just the viewport. The target and viewport are reset first because
// SDL reads from whatever is current, and Draw may have left a viewport set; the next Draw sets
// its own again.
SDL_Surface* SdlRenderer::ReadScreen() const {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  const int w = outputWidth();
  const int h = outputHeight();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  // The surface's own pitch is passed, since its rows may be padded.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool SdlRenderer::ReadScreen(PixelImage& image) const {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  image.width = outputWidth();
  image.height = outputHeight();
  image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  // Marks the pixels as changed, so that PictureTexture uploads them again if this image is drawn.
  // Size and revision have already moved when the read fails.
  ++image.revision;
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) == 0;
}

// Owns the surface it reads and frees it whether or not the file was written. The two steps fail
// in different libraries, so each message comes from its own.
bool SdlRenderer::SaveScreenPng(const std::filesystem::path& file, std::string& error) const {
  SDL_Surface* surface = ReadScreen();
  if (!surface) {
    error = std::string("the screen cannot be read: ") + SDL_GetError();
    return false;
  }
  const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
  if (!saved) error = "cannot write " + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace leapgrid
