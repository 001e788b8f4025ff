/*
 * Assembles the panel's objects, attaches its component and wires the cancel button, leaving the
 * count itself to AdsCountDownPanel.
 */
#include "ads/ads_count_down_view.h"

#include "ads/ads_count_down_panel.h"
#include "ads/ads_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"

namespace leapgrid {

using namespace ui_build;

AdsCountDownPanel& BuildAdsCountDownPanel(GameObject& canvas, UiManager& ui) {
  GameObject& panelObject = Stretched(canvas, "AdsCountDownPanel");
  GameObject& box = ModalBox(panelObject, {800.0f, 600.0f});
  LocalizedLabel(box, "Title", "暂无可播放的广告 倒计时结束后获得奖励", {700.0f, 180.0f}, {0.0f, 170.0f}, kBodyFont);
  Text& seconds = Label(box, "CountdownText", {300.0f, 160.0f}, {0.0f, -10.0f}, 110);
  auto& panel = panelObject.AddComponent<AdsCountDownPanel>();
  // The component writes the remaining seconds into this label; the text is empty of a count until
  // StartCountDown runs.
  panel.countdownText = &seconds;
  // Giving up ends the request without its reward and closes its offer.
  Button& cancel = TextButton(box, "CloseButton", "取消", {300.0f, 110.0f}, {0.0f, -200.0f});
  cancel.onClick.Add([] {
    // Finds the manager at click time, so the button holds no pointer to it.
    if (AdsManager* ads = AdsManager::Instance) ads->StopAdsCountDown();
  });
  panelObject.SetActive(false);
  // The UI manager keeps a handle to the object, while the caller receives the component.
  ui.adsCountDownPanel = panelObject.handle();
  return panel;
}

}  // namespace leapgrid
