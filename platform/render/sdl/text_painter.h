// Labels drawn with SDL2_ttf: one font file (the CJK font, which covers the
// Chinese and English texts alike), opened once per pixel size.
//
// It is also the game's TextMetrics: measuring lays a text out exactly as
// drawing does (same font, pixel size, wrapping and line height), so a label
// sized by it fits what is drawn.
//
// Each line is rendered once into a white texture and kept (keyed by text
// and size) while it is drawn; colour and alpha are applied when drawing.
// Lines not drawn for kTextCacheFrames frames are let go, so changing texts
// (counters, timers) do not pile up.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/ui/text_metrics.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace leapgrid {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kTextCacheFrames = 120;

class TextPainter final : public TextMetrics {
 public:
  // Opens `fontFile` once to check it. Throws FontError naming the file when
  // it is missing or no font.
  TextPainter(SDL_Renderer* renderer, std::filesystem::path fontFile);
  ~TextPainter() override;
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Draws a Text request into the current target.
  void Draw(const DrawCommand& command);
  // Ends a frame: drops lines unused for too long.
  void EndFrame();

  // True when the font has a glyph for every character of `text` (line
  // breaks aside).
  bool CoversText(std::string_view text);
  // `fontSize` rounds to whole pixels as when drawn.
  TextBlock Measure(std::string_view text, float width, float fontSize, float lineSpacing) override;

  size_t cachedLines() const { return lines_.size(); }

 private:
  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int lastUsed = 0;
  };
  struct Layout {
    std::vector<std::string> lines;
    int lastUsed = 0;
  };
  // A text broken into lines as drawn: its lines, pixel size and line height.
  struct Laid {
    const std::vector<std::string>* lines = nullptr;
    int pixelSize = 0;
    float lineHeight = 0.0f;
  };
  TTF_Font* Font(int pixelSize);
  // Null lines when the font cannot be opened at that size.
  Laid Lay(const std::string& text, float fontSize, float width, float lineSpacing);
  float LineWidth(std::string_view line, int pixelSize);
  const std::vector<std::string>& Wrapped(const std::string& text, int pixelSize, float width);
  Line* Rendered(const std::string& text, int pixelSize);

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<std::string, int>, Line> lines_;
  std::map<std::tuple<std::string, int, int>, Layout> layouts_;
  int frame_ = 0;
};

}  // namespace leapgrid
