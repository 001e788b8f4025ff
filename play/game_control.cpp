// GameControl: set-up, the character's calls and the small scene services.
#include "play/game_control.h"

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "audio/animator_async.h"
#include "audio/sound_manager.h"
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
#include "play/sim/map_generator.h"
#include "play/sim/player.h"
#include "ui/backend_port.h"
#include "ui/level_server_port.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

// The one-shot state of the jump feedback texts.
constexpr const char* kJumpTextState = "Anim";

}  // namespace

GameControl::GameControl()
    : levelServer(&NullLevelServer::Shared()), cloudManager(&NullBackend::Shared()),
      adPolicy(&NullAdPolicy::Shared()) {}

// Hooks the static GameTools and GameDataManager into this engine. The hooks hold a bare engine
// pointer, so OnDestroy has to undo them before the engine goes.
void GameControl::Awake() {
  GameControlBase<GameControl>::Awake();
  PublishHost();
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
    // In whole numbers, 1080 x 1920 gives 1920, which is not above the height, so the scaler stays
    // as it is; 1200 x 1920 gives 2133 and fits the height. Without a camera, 0 > 0 is false.
    if (width * 16 / 9 > height) scaler->matchWidthOrHeight = 1.0f;
  }
}

void GameControl::OnDestroy() {
  engine().RemoveSystem(saveSystem_);
  // When Instance is another control, the static hooks are left alone, since they may serve that
  // one.
  if (Instance == this) {
    GameTools::SetTimeScaleApplier({});
    GameDataManager::SetRealtimeClock({});
  }
  WithdrawHost();
  GameControlBase<GameControl>::OnDestroy();
}

void GameControl::Jump() {
  // Taps are dropped without a character, in replay mode and while paused, so no feedback text
  // plays then either.
  if (!player.Get() || isPlayRecored || GameTools::IsPause()) return;
  // Qualified to run the base's jump; a plain Jump() would call this override again without end.
  SimHost::Jump();
  if (UiManager* ui = UiManager::Instance) {
    if (Animator* animator = ui->jumpTextAnimator.Get()) animator->Play(kJumpTextState);
  }
}

void GameControl::PlaySound(const AudioClipPtr& clip) {
  if (SoundManager* sound = SoundManager::Instance) sound->SetAndPlaySound(clip, Vector3::zero());
}

void GameControl::JoinAnimationGroup(GameObject& object, std::string_view group, const AudioClipPtr& sound) {
  auto& async = object.AddComponent<AnimatorAsync>();
  async.id = std::string(group);
  async.sound = sound;
}

void GameControl::OnReplayJump() {
  if (UiManager* ui = UiManager::Instance) {
    if (Animator* hint = ui->tutorialJumpTextAnimator.Get()) hint->Play(kJumpTextState);
  }
}

void GameControl::ShowTip(std::string_view text) {
  if (UiManager* ui = UiManager::Instance) ui->ShowTips(GameTools::GetTranslation(text));
}

std::shared_ptr<MapData> GameControl::ListedLevel(LevelType type, int32_t index) const {
  // An index from 0 to size - 1 gives the record, anything else null: with 3 levels, 2 is the
  // last, while 3 and -1 give null.
  const auto at = [index](const auto& list) -> std::shared_ptr<MapData> {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)];
  };
  switch (type) {
    case LevelType::Net:
      return at(GameDataManager::netMapDataList);
    case LevelType::Rank:
      return at(GameDataManager::rankMapDataList);
    // Entries here hold the record in their mapData member, so the lookup above does not fit and
    // its range check is repeated.
    case LevelType::Creator: {
      const auto& list = GameDataManager::creatorLevelDataList;
      if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
      return list[static_cast<size_t>(index)].mapData;
    }
    default:
      return nullptr;
  }
}

int32_t GameControl::RoleId() const { return GameDataManager::playerData.spriteId; }

// Saves the player data at once; RoleId reads the same field.
void GameControl::SaveRoleId(int32_t id) {
  GameDataManager::playerData.spriteId = id;
  GameDataManager::SavePlayerData();
}

void GameControl::ShakeCamera() {
  if (Camera* camera = cinemachineImpulse.Get()) camera->GenerateImpulse();
}

// Falls back in steps: zero without a scene image, the image's own place without a character or
// main camera, and otherwise the character's place within the picture.
Vector2 GameControl::GetPlayerScreenPosition() const {
  const RectTransform* image = sceneImage.Get();
  if (!image) return Vector2();
  const Canvas* canvas = UiManager::Instance ? UiManager::Instance->canvasRoot.Get() : nullptr;
  const Vector3 origin = canvas ? canvas->transform().position() : Vector3();
  const Player* character = player.Get();
  Camera* camera = Camera::Main(scene());
  if (!character || !camera) {
    // Both are world positions already, so the canvas scale is not applied.
    const Vector3 at = image->transform().position() - origin;
    return Vector2(at.x, at.y);
  }
  // The level camera's picture fills the scene image: a viewport point maps
  // onto the image's rectangle around its middle.
  const Vector3 viewport = camera->WorldToViewportPoint(character->transform().position());
  const Rect rect = image->rect();
  const Vector2 middle = (image->offsetMin() + image->offsetMax()) * 0.5f;
  // The x scale serves both axes, which presumes a uniformly scaled canvas.
  const float canvasScale = canvas ? canvas->transform().localScale().x : 1.0f;
  // Viewport 0.5 is the middle of the picture. With viewport x 0.75, width 400, middle 10 and
  // canvas scale 0.5, x is (0.25 * 400 + 10) * 0.5 = 55.
  return Vector2(((viewport.x - 0.5f) * rect.width + middle.x) * canvasScale,
                 ((viewport.y - 0.5f) * rect.height + middle.y) * canvasScale);
}

// Sets the engine directly, not through GameTools; the next scale GameTools applies replaces it.
void GameControl::SetTimeScale(float timeScale) { engine().time().SetTimeScale(timeScale); }

void GameControl::CheckFirstLevel() {
  UiManager* ui = UiManager::Instance;
  if (!ui) return;
  const bool open = GameDataManager::guide.firstLevel;
  // One flag drives all three buttons, so they are also switched off while it is false; unset
  // handles are skipped.
  for (const Handle<Button>& handle : {ui->netLevelButton, ui->creatorLevelButton, ui->collectionButton}) {
    if (Button* button = handle.Get()) button->SetInteractable(open);
  }
}

// The pointer is borrowed from the generator and holds only while the record is kept alive there;
// null without a generator or a record.
const MapData* GameControl::CurrentMapData() const {
  const MapGenerator* generator = mapGenerator.Get();
  return generator ? generator->mapData.get() : nullptr;
}

}  // namespace leapgrid
