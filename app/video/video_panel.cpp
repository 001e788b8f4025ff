#include "app/video/video_panel.h"

#include "app/shared/game_tools.h"
#include "app/video/video_play_control.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/video/video_player.h"
#include "play/game_control.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"

namespace leapgrid {

using namespace ui_build;

namespace {

constexpr float kCloseStrip = 200.0f;
constexpr Vector2 kPictureSize{kReferenceResolution.x, kReferenceResolution.y - kCloseStrip};
constexpr Vector2 kCloseSize{140.0f, 140.0f};
constexpr Vector2 kLoadingSize{600.0f, 120.0f};
// In the middle of the strip, towards the right.
constexpr Vector2 kClosePosition{440.0f, kReferenceResolution.y / 2.0f - kCloseStrip / 2.0f};

}  // namespace

VideoPlayControl& AddVideoPanel(UiManager& ui, GameControl& game) {
  GameObject& canvas = ui.canvasRoot->gameObject();
  GameObject& panel = Stretched(canvas, kVideoPanelName);
  // Hidden before its components come: they wake when the video button
  // first shows it, and showing it is what plays.
  panel.SetActive(false);
  // The backdrop catches every press, so nothing behind the video is touched.
  Picture(panel, "").SetColor(Color::black());
  if (Transform* tips = ui.tipsRoot.Get()) panel.transform().SetSiblingIndex(tips->GetSiblingIndex());

  VideoPlayer& player = panel.AddComponent<VideoPlayer>();
  // The picture keeps the top strip free for the close button: our videos
  // show the game's own bar there.
  GameObject& picture = Child(panel, "VideoImage", kPictureSize, {0.0f, -kCloseStrip / 2.0f});
  Image& image = Picture(picture, player.targetPicture);
  image.preserveAspect = true;
  image.SetRaycastTarget(false);

  // Up while the video is fetched; the first picture takes its place.
  GameObject& loading = Child(panel, "VideoLoading", kLoadingSize);
  Picture(loading, "LoadingText").SetRaycastTarget(false);
  const ObjectHandle waiting = loading.handle();

  VideoPlayControl& control = panel.AddComponent<VideoPlayControl>();
  control.videoPlayer = &player;
  const Handle<VideoPlayControl> closes(&control);
  ImageButton(panel, "VideoCloseButton", kCloseSize, kClosePosition, "Close").onClick.Add([closes] {
    if (VideoPlayControl* video = closes.Get()) video->CloseVideo();
  });
  const ObjectHandle shown = panel.handle();
  const auto hide = [shown, waiting] {
    if (GameObject* object = shown.Get()) object->SetActive(false);
    if (GameObject* object = waiting.Get()) object->SetActive(true);  // for the next view
  };
  control.onPlayStart.Add([waiting] {
    if (GameObject* object = waiting.Get()) object->SetActive(false);
  });
  control.onPlayEnd.Add(hide);
  // Without a word the button would seem to do nothing.
  control.onNoVideo.Add([hide] {
    hide();
    if (UiManager* manager = UiManager::Instance) manager->ShowTips(GameTools::GetTranslation(kNoVideoTip));
  });

  game.videoPlayControl = shown;
  game.tutorialVideo = &control;
  return control;
}

}  // namespace leapgrid
