/*
 * Sends a pressed house ad to its target. With the editor open it gives a tip and stops; inside a
 * level it asks first; otherwise it goes straight on. A level is fetched by id and handed to the
 * level browser through the generator's findMapData, while a collection is found by title in the
 * list its panel loads. Both fetches answer through callbacks, which look up the objects they need
 * again instead of keeping raw pointers.
 */
#include "ads/house_ad_target.h"

#include <algorithm>
#include <string>

#include "app/shared/game_tools.h"
#include "browse/choose_level_panel.h"
#include "browse/collection_panel.h"
#include "browse/level_answers.h"
#include "platform/base/log.h"
#include "play/game_control.h"
#include "play/scene_panel.h"
#include "play/sim/map_generator.h"
#include "server/server_request.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

constexpr const char* kLeaveLevelTip = "是否离开当前关卡去看看推荐的内容";
constexpr const char* kInEditorTip = "退出编辑器后可以按关卡号找到推荐的关卡";
constexpr const char* kNoDataTip = "没有数据";

// Null counts as not shown, so the result of a failed dynamic_cast can be passed straight in.
bool IsShown(const Component* panel) { return panel && panel->gameObject().activeInHierarchy(); }

bool InLevel(UiManager& ui) { return IsShown(dynamic_cast<const ScenePanel*>(ui.scenePanel)); }

bool InEditor(UiManager& ui) {
  const GameObject* editor = ui.creatMapPanel.Get();
  return editor && editor->activeInHierarchy();
}

// The start screen and every panel a banner can be pressed over give way.
void HideMenus(UiManager& ui) {
  for (const ObjectHandle& menu : {ui.startPanel, ui.shopPanel, ui.leaderboardPanel}) {
    if (GameObject* object = menu.Get()) object->SetActive(false);
  }
  if (auto* collections = dynamic_cast<CollectionPanel*>(ui.collectionPanel)) collections->gameObject().SetActive(false);
  if (auto* favourites = dynamic_cast<Component*>(ui.chooseFavoritePanel)) favourites->gameObject().SetActive(false);
}

// Everything needed is checked before the menus are hidden, so a missing object leaves the screen
// as it was. The level and its type are set before the browser is activated.
void ShowFoundLevel(const std::shared_ptr<MapData>& level) {
  UiManager* ui = UiManager::Instance;
  GameControl* control = GameControl::Instance;
  MapGenerator* generator = MapGenerator::Instance;
  auto* browser = ui ? dynamic_cast<ChooseLevelPanel*>(ui->chooseLevelPanel) : nullptr;
  if (!control || !generator || !browser) return;
  HideMenus(*ui);
  generator->findMapData = level;
  browser->ResetSelectedIndex();
  control->levelType = LevelType::Find;
  browser->ResetSelectedIndex();
  // SetActive(true) would not change an object that is already switched on, so an open browser
  // gets an explicit Activate.
  if (browser->gameObject().activeSelf()) {
    browser->Activate();
  } else {
    browser->gameObject().SetActive(true);
  }
}

void OpenLevel(int64_t levelId) {
  ServerRequest* server = ServerRequest::Instance;
  if (!server) return;
  const std::string id = std::to_string(levelId);
  // Captures nothing and finds the UI when called, so the copies in the handlers stay valid after
  // OpenLevel has returned.
  auto noData = [] {
    if (UiManager* ui = UiManager::Instance) ui->ShowTips(GameTools::GetTranslation(kNoDataTip));
  };
  // An answer that cannot be read as a level shows the same tip as the second handler; the third
  // only logs, and the player stays put.
  server->GetLevelById(id, ServerHandlers{[noData](const std::string& json) {
                                            std::shared_ptr<MapData> level = ReadLevel(json);
                                            if (level) {
                                              ShowFoundLevel(level);
                                            } else {
                                              noData();
                                            }
                                          },
                                          [noData](const std::string&) { noData(); },
                                          [id](const std::string&) { log::Info("HouseAd: level " + id + " not fetched"); }});
}

void OpenCollection(const std::string& title) {
  UiManager* ui = UiManager::Instance;
  auto* panel = ui ? dynamic_cast<CollectionPanel*>(ui->collectionPanel) : nullptr;
  if (!panel) return;
  HideMenus(*ui);
  ui->chooseLevelPanel->Hide();
  panel->Show();
  // The panel may be gone when the list arrives; the handle then yields null and the callback does
  // nothing.
  Handle<CollectionPanel> shown(panel);
  panel->GetCollections([shown, title] {
    CollectionPanel* p = shown.Get();
    if (!p) return;
    // Titles must match exactly, a missing one counts as empty, and the first of several equal
    // titles wins.
    const auto it = std::find_if(p->collections.begin(), p->collections.end(),
                                 [&title](const Collection& c) { return c.title.value_or("") == title; });
    if (it == p->collections.end()) return;  // the list stays open for the player to choose
    const auto at = static_cast<int32_t>(it - p->collections.begin());
    // Splits the index into page and slot: with 3 buttons per page, index 7 is page 2, slot 1. The
    // page must be set and refreshed before the slot is clicked.
    p->collectionPage = at / p->maxcollectionButtonCount;
    p->RefreshPanel();
    p->OncollectionButtonClick(at % p->maxcollectionButtonCount);
    p->OncollectionEnterButtonClick();
  });
}

void Open(const HouseAdCreative& creative) {
  if (creative.kind == "collection") {
    OpenCollection(creative.title);
  } else {
    OpenLevel(creative.targetId);
  }
}

}  // namespace

void OpenHouseAdTarget(const HouseAdCreative& creative) {
  UiManager* ui = UiManager::Instance;
  // Applies to collections too, although they are found by title.
  if (!ui || creative.targetId <= 0) return;
  if (InEditor(*ui)) {
    std::string tip = GameTools::GetTranslation(kInEditorTip);
    if (creative.kind != "collection") tip += ": " + std::to_string(creative.targetId);
    ui->ShowTips(tip);
    return;
  }
  if (!InLevel(*ui)) {
    Open(creative);
    return;
  }
  // The creative is captured by value because the answer comes after this call has returned.
  ui->ShowChoiceTips(GameTools::GetTranslation(kLeaveLevelTip), {}, {}, true, [creative] {
    if (GameControl* control = GameControl::Instance) control->OnLevelBackButtonClick();
    Open(creative);
  });
}

}  // namespace leapgrid
