/*
 * Loads the game's content, registers object templates and then instantiates a temporary template
 * whose callback is Builder::Build. Build makes the managers first, then the cameras, tilemaps and
 * sounds, then the canvas, and last the cloud, console, clock and online parts. The steps share
 * state through the fields of the UI manager and game control: an early step stores a pointer
 * there and a later one reads it back, so moving a step can leave a later one with nothing to use.
 * The pointers handed to the caller are collected in a MainScene along the way.
 */
#include "app/scene/main_scene.h"

#include <memory>
#include <string>

#include "ads/channel_manager.h"
#include "app/console/command.h"
#include "app/scene/clock_check.h"
#include "app/scene/online_services.h"
#include "app/shared/game_tools.h"
#include "audio/sound_manager.h"
#include "browse/choose_level_panel.h"
#include "browse/choose_level_panel_builder.h"
#include "browse/online_panels_view.h"
#include "cloud/account_panel_view.h"
#include "cloud/cloud_manager.h"
#include "cloud/cloud_scene.h"
#include "cloud/leaderboard_panel.h"
#include "cloud/leaderboard_panel_view.h"
#include "editor/creat_map_panel_builder.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/animator.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/prefab_registry.h"
#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/content_root.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/button.h"
#include "platform/ui/camera_image.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_object.h"
#include "play/game_control.h"
#include "play/scene_panel_view.h"
#include "play/sim/map_generator.h"
#include "play/sim/play_assets.h"
#include "play/sim/tile_templates.h"
#include "server/server_request.h"
#include "ui/coming_soon.h"
#include "ui/pointer_marker_view.h"
#include "ui/replay_frame_view.h"
#include "ui/settings/game_setting_panel.h"
#include "ui/settings/redeem_code.h"
#include "ui/settings/settings_panel_view.h"
#include "ui/shop/shop_item.h"
#include "ui/shop/shop_panel_builder.h"
#include "ui/start_screen_view.h"
#include "ui/tip_templates.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "ui/widgets/animated_button.h"
#include "ui/widgets/small_widgets.h"

namespace leapgrid {

namespace {

using namespace ui_build;

// This name is in the prefab registry only while BuildMainScene runs.
constexpr const char* kMainScenePrefab = "MainScene";
// The level camera looks at the middle of the 16 by 16 grid, with half a cell
// to spare, and draws a square picture that the scene image shows.
constexpr Vector3 kLevelCameraPosition{8.0f, 8.0f, -10.0f};
// From the middle at 8, the view runs from 8 - 8.5 = -0.5 to 8 + 8.5 = 16.5, around cells that
// span 0 to 16.
constexpr float kLevelCameraHalfHeight = 8.5f;
// Used both for the level camera's screen size and for the size of the scene image, so the picture
// stays square in both places.
constexpr int kLevelPicturePixels = 1080;
// The loading cover is a disc big enough to cover the screen from any point of it.
constexpr float kCoverSize = 4500.0f;

// Runs as the body of a template made by RegisterSceneTemplates, once for each copy of the hint
// that is instantiated.
void BuildLevelHint(GameObject& root, int index) {
  // A picture of the jump lesson in the open sky of the first two levels,
  // above the start hint that shows until the start tap.
  auto& sprite = root.AddComponent<SpriteRenderer>();
  // The sprite name follows the template's index: index 0 shows "LevelTip_0", index 1 shows
  // "LevelTip_1".
  sprite.SetSprite("LevelTip_" + std::to_string(index));
  // In grid cells: x = 8 is the middle of the 16 columns, and y = 13.5 lies 3 below the top edge
  // of the camera's view at 16.5.
  root.transform().SetLocalPosition(Vector3(8.0f, 13.5f, 0.0f));
}

// The operator's console watches the settings panel's redeem-code field for
// typed commands and runs those of the backend's player messages.
Command& AddConsole(GameObject& root) {
  Scene& scene = root.scene();
  Command& command = scene.CreateGameObject("Command", &root.transform()).AddComponent<Command>();
  // The search includes inactive objects, because the settings panel may be closed. It finds the
  // field only after the canvas is built; with no RedeemCode in the scene, inputField keeps its
  // initial value.
  if (RedeemCode* redeem = scene.FindObjectOfType<RedeemCode>(true)) command.inputField = redeem->codeInput;
  return command;
}

// Holds a reference and a pointer to objects owned by BuildMainScene, so it must not be used after
// that function returns.
struct Builder {
  const MainSceneOptions& options;
  MainScene* out;

  // Fills in everything in `out` except the root, which BuildMainScene takes from Instantiate.
  void Build(GameObject& root) {
    Scene& scene = root.scene();
    Engine& engine = scene.engine();

    UiManager& ui = scene.CreateGameObject("UiManager", &root.transform()).AddComponent<UiManager>();
    MapGenerator& generator = scene.CreateGameObject("MapGenerator", &root.transform()).AddComponent<MapGenerator>();
    GameControl& control = scene.CreateGameObject("GameControl", &root.transform()).AddComponent<GameControl>();
    // Set while the template is still being built, because game control acts on this flag when it
    // wakes.
    control.switchLogOff = options.switchLogOff;
    control.mapGenerator = &generator;
    out->uiManager = &ui;
    out->gameControl = &control;
    out->mapGenerator = &generator;

    scene.CreateGameObject("EventSystem", &root.transform()).AddComponent<EventSystem>();

    // The level server client; it reaches the server through the engine's HttpClient.
    auto& levelServer = scene.CreateGameObject("ServerRequest", &root.transform()).AddComponent<ServerRequest>();
    // Game control and the UI manager share this one client.
    control.levelServer = &levelServer;
    ui.levelServer = &levelServer;
    ui.gameControl = &control;

    GameObject& cameraObject = scene.CreateGameObject("Main Camera", &root.transform());
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition(kLevelCameraPosition);
    Camera& levelCamera = cameraObject.AddComponent<Camera>();
    levelCamera.SetOrthographicSize(kLevelCameraHalfHeight);
    // Equal width and height give an aspect of 1, so the camera sees 17 units across as well as 17
    // up.
    levelCamera.SetScreenSize(kLevelPicturePixels, kLevelPicturePixels);
    AudioListener& listener = cameraObject.AddComponent<AudioListener>();
    // This field is how the level camera reaches BuildCanvas, which reads it for the scene image
    // and the map editor panel. It must be set before the canvas is built.
    control.cinemachineImpulse = &levelCamera;

    GameObject& uiCameraObject = scene.CreateGameObject("UICamera", &root.transform());
    Camera& uiCamera = uiCameraObject.AddComponent<Camera>();
    uiCamera.SetScreenSize(options.screenWidth, options.screenHeight);
    uiCamera.SetEnabled(false);  // the overlay canvas needs no camera; kept for its screen size
    // ScreenFit::Apply finds this camera through game control and updates its size when the screen
    // changes.
    control.uiCamera = &uiCamera;

    GameObject& grid = scene.CreateGameObject("Grid", &root.transform());
    // The map generator gives both tilemaps the catalogue's tile set when it starts.
    Tilemap& sceneMap = AddLevelTilemap(scene.CreateGameObject("Scene", &grid.transform()));
    Tilemap& testMap = AddLevelTilemap(scene.CreateGameObject("Test", &grid.transform()));
    testMap.SetFreshPhysicsWorldOnRebuild(false);
    generator.scene = &sceneMap;
    generator.test = &testMap;

    control.poolObjectRoot = &scene.CreateGameObject("PoolObjectRoot", &root.transform()).transform();

    GameObject& soundObject = scene.CreateGameObject("SoundManager", &root.transform());
    SoundManager& sound = soundObject.AddComponent<SoundManager>();
    // The listener sits on the level camera's object, so that object has to be made before the
    // sound manager is wired.
    sound.audioListener = &listener;
    sound.bgm = FindAudioClip(engine.resources(), "Bgm");
    sound.buttonSound = FindAudioClip(engine.resources(), "Button");
    sound.paintSound = FindAudioClip(engine.resources(), "Paint");
    ui.loadingSound_1 = FindAudioClip(engine.resources(), "Loading1");
    ui.loadingSound_2 = FindAudioClip(engine.resources(), "Loading2");

    // The console and the redeem-code check below both search the scene for the RedeemCode
    // component of the settings panel, so the canvas has to come before them.
    BuildCanvas(root, ui, control);
    CloudManager& cloud = AddCloudManager(root, ui, control);
    cloud.console = &AddConsole(root);
    // Also finds an inactive channel manager. If there is none, the cloud manager's channel name
    // stays as it was.
    if (const ChannelManager* channel = root.scene().FindObjectOfType<ChannelManager>(true)) {
      cloud.channelName = channel->GetChannelName();
    }
    AddClockCheck(root, ui);
    AddOnlineServices(root);
  }

  // The order of the children is the stacking order: what is added later covers what was added
  // earlier. Moving a panel's call therefore changes what it hides and which presses it takes.
  void BuildCanvas(GameObject& root, UiManager& ui, GameControl& control) {
    GameObject& canvasObject = Child(root, main_scene::kCanvas, kReferenceResolution);
    canvasObject.SetTag(RectFullScreen::kCanvasRootTag);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetScreenSize(options.screenWidth, options.screenHeight);
    CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = kReferenceResolution;
    ui.canvasRoot = &canvas;
    // The scaler's width-or-height match is not chosen here; ScreenFit::Apply reaches the scaler
    // through this field and sets it from the screen's shape.
    control.canvasScaler = &scaler;

    // The level camera's picture; a press on it is the jump input.
    const auto picture = static_cast<float>(kLevelPicturePixels);
    GameObject& sceneImage = Child(canvasObject, main_scene::kSceneImage, {picture, picture});
    sceneImage.AddComponent<CameraImage>().SetCamera(control.cinemachineImpulse.Get());
    control.sceneImage = &RectOf(sceneImage);
    // Game control is looked up at each press, not captured, so a press while no instance exists
    // does nothing.
    EventTrigger::AddTrigger(sceneImage, EventTriggerType::PointerDown, [](BaseEventData&) {
      if (GameControl* game = GameControl::Instance) {
        game->SetPlayerJump();
        game->Jump();
      }
    });

    // Goes first because it sets ui.tutorialPanel, which BuildReplayFrame dereferences on the next
    // line.
    BuildLevelUi(canvasObject, ui, control);
    BuildReplayFrame(canvasObject, RectOf(sceneImage), *ui.tutorialPanel.Get());
    BuildScenePanel(canvasObject, ui);
    BuildStartScreen(canvasObject, ui);
    // The tutorial video plays when its player's object is shown.
    ui.videoButton->onClick.Add([game = Handle<GameControl>(&control)] {
      // The video panel is read when the button is clicked, so it can be assigned after this
      // handler is added. The handle turns the click into a no-op once game control is gone.
      if (GameControl* owner = game.Get()) ShowPanelOrComingSoon(owner->videoPlayControl);
    });
    BuildTopBar(canvasObject, ui);

    ChooseLevelPanel& browser = BuildChooseLevelPanel(canvasObject);
    ui.chooseLevelPanel = &browser;
    Music(browser.gameObject(), "Bgm");

    ui.gameSettingPanel = &BuildSettingsPanel(canvasObject, options.preferences);
    ui.shopPanel = BuildShopPanel(canvasObject).handle();
    ui.creatMapPanel = BuildCreatMapPanel(canvasObject, RectOf(sceneImage), *control.cinemachineImpulse).handle();
    BuildOnlinePanels(canvasObject, ui);
    ui.leaderboardPanel = BuildLeaderboardPanel(canvasObject).gameObject().handle();
    BuildAccountPanel(canvasObject, ui);

    // The input blocker covers everything but the cover and the tips.
    GameObject& blocker = Stretched(canvasObject, "StopTouhPanel");
    blocker.AddComponent<EmptyRaycast>();
    blocker.AddComponent<RectFullScreen>();
    // Starts inactive; while active it would take the presses meant for the panels below it.
    blocker.SetActive(false);
    ui.StopTouhPanel = blocker.handle();

    BuildLoadingPanel(canvasObject, ui);

    GameObject& tips = Stretched(canvasObject, main_scene::kTipsRoot);
    // Added after the loading cover, so a tip can be seen and answered while the cover is up.
    ui.tipsRoot = &tips.transform();
    BuildPointerMarker(canvas, options.showPointer);
    // The count-down panel goes over the ad offer it stands in for.
    AddAds(root, canvasObject, ui, control, options.ads);
  }

  void BuildLevelUi(GameObject& canvasObject, UiManager& ui, GameControl& control) {
    GameObject& level = Stretched(canvasObject, "LevelPanel");
    ui.levelNameText = &Label(level, "LevelNameText", {900.0f, 400.0f}, {0.0f, 650.0f}, 30);
    ui.defalutLevelBackButton = &ImageButton(level, "DefalutLevelBackButton", {140.0f, 140.0f}, {-460.0f, 880.0f});
    GameObject& hint = Child(level, "StartTipText", {900.0f, 120.0f}, {0.0f, 200.0f});
    // Not a raycast target, so a tap on the hint picture goes through to whatever lies under it.
    Picture(hint, "StartTip").SetRaycastTarget(false);
    hint.SetActive(false);
    ui.startTipText = hint.handle();
    Button& start = ImageButton(level, main_scene::kStartButton, {360.0f, 160.0f}, {0.0f, -200.0f});
    start.onClick.Add([] {
      if (GameControl* game = GameControl::Instance) game->PlayerStart();
    });
    // The button is inactive until other code shows it through ui.startButton.
    start.gameObject().SetActive(false);
    ui.startButton = &start;
    GameObject& jumpText = Child(level, "JumpText", {200.0f, 80.0f}, {0.0f, -800.0f});
    ui.jumpTextAnimator = &Pulse(jumpText);

    GameObject& tutorial = Stretched(level, "TutorialPanel");
    // Same size and place as the level's own jump text, but under the tutorial panel, so it
    // appears and disappears with that panel.
    GameObject& tutorialJump = Child(tutorial, "TutorialJumpText", {200.0f, 80.0f}, {0.0f, -800.0f});
    ui.tutorialJumpTextAnimator = &Pulse(tutorialJump);
    // The in-level panel wires it.
    ImageButton(tutorial, "TutorialBackButton", {140.0f, 140.0f}, {460.0f, 880.0f});
    tutorial.SetActive(false);
    ui.tutorialPanel = tutorial.handle();
    (void)control;
  }

  // Nests the like prompt inside the cover, so the prompt is visible only while the cover is
  // active too.
  void BuildLoadingPanel(GameObject& canvasObject, UiManager& ui) {
    // On a 1080 by 1920 canvas the diagonal is about 2203, less than the disc's radius of 2250, so
    // a disc centred on one corner still reaches the opposite one.
    GameObject& cover = Child(canvasObject, "LoadingPanel", {kCoverSize, kCoverSize});
    Picture(cover, "LoadingCircle");
    // Starts shrunk to nothing. Showing the cover takes both activating it and scaling it up.
    cover.transform().SetLocalScale(Vector3());
    ui.loadingPanel = cover.handle();
    GameObject& loading = Child(cover, "LoadingText", {600.0f, 120.0f});
    Picture(loading, "LoadingText").SetRaycastTarget(false);
    loading.SetActive(false);
    ui.loadingText = loading.handle();

    GameObject& prompt = Child(cover, "GameEndLike", {900.0f, 600.0f});
    ui.gameEndLike = prompt.handle();
    AnimatedButton& like = ImageButton(prompt, "GameEndLikeButton", {220.0f, 220.0f}, {-200.0f, 60.0f});
    // The two vote buttons each get a clip of their own, set as an override on the button.
    like.overrideButtonSound = FindAudioClip(canvasObject.engine().resources(), "Like");
    ui.gameEndLikeButton = &like;
    AnimatedButton& dislike = ImageButton(prompt, "GameEndDisLikeButton", {220.0f, 220.0f}, {200.0f, 60.0f});
    dislike.overrideButtonSound = FindAudioClip(canvasObject.engine().resources(), "Dislike");
    ui.gameEndDisLikeButton = &dislike;
    ui.gameEndLikeSkipButton = &ImageButton(prompt, "GameEndLikeSkipButton", {300.0f, 120.0f}, {0.0f, -200.0f});
    GameObject& sliderObject = Child(prompt, "LikeWaitSlider", {700.0f, 30.0f}, {0.0f, -280.0f});
    Slider& slider = sliderObject.AddComponent<Slider>();
    // The slider only displays the remaining wait: the player cannot drag it, and it starts at 1.
    slider.SetInteractable(false);
    slider.SetValue(1.0f);
    ui.likeWaitSlider = &slider;
    GameObject& promptBlocker = Stretched(prompt, "GameEndLikeStopTouch");
    // Fully transparent but still a raycast target, and added last in the prompt, so while active
    // it stops presses on the vote and skip buttons without hiding them.
    Picture(promptBlocker, "").SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    promptBlocker.SetActive(false);
    ui.gameEndLikeStopTouch = promptBlocker.handle();
    // The prompt is switched off separately from the cover, so an ordinary loading transition does
    // not show it.
    prompt.SetActive(false);
    cover.SetActive(false);
  }
};

// Registers templates that stay in the engine's registry after the build, unlike the main scene's
// own.
void RegisterSceneTemplates(Engine& engine) {
  PrefabRegistry& prefabs = engine.prefabs();
  RegisterTipTemplates(prefabs);
  for (int index = 0; index < 2; ++index) {
    const std::string name = GameControl::kLevelGuidePrefix + std::to_string(index);
    // The check lets a second scene be built on the same engine without registering a name twice.
    // The index is captured by value because the template runs after the loop has ended.
    if (!prefabs.Contains(name)) prefabs.Register(name, [index](GameObject& root) { BuildLevelHint(root, index); });
  }
}

}  // namespace

// Everything before Instantiate prepares what the components need as they are created, so new
// loading or registration steps belong above it.
MainScene BuildMainScene(Engine& engine, const MainSceneOptions& options) {
  const std::filesystem::path contentRoot = options.contentRoot.empty() ? ContentRoot() : options.contentRoot;
  // The sounds are looked up in these resources during Build, so the content has to be loaded
  // first.
  LoadPlayAssets(engine.resources(), contentRoot);
  LoadShopItemSO(engine.resources(), contentRoot);
  RegisterPlayTemplates(engine);
  RegisterSceneTemplates(engine);
  GameTools::ResetPauseState();
  // Must be installed before Instantiate, since game control loads the save store in its creation
  // step and a load error can arise there.
  UiManager::InstallLoadErrorTip();

  MainScene built;
  Builder builder{options, &built};
  // The callback refers to a local builder, so the template has to be unregistered before this
  // function returns. Unregistering also frees the name for the next build.
  engine.prefabs().Register(kMainScenePrefab, [&builder](GameObject& root) { builder.Build(root); });
  // Build runs inside this call, so the manager pointers in `built` are already filled in when the
  // root is stored.
  built.root = engine.scene().Instantiate(kMainScenePrefab);
  engine.prefabs().Unregister(kMainScenePrefab);
  return built;
}

}  // namespace leapgrid
