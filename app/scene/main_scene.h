// The main scene, built by code: the managers, the cameras, the level's
// tilemaps and the UI canvas with every object game control and the UI shell
// use, under the names they use. It sits above every game module: it builds
// each panel and plugs each real implementation into the seam of the module
// below that calls it.
//
// The whole tree is one object template ("MainScene") instantiated at once,
// so every component's creation step runs before any first-active step, in
// this order: UI manager, map generator, game control (whose creation step
// loads the save store, with the UI manager already there to show the
// load-error tip).
//
// Before building, the caller points the save store at its folder
// (GameDataManager::ResetStore in tests and tools). Input reaches the scene
// through an Input the caller made for the same engine.
#pragma once

#include <filesystem>

#include "ads/ads_scene.h"

namespace leapgrid {

class Engine;
class GameControl;
class GameObject;
class MapGenerator;
class PreferenceStore;
class UiManager;

struct MainSceneOptions {
  // Where the tile catalogue, level list and role table are read from; empty: ContentRoot().
  std::filesystem::path contentRoot;
  // Screen size in pixels given to the cameras and the canvas.
  int screenWidth = 1080;
  int screenHeight = 1920;
  // Where the settings are kept; null: PreferenceStore::Shared().
  PreferenceStore* preferences = nullptr;
  // Game control switches the engine log off when it wakes unless this is false.
  bool switchLogOff = true;
  // The ad network and analytics service; none: the ad count-down pays instead.
  AdsServices ads;
  // A hand follows the pointer (pictures of scripted play).
  bool showPointer = false;
};

struct MainScene {
  GameObject* root = nullptr;
  UiManager* uiManager = nullptr;
  GameControl* gameControl = nullptr;
  MapGenerator* mapGenerator = nullptr;
};

// Builds the main scene into the engine's active scene. Throws
// PlayAssetError when the content files cannot be read.
MainScene BuildMainScene(Engine& engine, const MainSceneOptions& options = {});

// Object names the flows and tests address.
namespace main_scene {
inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kSceneImage = "SceneImage";
inline constexpr const char* kStartButton = "StartButton";
inline constexpr const char* kTipsRoot = "TipsRoot";
}  // namespace main_scene

}  // namespace leapgrid
