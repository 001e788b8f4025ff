#include "ads/ads_count_down_view.h"

#include "ads/ads_count_down_panel.h"
#include "ads/offline_ad_policy.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"

namespace leapgrid {

using namespace ui_build;

void BuildAdsCountDownPanel(GameObject& canvas, UiManager& ui, GameControl& control) {
  GameObject& panelObject = Stretched(canvas, "AdsCountDownPanel");
  GameObject& box = ModalBox(panelObject, {800.0f, 600.0f});
  LocalizedLabel(box, "Title", "暂无可播放的广告，倒计时结束后获得奖励", {700.0f, 180.0f}, {0.0f, 170.0f}, kBodyFont);
  Text& seconds = Label(box, "CountdownText", {300.0f, 160.0f}, {0.0f, -10.0f}, 110);
  auto& panel = panelObject.AddComponent<AdsCountDownPanel>();
  panel.countdownText = &seconds;
  auto& policy = panelObject.AddComponent<OfflineAdPolicy>();
  policy.countDownPanel = &panel;
  Button& cancel = TextButton(box, "CancelButton", "取消", {300.0f, 110.0f}, {0.0f, -200.0f});
  cancel.onClick.Add([] {
    if (GameControl* game = GameControl::Instance) game->StopAdsCountDown();
  });
  panelObject.SetActive(false);
  ui.adsCountDownPanel = panelObject.handle();
  control.adPolicy = &policy;
}

}  // namespace leapgrid
