#include "app/scene/clock_check.h"

#include "app/shared/game_tools.h"
#include "app/time/check_net_time.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/scene.h"
#include "ui/ui_manager.h"

namespace leapgrid {

void AddClockCheck(GameObject& root, UiManager& ui) {
  CheckNetTime& check = root.scene().CreateGameObject("CheckNetTime", &root.transform()).AddComponent<CheckNetTime>();
  // The check repeats every few seconds; one tip a run is enough.
  check.onCheatTime.Add([ui = Handle<UiManager>(&ui), told = false]() mutable {
    UiManager* manager = ui.Get();
    if (told || manager == nullptr) return;
    told = true;
    manager->ShowTips(GameTools::GetTranslation("设备时间快于网络时间 请校准设备时间"));
  });
}

}  // namespace leapgrid
