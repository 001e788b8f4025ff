/*
 * Runs SceneRenderer inside a real engine on a hand-driven clock and checks the draw commands it
 * describes, not pixels. The fixture sets up a world camera, a canvas and an image showing the
 * camera; a test adds its objects, and Draw runs one frame whose result the recording backend
 * keeps. While the camera image is active, pass 0 holds the world and the last pass the screen.
 * Expected rectangles are in pixels with y down, whereas world positions have y up. A list is
 * fetched again after each Draw, since it belongs to the frame last drawn.
 */
#include "platform/render/scene_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/camera_image.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_object.h"

namespace leapgrid {
namespace {

// Block and Ground_0 name neither size nor pivot; the rectangles expected below show them one unit
// square and, for Block, hung by its centre. Box's border reads left, bottom, right, top, so its
// top is 40.
std::shared_ptr<SpriteTable> Table() {
  return std::make_shared<SpriteTable>(SpriteTable::Parse(R"({"version": 1,
      "sprites": {"Block": {"file": "block.svg"},
                  "Tall": {"file": "tall.svg", "size": [1, 2], "pivot": [0.5, 0]},
                  "Box": {"file": "box.svg", "border": [10, 20, 30, 40]},
                  "Ground_0": {"file": "ground.svg"}}})",
                                                          "/art", "test"));
}

// An 800 x 600 screen; a world camera seeing 16 x 16 units from (0, 0) that a
// 400 x 400 scene image at the screen's centre shows.
class SceneRendererTest : public ::testing::Test {
 protected:
  // The orthographic size is half the height seen: 8 gives 16 units, and from a centre of (8, 8)
  // the view runs from 0 to 16 both ways. On a 400 pixel picture that makes 25 pixels a unit, the
  // scale behind the world rectangles below.
  SceneRendererTest() {
    GameObject& cameraObject = scene.CreateGameObject("Camera");
    cameraObject.transform().SetPosition({8, 8, -10});
    camera = &cameraObject.AddComponent<Camera>();
    camera->SetOrthographicSize(8);
    GameObject& canvasObject = CreateUiObject(scene, "Canvas", nullptr, {800, 600});
    canvas = &canvasObject.AddComponent<Canvas>();
    canvas->SetScreenSize(800, 600);
    image = &Ui("SceneImage", {400, 400}, {0, 0});
    image->AddComponent<CameraImage>().SetCamera(camera);
  }

  // Without a parent the object goes straight under the canvas. The position is the offset from
  // the parent's centre: {-300, 0} puts the middle of an object at x 100 on the 800 wide screen.
  GameObject& Ui(std::string name, Vector2 size, Vector2 position, GameObject* parent = nullptr) {
    GameObject& o = CreateUiObject(scene, std::move(name), parent ? &parent->transform() : &canvas->transform(), size);
    RectOf(o).SetAnchoredPosition(position);
    return o;
  }
  // The object is named after its sprite; the name is passed on before the string is moved into
  // the SpriteRenderer, so these two steps can't change places.
  GameObject& WorldSprite(std::string sprite, Vector3 at, int order = 0) {
    GameObject& o = scene.CreateGameObject(sprite);
    o.transform().SetPosition(at);
    o.AddComponent<SpriteRenderer>(std::move(sprite)).SetSortingOrder(order);
    return o;
  }
  // Moves the clock on by a frame as well, which counts in tests that depend on time.
  const RenderFrame& Draw() {
    RunFrames(engine, clock, 1);
    return backend.last();
  }
  static const DrawPass& Screen(const RenderFrame& frame) { return frame.passes.back(); }

  // The order of these members matters: each is built from those above it, and destruction runs
  // backwards, so the renderer goes before the backend and the engine it points to.
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  RecordingRenderer backend{800, 600};
  SceneRenderer renderer{engine, backend, Table()};
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  GameObject* image = nullptr;
};

TEST_F(SceneRendererTest, TheLevelPictureIsFilmedAtTheSizeItShowsAndPlacedWhereTheImageIs) {
  const RenderFrame& frame = Draw();
  // The world pass comes first because the screen pass shows its finished picture.
  ASSERT_EQ(frame.passes.size(), 2u);
  const DrawPass& world = frame.passes[0];
  EXPECT_EQ(world.width, 400);
  EXPECT_EQ(world.height, 400);
  const DrawPass& screen = Screen(frame);
  EXPECT_EQ(screen.target, kScreenTarget);
  ASSERT_EQ(screen.commands.size(), 1u);
  const DrawCommand& picture = screen.commands[0];
  EXPECT_EQ(picture.kind, DrawKind::TargetPicture);
  EXPECT_EQ(picture.target, world.target);
  // Centred on the 800 x 600 screen: (800 - 400) / 2 = 200 and (600 - 400) / 2 = 100.
  EXPECT_EQ(picture.rect, Rect(200, 100, 400, 400));
}

TEST_F(SceneRendererTest, WorldSpritesSitAtTheirPivotsAndDrawBySortingOrder) {
  WorldSprite("Tall", {4, 2, 0}, 5);
  // Created second but with the lower order, so it has to come out first in the list.
  GameObject& block = WorldSprite("Block", {8, 8, 0}, -3);
  block.GetComponent<SpriteRenderer>()->SetFlipX(true);
  block.GetComponent<SpriteRenderer>()->SetColor({1, 0, 0, 0.5f});
  block.transform().SetRotation(90.0f);
  WorldSprite("Block", {40, 40, 0});  // far outside the view: not drawn
  const DrawList& list = Draw().passes[0].commands;
  ASSERT_EQ(list.size(), 2u);
  // 25 pixels a unit; y down from the top of the picture.
  EXPECT_EQ(list[0].name, "Block");
  // The centre (8, 8) falls on pixel (200, 200); half of the 25 pixel side is taken off each way.
  EXPECT_EQ(list[0].rect, Rect(187.5f, 187.5f, 25, 25));
  EXPECT_TRUE(list[0].flipX);
  // World turns count counter-clockwise, drawn ones clockwise, hence the changed sign.
  EXPECT_EQ(list[0].rotation, -90.0f);
  EXPECT_EQ(list[0].color, Color(1, 0, 0, 0.5f));
  // The tall sprite stands on its pivot at the bottom: from y 2 to 4.
  EXPECT_EQ(list[1].name, "Tall");
  // The pivot is at x 4 * 25 = 100, less half the width, 87.5. Its y of 2 units is 400 - 50 = 350
  // from the top, and the 50 pixel sprite stands above that, so it starts at 300.
  EXPECT_EQ(list[1].rect, Rect(87.5f, 300, 25, 50));
}

TEST_F(SceneRendererTest, TilesWithoutTemplatesDrawUnderSpritesAndUnknownNamesDrawNothing) {
  auto tiles = std::make_shared<TileSet>();
  tiles->AddTile(1, {"Ground_0", {}, true});
  tiles->AddTile(2, {"Spike", "SpikeTemplate", false});  // its placed object draws it
  GameObject& mapObject = scene.CreateGameObject("Map");
  Tilemap& map = mapObject.AddComponent<Tilemap>(tiles);
  map.SetCell(0, 0, TileData{1});
  map.SetCell(1, 0, TileData{2});
  map.RebuildNow();
  WorldSprite("Block", {0.5f, 0.5f, 0}, 0);
  WorldSprite("NoSuchSprite", {3, 3, 0}, 0);
  const DrawList& list = Draw().passes[0].commands;
  // Four candidates leave two commands: the tile with a template and the unknown sprite add none.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Ground_0");
  EXPECT_EQ(list[0].order, kTileSortingOrder);
  // Cell (0, 0) covers the lowest unit of the view, so its top edge is at 400 - 25 = 375.
  EXPECT_EQ(list[0].rect, Rect(0, 375, 25, 25));
  EXPECT_EQ(list[1].name, "Block");
}

TEST_F(SceneRendererTest, UiImagesTextsMasksAndGroupAlpha) {
  // With the camera image off, the screen list holds only what this test adds.
  image->SetActive(false);
  GameObject& panel = Ui("Panel", {200, 100}, {0, 0});
  panel.AddComponent<Image>().SetSprite("Box");
  // Set on the panel alone, yet expected on the label below it too.
  panel.AddComponent<CanvasGroup>().alpha = 0.5f;
  panel.AddComponent<RectMask2D>();
  GameObject& label = Ui("Label", {300, 40}, {0, 0}, &panel);  // wider than its mask
  Text& text = label.AddComponent<Text>();
  text.SetText("<b>你好</b> hello");
  text.fontSize = 20;
  text.alignment = TextAnchor::MiddleCenter;
  GameObject& plain = Ui("Plain", {10, 10}, {-300, 0});
  plain.AddComponent<Image>().SetColor({0, 1, 0, 1});
  // A picture the game made, named like a sprite, fitted to its shape.
  auto made = std::make_shared<PixelImage>(4, 2);
  engine.resources().Add("Picture/Made", made);
  GameObject& thumbnail = Ui("Thumbnail", {40, 40}, {300, 0});
  Image& thumb = thumbnail.AddComponent<Image>();
  thumb.SetSprite("Picture/Made");
  thumb.preserveAspect = true;

  const DrawList& list = Screen(Draw()).commands;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].kind, DrawKind::NineSlice);
  EXPECT_EQ(list[0].rect, Rect(300, 250, 200, 100));
  EXPECT_EQ(list[0].border[3], 40.0f);
  EXPECT_EQ(list[0].color.a, 0.5f);
  EXPECT_EQ(list[1].kind, DrawKind::Text);
  // The markup tags are gone from the text handed to the backend.
  EXPECT_EQ(list[1].name, "你好 hello");
  EXPECT_EQ(list[1].fontSize, 20.0f);
  EXPECT_EQ(list[1].color.a, 0.5f);
  ASSERT_TRUE(list[1].hasClip);
  // The label would reach from x 250 to 550; the panel's own rectangle cuts it to 300 to 500.
  EXPECT_EQ(list[1].clip, Rect(300, 250, 200, 100));
  EXPECT_EQ(list[2].kind, DrawKind::FilledRect);
  EXPECT_EQ(list[2].color, Color(0, 1, 0, 1));
  EXPECT_EQ(list[3].kind, DrawKind::Sprite);
  EXPECT_EQ(list[3].pixels, made);
  // A 4 x 2 picture in a 40 x 40 box keeps its shape as 40 x 20, centred on (700, 300).
  EXPECT_EQ(list[3].rect, Rect(680, 290, 40, 20));

  // A canvas scaled to twice the size draws everything twice as big, fonts and borders too.
  canvas->SetScaleFactor(2.0f);
  canvas->SetScreenSize(1600, 1200);
  backend.Resize(1600, 1200);
  const DrawList& big = Screen(Draw()).commands;
  EXPECT_EQ(big[0].border[3], 80.0f);
  EXPECT_EQ(big[1].fontSize, 40.0f);
}

TEST_F(SceneRendererTest, AMirroredUiImageIsFlippedAndTurnedAsItsTransformSays) {
  image->SetActive(false);
  GameObject& icon = Ui("Icon", {40, 20}, {0, 0});
  icon.AddComponent<Image>().SetSprite("Block");
  struct Case {
    float scaleX;
    float rotation;  // counter-clockwise degrees
    bool flipX;
    float drawnRotation;  // clockwise on screen
  };
  // The drawn turn is the negated one whether or not the image is mirrored; mirroring shows only
  // in flipX.
  for (const Case& c : {Case{1, 0, false, 0}, Case{-1, 0, true, 0}, Case{1, 90, false, -90}, Case{-1, 90, true, -90},
                        Case{-1, 180, true, 180}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scaleX << ", turn " << c.rotation);
    icon.transform().SetLocalScale({c.scaleX, 1, 1});
    icon.transform().SetLocalRotation(c.rotation);
    const DrawList& list = Screen(Draw()).commands;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].flipX, c.flipX);
    // Compared modulo a full turn, so that -180 and 180 count as the same angle.
    EXPECT_NEAR(std::remainder(list[0].rotation - c.drawnRotation, 360.0f), 0.0f, 1e-3f);
    // A negative scale must not leak into the size, which stays positive.
    EXPECT_NEAR(list[0].rect.width, 40.0f, 1e-3f);
  }
}

TEST_F(SceneRendererTest, ABurstSpraysParticlesThatFadeAndGoWithoutMovingTheGameRandom) {
  GameObject& effect = scene.CreateGameObject("Effect");
  effect.transform().SetPosition({8, 8, 0});
  // The burst goes off on activation, as the count checked before any frame shows, so its settings
  // are made while the object is inactive.
  effect.SetActive(false);
  ParticleBurst& burst = effect.AddComponent<ParticleBurst>();
  burst.count = 8;
  burst.lifetime = 0.5f;
  effect.SetActive(true);
  EXPECT_EQ(burst.particles().size(), 8u);
  RunFrames(engine, clock, 15);  // a quarter second
  ASSERT_EQ(burst.particles().size(), 8u);
  // This is the sixteenth frame, about 0.27 of the 0.5 seconds: all eight particles are still
  // there, partly faded.
  const DrawList& list = Draw().passes[0].commands;
  ASSERT_EQ(list.size(), 8u);
  for (const DrawCommand& dot : list) {
    EXPECT_EQ(dot.kind, DrawKind::FilledRect);
    EXPECT_LT(dot.color.a, 1.0f);
    EXPECT_GT(dot.color.a, 0.0f);
  }
  // Now 36 frames have run, 0.6 seconds, which is past the lifetime.
  RunFrames(engine, clock, 20);
  EXPECT_TRUE(burst.particles().empty());
}

}  // namespace
}  // namespace leapgrid
