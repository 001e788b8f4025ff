/*
 * Turns label requests into lines of text drawn through SDL. Measure and Draw both go through Lay,
 * which rounds the size, finds the font and takes the wrapped lines from a cache; Draw then asks
 * Rendered for a texture per visible line and tints, places and turns it. Both caches stamp an
 * entry with the frame counter when it is used. EndFrame advances that counter and drops stale
 * entries, so pointers into the caches must not be kept across it.
 */
#include "platform/render/sdl/text_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/ui/text_layout.h"

namespace leapgrid {
namespace {

// Larger requests are laid out and drawn with the font at this size, though the caches still key
// them by the size asked for.
constexpr int kMaxFontPixels = 512;

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
  if (!TTF_WasInit() && TTF_Init() != 0) throw FontError(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
  std::error_code error;
  // The error_code overload reports a failed lookup as false instead of throwing, so that case
  // ends in a FontError too.
  if (!std::filesystem::is_regular_file(fontFile_, error)) {
    throw FontError("font " + fontFile_.string() + " is missing");
  }
  // Opening one size proves that the file is a font. It stays in fonts_, where CoversText finds it
  // again.
  if (!Font(32)) throw FontError("font " + fontFile_.string() + " cannot be opened: " + TTF_GetError());
}

// The renderer must still be alive here: SDL_DestroyRenderer frees its textures itself, which
// would leave the pointers in lines_ dangling.
TextPainter::~TextPainter() {
  for (auto& [key, line] : lines_) SDL_DestroyTexture(line.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

// Clamps before the lookup, so 0 opens size 1 and 600 shares the entry of 512. A failed open is
// not stored, so the next call tries again.
TTF_Font* TextPainter::Font(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxFontPixels);
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(fontFile_.c_str(), pixelSize, 0);
  if (!font) return nullptr;
  fonts_.emplace(pixelSize, font);
  return font;
}

float TextPainter::LineWidth(std::string_view line, int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  if (!font || line.empty()) return 0.0f;
  int w = 0;
  int h = 0;
  // SDL_ttf reads up to a terminating zero, which a view into a longer text does not have, hence
  // the copy.
  TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h);
  return static_cast<float>(w);
}

bool TextPainter::CoversText(std::string_view text) {
  TTF_Font* font = Font(32);
  if (!font) return false;
  // The loop has no step of its own: it relies on Decode moving pos forward.
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8::Decode(text, pos);
    if (c == U'\n' || c == U'\r' || c == U'\t') continue;
    if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
  }
  return true;
}

// The returned pointer stays good while other lines are added, since map nodes do not move, and
// ends when EndFrame drops the line. Failures are not cached, so they are tried again at the next
// draw.
TextPainter::Line* TextPainter::Rendered(const std::string& text, int pixelSize) {
  auto key = std::make_pair(text, pixelSize);
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    // White, because the colour mod multiplies: white times the label's colour gives exactly that
    // colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
      log::Error(std::string("text cannot be drawn: ") + TTF_GetError());
      return nullptr;
    }
    Line line;
    line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    line.width = surface->w;
    line.height = surface->h;
    SDL_FreeSurface(surface);
    if (!line.texture) return nullptr;
    SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    it = lines_.emplace(std::move(key), line).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

// The width is floored for the key, so 200.2 and 200.9 share one entry, which keeps the layout of
// whichever was asked for first.
const std::vector<std::string>& TextPainter::Wrapped(const std::string& text, int pixelSize, float width) {
  auto key = std::make_tuple(text, pixelSize, static_cast<int>(std::floor(width)));
  auto it = layouts_.find(key);
  if (it == layouts_.end()) {
    Layout layout;
    layout.lines = WrapText(text, width, [&](std::string_view line) { return LineWidth(line, pixelSize); });
    it = layouts_.emplace(std::move(key), std::move(layout)).first;
  }
  it->second.lastUsed = frame_;
  return it->second.lines;
}

// The result's lines point into layouts_, so a Laid must be used up before the next EndFrame. A
// size of 17.5 rounds to 18.
TextPainter::Laid TextPainter::Lay(const std::string& text, float fontSize, float width, float lineSpacing) {
  Laid laid;
  laid.pixelSize = static_cast<int>(std::lround(fontSize));
  TTF_Font* font = Font(laid.pixelSize);
  if (!font) return laid;
  laid.lines = &Wrapped(text, laid.pixelSize, width);
  laid.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * lineSpacing;
  return laid;
}

// The lines are copied, so the block outlives the cache entry. Its width is that of the widest
// line, not the width allowed.
TextBlock TextPainter::Measure(std::string_view text, float width, float fontSize, float lineSpacing) {
  const Laid laid = Lay(std::string(text), fontSize, width, lineSpacing);
  TextBlock block;
  if (!laid.lines) return block;
  block.lines = *laid.lines;
  for (const std::string& line : block.lines) block.width = std::max(block.width, LineWidth(line, laid.pixelSize));
  block.lineHeight = laid.lineHeight;
  block.height = laid.lineHeight * static_cast<float>(block.lines.size());
  return block;
}

void TextPainter::Draw(const DrawCommand& command) {
  const Laid laid = Lay(command.name, command.fontSize, command.rect.width, command.lineSpacing);
  if (!laid.lines) return;
  const std::vector<std::string>& lines = *laid.lines;
  const int pixelSize = laid.pixelSize;
  const float lineHeight = laid.lineHeight;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Relies on the alignment values running row by row from the upper left: 5 gives row 1 and
  // column 2, the middle right.
  const int anchor = static_cast<int>(command.alignment);
  const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
  const int column = anchor % 3;  // 0 left, 1 centre, 2 right
  float y = command.rect.y;
  // A block 60 high in a rect 100 high starts 20 down when in the middle and 40 down when lower. A
  // block taller than the rect gets a negative offset and starts above it.
  if (row == 1) y += (command.rect.height - blockHeight) * 0.5f;
  if (row == 2) y += command.rect.height - blockHeight;
  // Clamped first, since a value outside 0..1 would not fit a Uint8; 0.5 becomes 128.
  const auto r = static_cast<Uint8>(std::lround(std::clamp(command.color.r, 0.0f, 1.0f) * 255.0f));
  const auto g = static_cast<Uint8>(std::lround(std::clamp(command.color.g, 0.0f, 1.0f) * 255.0f));
  const auto b = static_cast<Uint8>(std::lround(std::clamp(command.color.b, 0.0f, 1.0f) * 255.0f));
  const auto a = static_cast<Uint8>(std::lround(std::clamp(command.color.a, 0.0f, 1.0f) * 255.0f));
  // Lines wholly outside the mask are neither rendered nor drawn: a long
  // thread in a small view would otherwise keep a texture for every line.
  const bool culls = command.hasClip && command.rotation == 0.0f;
  // With a line spacing below 1 the glyphs reach below their row. Testing the row height alone
  // would hide a line whose lower part still shows in the clip.
  const float inkHeight = std::max(lineHeight, static_cast<float>(TTF_FontHeight(Font(pixelSize))));
  for (const std::string& text : lines) {
    const bool hidden = culls && (y >= command.clip.yMax() || y + inkHeight <= command.clip.y);
    if (!text.empty() && !hidden) {
      if (Line* line = Rendered(text, pixelSize)) {
        float x = command.rect.x;
        const auto w = static_cast<float>(line->width);
        if (column == 1) x += (command.rect.width - w) * 0.5f;
        if (column == 2) x += command.rect.width - w;
        SDL_SetTextureColorMod(line->texture, r, g, b);
        SDL_SetTextureAlphaMod(line->texture, a);
        if (command.rotation == 0.0f) {
          // Whole pixel positions keep the glyph texture aligned with the screen's pixels, so
          // unrotated text is not smeared by filtering.
          const SDL_FRect target{std::round(x), std::round(y), w, static_cast<float>(line->height)};
          SDL_RenderCopyF(renderer_, line->texture, nullptr, &target);
        } else {
          // Each line turns about the label's pivot, so the block turns as one.
          const SDL_FRect target{x, y, w, static_cast<float>(line->height)};
          // SDL takes the pivot relative to the target's corner. With the rect at y 100, a pivot
          // of 30 and this line at y 120, that is 10.
          const SDL_FPoint pivot{command.rect.x + command.pivot.x - x, command.rect.y + command.pivot.y - y};
          SDL_RenderCopyExF(renderer_, line->texture, nullptr, &target, command.rotation, &pivot, SDL_FLIP_NONE);
        }
      }
    }
    // Empty and hidden lines advance too, so the lines below keep their places.
    y += lineHeight;
  }
}

// An entry last used 120 frames ago is still kept and goes at 121. A Line does not own its
// texture, so the texture is destroyed before the erase.
void TextPainter::EndFrame() {
  ++frame_;
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (frame_ - it->second.lastUsed > kTextCacheFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(layouts_, [this](const auto& entry) { return frame_ - entry.second.lastUsed > kTextCacheFrames; });
}

}  // namespace leapgrid
