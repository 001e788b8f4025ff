// GameControl: set-up, the character's calls and the small scene services.
#include "play/game_control.h"

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/core/animator.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "play/ad_policy_port.h"
#include "play/backend_port.h"
#include "play/level_server_port.h"
#include "play/map_generator.h"
#include "play/player.h"
#include "play/stop_ground.h"
#include "ui/ui_manager.h"

namespace leapgrid {

GameControl::GameControl()
    : levelServer(&NullLevelServer::Shared()), cloudManager(&NullBackend::Shared()),
      adPolicy(&NullAdPolicy::Shared()) {}

void GameControl::Awake() {
  GameControlBase<GameControl>::Awake();
  // The pause reasons and the game speed reach the engine through here.
  Engine* owner = &engine();
  GameTools::SetTimeScaleApplier([owner](float scale) { owner->time().SetTimeScale(scale); });
  // The save store measures play time on the engine's real clock and writes
  // the file at its check every frame, paused or not.
  GameDataManager::SetRealtimeClock([owner] { return owner->time().realtimeSinceStartup(); });
  saveSystem_ = owner->AddSystem(FramePhase::Update, "GameDataManager", [] { GameDataManager::OnFrame(); });
  GameDataManager::GameStartLoadData();
  if (switchLogOff) log::SetEnabled(false);
  if (CanvasScaler* scaler = canvasScaler.Get()) {
    // Wider than 9:16: fit the height so nothing is cut off at the top.
    const Camera* camera = uiCamera.Get();
    const int width = camera ? camera->screenWidth() : 0;
    const int height = camera ? camera->screenHeight() : 0;
    if (width * 16 / 9 > height) scaler->matchWidthOrHeight = 1.0f;
  }
}

void GameControl::OnDestroy() {
  engine().RemoveSystem(saveSystem_);
  if (Instance == this) {
    GameTools::SetTimeScaleApplier({});
    GameDataManager::SetRealtimeClock({});
  }
  GameControlBase<GameControl>::OnDestroy();
}

void GameControl::SetPlayer(Player* newPlayer) {
  player = newPlayer;
  if (isPaint && newPlayer) newPlayer->isPaint = true;
}

void GameControl::SetPlayerJump() {
  Player* character = player.Get();
  if (isGameEnd || !character || character->isStartMove || isPlayRecored) return;
  character->isJumpOnStart = true;
}

void GameControl::Jump() {
  Player* character = player.Get();
  if (!character || isPlayRecored || GameTools::IsPause()) return;
  character->Jump();
  if (UiManager* ui = UiManager::Instance) {
    if (Animator* animator = ui->jumpTextAnimator.Get()) animator->Play("Anim");
  }
}

void GameControl::FlipGravity(bool isFlip) {
  Player* character = player.Get();
  if (isGameEnd || !character) return;
  character->FlipGravity(isFlip);
  StopGround::Flip(isFlip);
}

void GameControl::ShakeCamera() {
  if (Camera* camera = cinemachineImpulse.Get()) camera->GenerateImpulse();
}

Vector2 GameControl::GetPlayerScreenPosition() const {
  const RectTransform* image = sceneImage.Get();
  if (!image) return Vector2();
  const Canvas* canvas = UiManager::Instance ? UiManager::Instance->canvasRoot.Get() : nullptr;
  const Vector3 origin = canvas ? canvas->transform().position() : Vector3();
  const Player* character = player.Get();
  Camera* camera = Camera::Main(scene());
  if (!character || !camera) {
    const Vector3 at = image->transform().position() - origin;
    return Vector2(at.x, at.y);
  }
  // The level camera's picture fills the scene image: a viewport point maps
  // onto the image's rectangle around its middle.
  const Vector3 viewport = camera->WorldToViewportPoint(character->transform().position());
  const Rect rect = image->rect();
  const Vector2 middle = (image->offsetMin() + image->offsetMax()) * 0.5f;
  const float canvasScale = canvas ? canvas->transform().localScale().x : 1.0f;
  return Vector2(((viewport.x - 0.5f) * rect.width + middle.x) * canvasScale,
                 ((viewport.y - 0.5f) * rect.height + middle.y) * canvasScale);
}

void GameControl::SetTimeScale(float timeScale) { engine().time().SetTimeScale(timeScale); }

void GameControl::CheckFirstLevel() {
  UiManager* ui = UiManager::Instance;
  if (!ui) return;
  const bool open = GameDataManager::guide.firstLevel;
  for (const Handle<Button>& handle : {ui->netLevelButton, ui->creatorLevelButton, ui->collectionButton}) {
    if (Button* button = handle.Get()) button->SetInteractable(open);
  }
}

const MapData* GameControl::CurrentMapData() const {
  const MapGenerator* generator = mapGenerator.Get();
  return generator ? generator->mapData.get() : nullptr;
}

}  // namespace leapgrid
