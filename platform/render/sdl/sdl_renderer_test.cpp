/*
 * Draws small frames through SdlRenderer into a hidden window and judges them by the pixels read
 * back. The fixture writes its pictures and sprite table to a temporary folder, then builds a
 * renderer over the window. A typical test fills a DrawCommand, wraps it in a pass with Screen,
 * gets the pixels from DrawAndRead, then probes single points with At and Near or counts differing
 * pixels with Marked. The tests of preloading and pixel limits also call SpriteTextures directly,
 * comparing texture pointers and sizes.
 */
#include "platform/render/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>
#include <nlohmann/json.hpp>

#include "platform/render/sdl/sdl_test_window.h"
#include "platform/services/content_root.h"
#include "platform/services/localization_table.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

using testing::Parse;
using testing::Pixels;
using testing::Rgb;

// An absolute system path: the fixture builds its renderer with this font, so the machine running
// the tests needs it installed there.
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// GoogleTest builds a fresh fixture for each test, so textures and cached text lines never carry
// over from one test to the next.
class SdlRendererTest : public ::testing::Test {
 protected:
  // The members declared with initialisers, folder and window, exist before this body runs. Each
  // temporary stream closes at the end of its statement, so the files are complete on disk before
  // the table is loaded.
  SdlRendererTest() {
    // The default side gives a picture of 64 by 64 units, the natural size that the scale sums in
    // the tests below start from.
    testing::WriteSolidSvg(folder.path() / "red.svg", "#ff0000");
    // A blue frame 8 units wide round a white middle.
    std::ofstream(folder.path() / "frame.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
        << R"(<rect width="64" height="64" fill="#0000ff"/><rect x="8" y="8" width="48" height="48" fill="#ffffff"/></svg>)";
    // Red and Cover share one file, so a difference between them comes from maxPixels alone. The
    // border of Frame matches the 8 blue units drawn in its picture.
    std::ofstream(folder.path() / "sprites.json") << R"({"version": 1, "sprites": {
        "Red": {"file": "red.svg"}, "Frame": {"file": "frame.svg", "border": [8, 8, 8, 8]},
        "Cover": {"file": "red.svg", "maxPixels": 32}}})";
    table = std::make_shared<SpriteTable>(SpriteTable::Load(folder.path() / "sprites.json"));
    renderer = std::make_unique<SdlRenderer>(window.renderer(), table, kFont);
  }

  // Pixels takes ownership of the surface and frees it. At does not check for a null surface, so a
  // failed read shows up only through valid().
  Pixels DrawAndRead(const RenderFrame& frame) {
    renderer->Draw(frame);
    return Pixels(renderer->ReadScreen());
  }
  // The target stays at its default, which is how a pass goes to the screen; the camera test sets
  // a target of its own to draw elsewhere.
  static DrawPass Screen(DrawList commands, Color clear = Color::black()) {
    DrawPass pass;
    pass.width = 320;
    pass.height = 240;
    pass.clearColor = clear;
    pass.commands = std::move(commands);
    return pass;
  }
  // The pivot is measured from the rectangle's own corner, not from the screen's: {100, 100, 60,
  // 60} gets (30, 30), so a rotation turns it about the screen point (130, 130).
  static DrawCommand Command(DrawKind kind, Rect rect, std::string name = {}) {
    DrawCommand c;
    c.kind = kind;
    c.rect = rect;
    c.pivot = {rect.width / 2, rect.height / 2};
    c.name = std::move(name);
    return c;
  }
  // Pixels in `area` that differ from `background`.
  static int Marked(const Pixels& pixels, Rect area, Rgb background) {
    // The bounds are cut to whole pixels and the far edges are left out. The area must lie inside
    // the surface, since At does no range check. The tolerance of 40 per channel keeps faint
    // smoothing at edges from counting as ink.
    int count = 0;
    for (auto y = static_cast<int>(area.y); y < static_cast<int>(area.yMax()); ++y) {
      for (auto x = static_cast<int>(area.x); x < static_cast<int>(area.xMax()); ++x) {
        count += pixels.At(x, y).Near(background, 40) ? 0 : 1;
      }
    }
    return count;
  }

  // Members are destroyed in reverse order, so the renderer lets go of its textures while the
  // window's SDL_Renderer still exists, and the folder goes last.
  ScopedTempFolder folder{"leapgrid-render"};
  SdlWindow window{testing::OffscreenWindow(320, 240)};
  std::shared_ptr<SpriteTable> table;
  std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, SpritesRectanglesAndTintsLandOnTheirPixels) {
  // Spans x from 200 to 240 and y from 20 to 60, so the probe at (220, 40) hits its middle.
  DrawCommand tinted = Command(DrawKind::Sprite, {200, 20, 40, 40}, "Red");
  tinted.color = {1, 1, 1, 0.5f};  // half over black
  DrawCommand turned = Command(DrawKind::FilledRect, {100, 100, 60, 60});
  turned.color = {0, 1, 0, 1};
  turned.rotation = 45;
  RenderFrame frame;
  frame.passes.push_back(Screen({Command(DrawKind::Sprite, {10, 10, 50, 30}, "Red"), tinted, turned}));
  const Pixels pixels = DrawAndRead(frame);
  ASSERT_TRUE(pixels.valid());
  EXPECT_EQ(pixels.width(), 320);
  EXPECT_TRUE(pixels.At(35, 25).Near(Parse("#ff0000")));
  // The sprite ends at x = 60, so this point lies 5 pixels beyond its right edge.
  EXPECT_TRUE(pixels.At(65, 25).Near({0, 0, 0}));
  // Half of 255 over black is 127.5; the wider tolerance leaves room for rounding in the blend.
  EXPECT_TRUE(pixels.At(220, 40).Near({128, 0, 0}, 6));
  // A square turned by 45 degrees leaves its corners empty and covers its middle.
  EXPECT_TRUE(pixels.At(130, 130).Near({0, 255, 0}));
  // The turned square reaches 30 * 1.414, about 42 pixels, from (130, 130) along each axis. This
  // point is 28 off on both axes, and 28 + 28 = 56 lies outside the diamond, though inside the
  // unturned square.
  EXPECT_TRUE(pixels.At(102, 102).Near({0, 0, 0}));
}

TEST_F(SdlRendererTest, PicturesRasterisedOnTheWorkerAreTheOnesRasterisedInline) {
  std::ofstream(folder.path() / "broken.svg") << "this is no picture";
  // The broken picture has the last name, and the loop below counts on A and B being preloaded
  // ahead of it.
  std::ofstream(folder.path() / "tail.json") << R"({"version": 1, "sprites": {
      "A": {"file": "red.svg"}, "B": {"file": "frame.svg"}, "C": {"file": "broken.svg"}}})";
  auto withBroken = std::make_shared<SpriteTable>(SpriteTable::Load(folder.path() / "tail.json"));
  // Both ways of preloading go through the same checks, each with its own SpriteTextures, so the
  // second round cannot find pictures from the first.
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "on the worker" : "inline");
    SpriteTextures textures(window.renderer(), withBroken);
    if (background) textures.PreloadInBackground();
    std::vector<SDL_Texture*> made;
    for (const char* name : {"A", "B"}) {
      while (!textures.NextPreloadReady()) std::this_thread::yield();
      // True means that more sprites wait, not that this one succeeded; after A and B, C is still
      // in the queue.
      EXPECT_TRUE(textures.PreloadNext());
      // Asking for the natural size needs a scale of 1, which the preloaded texture has, so no new
      // one is made and its pointer can be compared later.
      const SpriteTextures::Texture* natural = textures.Get(name, 64, 64);
      ASSERT_NE(natural, nullptr) << name;
      EXPECT_EQ(natural->width, 64);
      EXPECT_TRUE(natural->opaque);
      made.push_back(natural->texture);
    }
    try {
      // The queue position moves on before the error is thrown, so C counts as handled and the
      // progress below is 3 / 3.
      textures.PreloadNext();
      ADD_FAILURE() << "a broken picture was taken";
    } catch (const SpriteLoadError& error) {
      EXPECT_NE(std::string(error.what()).find("broken.svg"), std::string::npos) << error.what();
    }
    EXPECT_FLOAT_EQ(textures.preloadProgress(), 1.0f);
    // Drawn at the natural size, the preloaded textures serve as they are.
    EXPECT_EQ(textures.Get("A", 64, 64)->texture, made[0]);
    // Half the natural size needs a scale of only 0.5, so the larger texture is kept rather than
    // replaced by a smaller one.
    EXPECT_EQ(textures.Get("B", 32, 32)->texture, made[1]);
  }
  // Let go while the worker is still at it: it stops and nothing leaks.
  SpriteTextures dropped(window.renderer(), table);
  // The destructor sets the stop flag and joins the thread, so at most the picture being decoded
  // is finished first.
  dropped.PreloadInBackground();
}

TEST_F(SdlRendererTest, ASpriteWithAPixelLimitIsScaledUpPastIt) {
  // Red starts at 64 pixels and needs a scale of 200 / 64 = 3.125, so it is rasterised again,
  // larger.
  const SpriteTextures::Texture* plain = renderer->textures().Get("Red", 200, 200);
  // The limit of 32 pixels on a 64-unit picture caps the scale at 0.5. The texture has that
  // already, so asking for 200 changes nothing.
  const SpriteTextures::Texture* cover = renderer->textures().Get("Cover", 200, 200);
  ASSERT_TRUE(plain && cover);
  EXPECT_GE(plain->width, 200);
  EXPECT_EQ(cover->width, 32);
  RenderFrame frame;
  frame.passes.push_back(Screen({Command(DrawKind::Sprite, {10, 10, 200, 200}, "Cover")}));
  const Pixels pixels = DrawAndRead(frame);
  EXPECT_TRUE(pixels.At(110, 110).Near(Parse("#ff0000"))) << "drawn whole, scaled up";
  // Asked again after the draw, to show that drawing did not make the texture grow either.
  EXPECT_EQ(renderer->textures().Get("Cover", 200, 200)->width, 32);
}

TEST_F(SdlRendererTest, ANineSliceKeepsItsBorderWhateverItsSize) {
  // Covers x from 20 to 300 and y from 20 to 120; the probes below are counted from these edges.
  DrawCommand box = Command(DrawKind::NineSlice, {20, 20, 280, 100}, "Frame");
  // This is the border's width on the screen, apart from the 8 units in the sprite table.
  // Stretched as a plain sprite, the 8 units would widen to 8 / 64 * 280 = 35 pixels, and the
  // probe at (40, 70) would be blue instead of white.
  for (float& b : box.border) b = 16;  // drawn at twice the picture's scale
  RenderFrame frame;
  frame.passes.push_back(Screen({box}));
  const Pixels pixels = DrawAndRead(frame);
  const Rgb blue{0, 0, 255};
  const Rgb white{255, 255, 255};
  EXPECT_TRUE(pixels.At(27, 70).Near(blue));    // left edge, 7 px in
  EXPECT_TRUE(pixels.At(292, 70).Near(blue));   // right edge
  EXPECT_TRUE(pixels.At(160, 27).Near(blue));   // top edge
  EXPECT_TRUE(pixels.At(160, 113).Near(blue));  // bottom edge
  EXPECT_TRUE(pixels.At(40, 70).Near(white));   // 20 px in: the middle
  EXPECT_TRUE(pixels.At(160, 70).Near(white));
}

TEST_F(SdlRendererTest, ANineSliceAtAnyScaleLeavesNoSeamBetweenItsPieces) {
  // Borders and corners off whole pixels, as a canvas scale of 0.47 makes them.
  DrawCommand box = Command(DrawKind::NineSlice, {20.4f, 20.6f, 280.3f, 100.7f}, "Frame");
  // Gives borders of about 3.75 pixels, so the inner cuts fall between pixels as well.
  for (float& b : box.border) b = 8.0f * 0.4688f;
  RenderFrame frame;
  // The picture holds only blue and white, so red inside the box can only be the background
  // showing through a gap.
  frame.passes.push_back(Screen({box}, Color(1, 0, 0, 1)));
  const Pixels pixels = DrawAndRead(frame);
  int seams = 0;
  // The range starts and ends more than a pixel inside the box, which runs from 20.4 to 300.7
  // across and from 20.6 to 121.3 down, so its outer edges do not count as seams.
  for (int y = 22; y < 120; ++y) {
    for (int x = 22; x < 299; ++x) seams += pixels.At(x, y).Near({255, 0, 0}, 60) ? 1 : 0;
  }
  EXPECT_EQ(seams, 0);
}

TEST_F(SdlRendererTest, NineSlicesAndTextsTurnAboutTheirPivotAsOne) {
  // A wide box in the middle of the screen, turned a quarter: it stands upright.
  const Rect wide{60, 100, 200, 40};
  // Both rectangles have their centre at (160, 120), which is also where Command puts the pivot of
  // the wide one.
  const Rect upright{140, 20, 40, 200};
  const Rgb black{0, 0, 0};
  DrawCommand box = Command(DrawKind::NineSlice, wide, "Frame");
  for (float& b : box.border) b = 8;
  DrawCommand text = Command(DrawKind::Text, wide, "Leapgrid turns");
  text.fontSize = 24;
  text.alignment = TextAnchor::MiddleCenter;
  // Each command is drawn alone in its own frame, so the ink found belongs to that kind. The same
  // checks apply to both: pieces or glyphs turning about their own middles would leave ink at the
  // old ends.
  for (DrawCommand command : {box, text}) {
    command.rotation = 90;
    RenderFrame frame;
    frame.passes.push_back(Screen({command}));
    const Pixels pixels = DrawAndRead(frame);
    EXPECT_GT(Marked(pixels, upright, black), 400) << command.name;
    // Where the unturned ends were, nothing.
    EXPECT_EQ(Marked(pixels, Rect(60, 100, 70, 40), black), 0) << command.name;
    // The two strips at x = 60 to 130 and 190 to 260 lie clear of the upright box, which spans 140
    // to 180.
    EXPECT_EQ(Marked(pixels, Rect(190, 100, 70, 40), black), 0) << command.name;
    if (command.kind == DrawKind::NineSlice) {
      EXPECT_TRUE(pixels.At(160, 24).Near({0, 0, 255}));  // an end's border, now on top
      // Three pixels in from the upright box's left edge at 140, inside its border of 8.
      EXPECT_TRUE(pixels.At(143, 120).Near({0, 0, 255}));
      EXPECT_TRUE(pixels.At(160, 120).Near({255, 255, 255}));
    }
  }
}

TEST_F(SdlRendererTest, APictureTheGameMadeIsDrawnAndRedrawnWhenItChanges) {
  auto picture = std::make_shared<PixelImage>(2, 1);
  // Two pixels side by side, the left one red and the right one green, both with full alpha.
  for (int x = 0; x < 2; ++x) {
    uint8_t* p = picture->At(x, 0);
    p[0] = x == 0 ? 255 : 0;
    p[1] = x == 0 ? 0 : 255;
    p[3] = 255;
  }
  DrawCommand shown = Command(DrawKind::Sprite, {0, 0, 200, 100}, "Picture/Level");
  // The name is not in the sprite table; the picture comes from this pointer. The frame's copy of
  // the command shares the same image, so later writes reach it without building a new frame.
  shown.pixels = picture;
  RenderFrame frame;
  frame.passes.push_back(Screen({shown}));
  Pixels pixels = DrawAndRead(frame);
  // Each source pixel covers 100 screen pixels, with centres at 50 and 150. Smooth scaling mixes
  // the colours between those centres, so the probes stay outside them.
  EXPECT_TRUE(pixels.At(20, 50).Near({255, 0, 0}));
  EXPECT_TRUE(pixels.At(180, 50).Near({0, 255, 0}));
  picture->At(0, 0)[2] = 255;  // red becomes magenta
  pixels = DrawAndRead(frame);
  EXPECT_TRUE(pixels.At(20, 50).Near({255, 0, 0}));  // same revision: not uploaded again
  // The revision number tells the renderer that the bytes have changed; writing to the image alone
  // does not.
  ++picture->revision;
  pixels = DrawAndRead(frame);
  EXPECT_TRUE(pixels.At(20, 50).Near({255, 0, 255}));
}

TEST_F(SdlRendererTest, ACameraPictureIsDrawnWhereTheScreenShowsIt) {
  DrawPass world;
  world.target = 1;
  world.width = 64;
  world.height = 64;
  world.clearColor = {0, 0, 1, 1};
  // Covers the left half of the 64-pixel world and leaves the right half in the clear colour.
  world.commands.push_back(Command(DrawKind::Sprite, {0, 0, 32, 64}, "Red"));
  // Shows the 64-pixel picture at twice its size, so its halves meet at x = 100 + 64 = 164.
  DrawCommand picture = Command(DrawKind::TargetPicture, {100, 50, 128, 128});
  picture.target = 1;
  RenderFrame frame;
  // The pass that fills target 1 stands before the screen pass that shows it.
  frame.passes.push_back(world);
  frame.passes.push_back(Screen({picture}));
  const Pixels pixels = DrawAndRead(frame);
  EXPECT_TRUE(pixels.At(130, 110).Near({255, 0, 0}));  // left half of the picture
  EXPECT_TRUE(pixels.At(200, 110).Near({0, 0, 255}));  // right half: the cleared world
  EXPECT_TRUE(pixels.At(90, 110).Near({0, 0, 0}));     // beside it
}

TEST_F(SdlRendererTest, ChineseAndEnglishTextsDrawGlyphsWrappedAndAligned) {
  struct Case {
    const char* text;
    TextAnchor alignment;
  };
  // Nine Chinese characters at size 24 need about 216 pixels and have no spaces to break at, while
  // the label is 120 wide. The English text breaks at a space and is aligned to the opposite
  // corner.
  const Case cases[] = {{"生命可以在商店购买", TextAnchor::UpperLeft}, {"Lives can be bought", TextAnchor::LowerRight}};
  for (const Case& c : cases) {
    DrawCommand text = Command(DrawKind::Text, {20, 20, 120, 200}, c.text);
    text.fontSize = 24;
    text.alignment = c.alignment;
    RenderFrame frame;
    frame.passes.push_back(Screen({text}));
    const Pixels pixels = DrawAndRead(frame);
    const Rgb black{0, 0, 0};
    // Too wide for one line: two lines, each with ink.
    const bool upper = c.alignment == TextAnchor::UpperLeft;
    // The label spans y from 20 to 220. Two rows of 28 pixels start at 20 for the upper case and
    // end at 220 for the lower one, which puts its first row at 220 - 56 = 164.
    const Rect firstLine = upper ? Rect(20, 20, 120, 28) : Rect(20, 164, 120, 28);
    const Rect secondLine = upper ? Rect(20, 48, 120, 28) : Rect(20, 192, 120, 28);
    EXPECT_GT(Marked(pixels, firstLine, black), 40) << c.text;
    EXPECT_GT(Marked(pixels, secondLine, black), 40) << c.text;
    // Nothing outside the label's rectangle, and the other end stays empty.
    EXPECT_EQ(Marked(pixels, Rect(150, 0, 170, 240), black), 0) << c.text;
    // Checks the 100 pixels at the far end of the label, which would hold ink if the vertical
    // alignment were ignored.
    EXPECT_EQ(Marked(pixels, upper ? Rect(20, 120, 120, 100) : Rect(20, 20, 120, 100), black), 0) << c.text;
  }
}

TEST_F(SdlRendererTest, AMeasuredTextIsAsBigAsItsDrawnInk) {
  struct Case {
    const char* text;
    float fontSize;
    float width;
    float lineSpacing;
  };
  // In turn: a mixed text long enough to wrap, a hard line break with wider spacing, and a single
  // small glyph in a label far wider than it needs.
  const Case cases[] = {
      {"生命可以在商店购买，Lives can be bought in the shop", 20, 150, 1.0f},
      {"Ann:\nhard! 这一关太难了", 16, 200, 1.5f},
      {"x", 13, 300, 1.0f},
  };
  // Compares addresses: measuring and drawing must go through one object, or the sizes below could
  // agree by chance.
  ASSERT_EQ(&TextMetrics::Current(), &renderer->text()) << "the renderer measures the UI's labels";
  for (const Case& c : cases) {
    // Measured with the same width, size and spacing as the label drawn below, which sits at (10,
    // 10); hence the 10 added to each measured position.
    const TextBlock block = TextMetrics::Current().Measure(c.text, c.width, c.fontSize, c.lineSpacing);
    DrawCommand text = Command(DrawKind::Text, {10, 10, c.width, 220}, c.text);
    text.fontSize = c.fontSize;
    text.lineSpacing = c.lineSpacing;
    RenderFrame frame;
    frame.passes.push_back(Screen({text}));
    const Pixels pixels = DrawAndRead(frame);
    const Rgb black{0, 0, 0};
    // Every measured line has ink in its own row, and nothing is drawn below
    // the block or right of its widest line.
    for (size_t i = 0; i < block.lines.size(); ++i) {
      const Rect row(10, 10 + block.lineHeight * static_cast<float>(i), c.width, block.lineHeight);
      EXPECT_GT(Marked(pixels, row, black), 0) << c.text << " line " << i;
    }
    EXPECT_EQ(Marked(pixels, Rect(0, 10 + block.height, 320, 240 - 10 - block.height), black), 0) << c.text;
    // Starts one pixel past the measured width, to allow for a smoothed edge, and runs to the
    // right side of the screen: 11 + 309 = 320.
    EXPECT_EQ(Marked(pixels, Rect(11 + block.width, 0, 309 - block.width, 240), black), 0) << c.text;
    // The checks above would also pass if the measured width were too large; ink in the last
    // font-size-wide strip rules that out.
    EXPECT_GT(Marked(pixels, Rect(10 + block.width - c.fontSize, 10, c.fontSize, block.height), black), 0)
        << c.text << ": the widest line reaches the measured width";
  }
}

TEST_F(SdlRendererTest, AMaskedTextRendersOnlyTheLinesThatShow) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\n";
  // The label starts 600 pixels above the mask, so the lines that show come from the middle of the
  // text, not from its first lines.
  DrawCommand label = Command(DrawKind::Text, {10, -500, 200, 2000}, text);
  label.fontSize = 16;
  label.hasClip = true;
  label.clip = Rect(10, 100, 200, 40);
  RenderFrame frame;
  frame.passes.push_back(Screen({label}));
  const Pixels pixels = DrawAndRead(frame);
  const Rgb black{0, 0, 0};
  EXPECT_GT(Marked(pixels, label.clip, black), 40) << "the lines inside the mask show";
  EXPECT_EQ(Marked(pixels, Rect(0, 0, 320, 100), black), 0);
  EXPECT_EQ(Marked(pixels, Rect(0, 140, 320, 100), black), 0);
  EXPECT_GE(renderer->text().cachedLines(), 2u);
  // The mask is 40 pixels high, so only a few lines of size 16 touch it. Rendering the whole label
  // would leave about 60 in the cache.
  EXPECT_LE(renderer->text().cachedLines(), 4u) << "a line out of the mask keeps no texture";
}

TEST_F(SdlRendererTest, TheFontHasAGlyphForEveryTextOfTheTranslationTable) {
  std::ifstream in(ContentPath(LocalizationTable::kTableFile));
  // Parsing throws on a file that is missing or malformed, so the test fails there instead of
  // passing with no texts checked.
  const nlohmann::json translations = nlohmann::json::parse(in);
  int texts = 0;
  for (const auto& term : translations["terms"]) {
    for (const char* language : {"Chinese", "English"}) {
      // A term may lack a language; only the texts present are checked.
      if (!term.contains(language)) continue;
      const std::string text = term[language].get<std::string>();
      EXPECT_TRUE(renderer->text().CoversText(text)) << language << ": " << text;
      ++texts;
    }
  }
  // Guards against a table that parses but holds next to nothing, where the loop would prove
  // little.
  EXPECT_GT(texts, 100);
  // Shows that CoversText can also answer no, here for a character of four UTF-8 bytes.
  EXPECT_FALSE(renderer->text().CoversText("\xF0\x9F\x80\x80"));  // a mahjong tile: no glyph
}

TEST_F(SdlRendererTest, AMissingFontOrABrokenPictureIsNamed) {
  try {
    // The error must come from the constructor, and its text must hold the file name so that the
    // reader knows which font to look for.
    SdlRenderer broken(window.renderer(), table, folder.path() / "no-font.ttc");
    ADD_FAILURE() << "a missing font was taken";
  } catch (const FontError& error) {
    EXPECT_NE(std::string(error.what()).find("no-font.ttc"), std::string::npos) << error.what();
  }
  std::ofstream(folder.path() / "broken.svg") << "this is no picture";
  std::ofstream(folder.path() / "broken.json") << R"({"version": 1, "sprites": {"Broken": {"file": "broken.svg"}}})";
  auto brokenTable = std::make_shared<SpriteTable>(SpriteTable::Load(folder.path() / "broken.json"));
  SpriteTextures textures(window.renderer(), brokenTable);
  try {
    // The error passes through PreloadAll before an entry is stored for the sprite, so the Get
    // below reads the file afresh and takes its own path: catch, log, return null.
    textures.PreloadAll();
    ADD_FAILURE() << "a broken picture was taken";
  } catch (const SpriteLoadError& error) {
    EXPECT_NE(std::string(error.what()).find("broken.svg"), std::string::npos) << error.what();
  }
  // At draw time it is logged and draws nothing.
  EXPECT_EQ(textures.Get("Broken", 10, 10), nullptr);
}

}  // namespace
}  // namespace leapgrid
