// The game on screen: the real main scene drawn by the SDL renderer into a
// hidden window on SDL's offscreen driver, checked by its pixels. Every
// picture of the art table is replaced by a square of its own colour, so a
// pixel tells which picture covers it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/action_router.h"
#include "app/game_program.h"
#include "app/screen_fit.h"
#include "app/shared/game_tools.h"
#include "level/compress_string.h"
#include "platform/core/camera.h"
#include "platform/input/sdl/sdl_input.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/sdl_test_window.h"
#include "platform/render/sprite_manifest.h"
#include "platform/services/content_root.h"
#include "platform/services/localization_table.h"
#include "platform/ui/camera_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_metrics.h"
#include "play/game_flow_fixture.h"
#include "play/sim/map_generator.h"
#include "play/sim/player.h"

namespace leapgrid {
namespace {

using testing::Pixels;
using testing::Rgb;

// Fixture that puts a window and renderers around the game flow of GameFlowTest. The constructor
// paints one solid square for each manifest entry, Open makes the window, Play starts a level,
// Draw runs frames, and Read with PixelOf and PictureOf turns a world point into the name of the
// picture seen there.
class GameScreenTest : public testing::GameFlowTest {
 protected:
  GameScreenTest() {
    const SpriteManifest manifest = ReadSpriteManifest(ContentPath(kSpriteManifestPath));
    SpriteManifest solid = manifest;
    solid.artRoot = art.path();
    int index = 0;
    std::set<std::string> used;
    for (auto& [name, entry] : solid.sprites) {
      // Colours far enough apart to tell each picture from every other.
      const int i = ++index;
      // Seven characters and the terminator. Each channel lies between 20 and 239, so it prints as
      // two hex digits; picture 1 gets 57, 91, 133, which is #395b85.
      char colour[8];
      std::snprintf(colour, sizeof colour, "#%02x%02x%02x", 20 + (i * 37) % 220, 20 + (i * 71) % 220,
                    20 + (i * 113) % 220);
      // A repeated colour would make PictureOf name the wrong picture, so a manifest that grows
      // past what the formula can tell apart fails here.
      EXPECT_TRUE(used.insert(colour).second) << "colour twice: " << colour;
      entry.file = name + ".svg";
      testing::WriteSolidSvg(art.path() / entry.file, colour);
      colours[name] = testing::Parse(colour);
    }
    sprites = std::make_shared<SpriteTable>(SpriteTable::FromManifest(solid));
  }
  ~GameScreenTest() override { Close(); }

  // Can be called again with another size: the window and renderers are replaced, while the main
  // scene is built only the first time and keeps its level and player.
  void Open(int width, int height) {
    Close();
    window = std::make_unique<SdlWindow>(testing::OffscreenWindow(width, height));
    // The font is named by the constant and not by GameFontFile(), so LEAPGRID_FONT does not
    // change what these tests draw.
    renderer = std::make_unique<SdlRenderer>(window->renderer(), sprites, kDefaultFontFile);
    sceneRenderer = std::make_unique<SceneRenderer>(engine, *renderer, sprites);
    if (!control) {
      MainSceneOptions options;
      options.screenWidth = width;
      options.screenHeight = height;
      Build(options);
      GameDataManager::guide.roleTip = true;
      router = std::make_unique<ActionRouter>(engine);
    }
    Draw();
  }
  // Takes down in the reverse order of Open, because the scene renderer refers to the renderer and
  // the renderer to the window. Before the first Open there is nothing to reset.
  void Close() {
    sceneRenderer.reset();
    renderer.reset();
    window.reset();
  }
  // The viewport is worked out anew before each frame and given to both the renderer and the fit,
  // so the layout and the drawing agree on the screen's size after a reopen.
  void Draw(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      const Viewport screen = ScreenFit::ScreenIn(renderer->outputWidth(), renderer->outputHeight());
      renderer->SetViewport(screen.x, screen.y, screen.width, screen.height);
      fit.Apply(screen.width, screen.height);
      Frame();
    }
  }
  Pixels Read() const { return Pixels(renderer->ReadScreen()); }

  // Ground x 5 to 10, the start at (6, 1), the exit at (9, 1).
  static TileGrid SmallLevel() {
    TileGrid grid(kMapWidth, kMapHeight);
    for (int x = 5; x <= 10; ++x) grid(x, 0) = 10;
    grid(6, 1) = 20;
    grid(9, 1) = 30;
    return grid;
  }
  // Hands the grid to the generator as the found level before starting that type, then draws a
  // frame so the screen shows the level.
  void Play(const TileGrid& grid) {
    generator->findMapData = Level(grid);
    StartLevel(LevelType::Find);
    Draw();
  }

  // Where the world point `world` is on the screen, in pixels from the top left.
  Vector2 PixelOf(Vector3 world) {
    auto* image = main.root->scene().FindObjectOfType<CameraImage>();
    Camera* camera = image->camera();
    const auto corners = image->rectTransform()->GetWorldCorners();
    const Vector3 v = camera->WorldToViewportPoint(world);
    const float x = corners[0].x + v.x * (corners[3].x - corners[0].x);
    const float y = corners[0].y + v.y * (corners[1].y - corners[0].y);
    const Viewport screen = ScreenFit::ScreenIn(renderer->outputWidth(), renderer->outputHeight());
    return {x + static_cast<float>(screen.x), static_cast<float>(screen.y + renderer->screenHeight()) - y};
  }
  Rgb At(const Pixels& pixels, Vector2 at) const {
    return pixels.At(static_cast<int>(at.x), static_cast<int>(at.y));
  }
  // The name of the picture whose colour `pixel` has, or "-".
  std::string PictureOf(Rgb pixel) const {
    for (const auto& [name, colour] : colours) {
      if (pixel.Near(colour, 2)) return name;
    }
    return "-";
  }

  // Declared before the other members, so the folder outlives the table and renderers made from
  // its files.
  ScopedTempFolder art{"leapgrid-solid-art"};
  std::map<std::string, Rgb> colours;
  // Shared by the renderer and the scene renderer, and kept when Open replaces them.
  std::shared_ptr<SpriteTable> sprites;
  ScreenFit fit{engine};
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<SceneRenderer> sceneRenderer;
  std::unique_ptr<ActionRouter> router;
};

TEST_F(GameScreenTest, EveryTileKindShowsItsPictureAndTheCharacterIsWhereTheSimulationSays) {
  Open(540, 960);
  TileGrid grid = SmallLevel();
  struct Cell {
    int x;
    int y;
    int code;
    const char* picture;
  };
  // Apart from the ground and the exit, the cells stand in rows 8 and 12 with a free column
  // between neighbours, so no picture hides the next one. The two cells of code 110 must show
  // different portal pictures.
  const Cell cells[] = {
      {7, 0, 10, "Ground_10"},  // ground with ground left and right
      {9, 1, 30, "Door_Locked"},  // locked: the level has a key
      {1, 8, 40, "Spike"},          {3, 8, 50, "MoveSpike"},     {5, 8, 60, "OneTimeGround"},
      {7, 8, 70, "StopGround"},     {9, 8, 80, "Cannon_Idle"},   {11, 8, 90, "Coin"},
      {13, 8, 100, "Key"},          {1, 12, 110, "Portal_0"},    {3, 12, 110, "Portal_1"},
      {5, 12, 120, "Cannon_Slow_Idle"}, {7, 12, 130, "Ghost_Idle"}, {9, 12, 140, "Ghost_Fast_Idle"},
      {11, 12, 150, "Saw"},         {13, 12, 160, "MiniSpike"},  {15, 12, 170, "FlipGravity"},
  };
  for (const Cell& c : cells) grid(c.x, c.y) = c.code;
  Play(grid);
  ASSERT_NE(player(), nullptr);
  Pixels pixels = Read();
  for (const Cell& c : cells) {
    // A little below the middle: a moving spike may have sunk into its base.
    const Vector2 at = PixelOf({static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.3f, 0});
    EXPECT_EQ(PictureOf(At(pixels, at)), c.picture) << "cell " << c.x << "," << c.y;
  }
  // Matches the start of the name only, since the picture shown depends on the animation's current
  // frame.
  auto isCharacter = [](const std::string& picture) { return picture.rfind("Role_0_", 0) == 0; };
  const Vector3 before = player()->transform().position();
  EXPECT_TRUE(isCharacter(PictureOf(At(pixels, PixelOf(before))))) << PictureOf(At(pixels, PixelOf(before)));

  // Running: the picture follows the body.
  control->PlayerStart();
  Draw(40);
  const Vector3 after = player()->transform().position();
  // The body must have moved more than a cell, or its own picture could still cover the old place
  // and the last check would fail for no good reason.
  ASSERT_GT(after.x, before.x + 1.0f);
  // The earlier pixels are a copy of an older frame, so the screen has to be read again.
  pixels = Read();
  EXPECT_TRUE(isCharacter(PictureOf(At(pixels, PixelOf(after))))) << PictureOf(At(pixels, PixelOf(after)));
  EXPECT_FALSE(isCharacter(PictureOf(At(pixels, PixelOf(before)))));
}

TEST_F(GameScreenTest, TheLevelPictureIsSquareAndCentredAtEveryWindowSize) {
  // Phone-shaped, larger, a wide desktop window, a tall one and a square.
  const std::pair<int, int> sizes[] = {{540, 960}, {720, 1280}, {960, 540}, {400, 1200}, {800, 800}};
  for (const auto& [width, height] : sizes) {
    Open(width, height);
    // Only the first size starts the level; later sizes must fit a level that is already running
    // into the new window.
    if (!player()) Play(SmallLevel());
    Draw();
    const Pixels pixels = Read();
    ASSERT_EQ(pixels.width(), width);
    const Rgb back = colours.at(kBackgroundSprite);
    int left = -1;
    int right = -1;
    // Tiles and the character may interrupt the background along the row, so the first and last
    // matches are taken as its edges, not an unbroken run.
    for (int x = 0; x < width; ++x) {
      if (!pixels.At(x, height / 2).Near(back, 2)) continue;
      if (left < 0) left = x;
      right = x;
    }
    ASSERT_GE(left, 0) << width << "x" << height;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
      // The column is three pixels inside the left edge, clear of a blended border.
      if (!pixels.At(left + 3, y).Near(back, 2)) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    const int side = right - left + 1;
    EXPECT_NEAR(side, bottom - top + 1, 2) << width << "x" << height;
    // A centred span from 0 to 539 in a window 540 wide adds up to 539, the width less one.
    EXPECT_NEAR(left + right, width - 1, 3) << width << "x" << height;
    EXPECT_NEAR(top + bottom, height - 1, 3) << width << "x" << height;
    // The whole width of a phone-shaped window; most of the height of a wide one.
    EXPECT_GE(side, std::min(width, height * 9 / 16) - 2) << width << "x" << height;
  }
}

TEST_F(GameScreenTest, ALevelStringFromTheCommandLineStartsWithTheInLevelRow) {
  Open(540, 960);
  std::ostringstream err;
  // The refused string comes first, so the accepted one also shows that a refusal leaves the scene
  // able to start a level.
  EXPECT_FALSE(StartLevelString("no level", err));
  EXPECT_NE(err.str().find("--level"), std::string::npos) << err.str();
  // Packs the small level the way the command line takes it, which makes the test independent of a
  // stored string.
  const std::string level = CompressString::GetStringByDataset(Level(SmallLevel())->MapTildDatasToStr());
  ASSERT_TRUE(StartLevelString(level, err)) << err.str();
  Draw();
  GameObject* row = driver.Find("Canvas/ScenePanel");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->activeInHierarchy());
  const GameObject* id = driver.Find("Canvas/ScenePanel/RecordLevelId");
  ASSERT_NE(id, nullptr);
  // A level given as a string has no number of its own, so the label ends in dashes.
  EXPECT_EQ(id->GetComponent<Text>()->text(), GameTools::GetTranslation("关卡ID") + ":--");
  EXPECT_NE(player(), nullptr);
}

// Each device plays the same level from the start and gives its input after the same number of
// frames, so the first recorded jump ticks can be compared directly.
TEST_F(GameScreenTest, AJumpFromEveryDeviceArrivesInTheSameFixedStep) {
  Open(540, 960);
  SdlInput sdl;
  using Kind = ScriptedInput::Kind;
  struct Device {
    const char* name;
    ScriptedInput input;
  };
  const Device devices[] = {
      {"finger", {0, Kind::Tap, {0.5f, 0.5f}, KeyCode::None, {}}},
      {"mouse", {0, Kind::Click, {0.5f, 0.5f}, KeyCode::None, {}}},
      {"space", {0, Kind::Key, {}, KeyCode::Space, {}}},
      {"up", {0, Kind::Key, {}, KeyCode::UpArrow, {}}},
      {"w", {0, Kind::Key, {}, KeyCode::W, {}}},
      {"controller", {0, Kind::Pad, {}, KeyCode::GamepadA, {}}},
  };
  std::vector<int32_t> firstJumps;
  for (const Device& device : devices) {
    Play(SmallLevel());
    control->PlayerStart();
    Draw(12);
    sdl.SetWindowSize(window->width(), window->height(), renderer->outputWidth(), renderer->outputHeight());
    sdl.PushScripted(device.input, window->id(), window->width(), window->height());
    // The input passes through SDL's event queue and SdlInput's translation before it reaches the
    // test's backend, so the device mapping is tested too.
    sdl.PumpEvents({});
    std::vector<InputEvent> events;
    sdl.Poll(events);
    ASSERT_FALSE(events.empty()) << device.name;
    for (InputEvent& event : events) backend.Push(std::move(event));
    Draw(3);
    ASSERT_NE(player(), nullptr) << device.name;
    ASSERT_FALSE(player()->mapRecord->tick.empty()) << device.name << " made no jump";
    firstJumps.push_back(player()->mapRecord->tick.front());
    // Leaves the level so that the next device starts from the same state, with a fresh record.
    control->OnLevelBackButtonClick();
    Draw();
  }
  for (size_t i = 1; i < firstJumps.size(); ++i) {
    EXPECT_EQ(firstJumps[i], firstJumps[0]) << devices[i].name << " against " << devices[0].name;
  }
}

// Every label of every panel, in both languages, fits its rectangle in the
// font it is drawn in: no text is cut or runs out of its box.
TEST_F(GameScreenTest, EveryLabelFitsItsRectangleInBothLanguages) {
  Open(540, 960);
  // Every panel shown, so every label is laid out.
  for (Text* text : main.root->scene().FindObjectsOfType<Text>(true)) {
    // A label is active only when its whole chain of parents is, so each ancestor up to the root
    // is switched on. The search with true includes the inactive labels.
    for (Transform* t = &text->transform(); t; t = t->parent()) t->gameObject().SetActive(true);
  }
  for (std::string_view language : {LocalizationTable::kChinese, LocalizationTable::kEnglish}) {
    LocalizationTable::Main().SetCurrentLanguage(language);
    Draw(2);
    for (Text* text : main.root->scene().FindObjectsOfType<Text>()) {
      if (text->text().empty()) continue;
      const Rect box = text->rectTransform()->rect();
      // Measured for the box's own width, so the height is that of the text as laid out in it. The
      // half unit allowed below absorbs rounding.
      const TextBlock block = MeasureLabel(*text, box.width);
      std::string path = text->gameObject().name();
      // Builds the path from the label up to the root, so a failure names the exact object.
      for (Transform* t = text->transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
      EXPECT_LE(block.height, box.height + 0.5f) << language << " " << path << ": \"" << text->text() << "\"";
      EXPECT_LE(block.width, box.width + 0.5f) << language << " " << path << ": \"" << text->text() << "\"";
    }
  }
}

}  // namespace
}  // namespace leapgrid
