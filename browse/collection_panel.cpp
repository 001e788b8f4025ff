/*
 * Shows the collections fetched from the server page by page and, in the detail view, the levels
 * of the selected one, with voting and entering. The shared paging and the switch between the two
 * views come from ListDetailPanel. Selection is kept as a page plus a button index, and
 * SelectedCollection and SelectedLevel turn these into data with bounds checks, so a refetched,
 * shorter list yields null instead of a stale entry. Server answers arrive later through
 * callbacks, which look the panel up again by handle before touching it.
 */
#include "browse/collection_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/shared/game_tools.h"
#include "browse/level_answers.h"
#include "browse/panel_paging.h"
#include "data/game_data_manager.h"
#include "level/map_data.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/services/localization_table.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "server/server_request.h"
#include "ui/translated_tip.h"

namespace leapgrid {

using namespace panel_paging;

namespace {

bool Contains(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

void CollectionPanel::Show() { gameObject().SetActive(true); }

bool CollectionPanel::IsActive() const { return gameObject().activeInHierarchy(); }

void CollectionPanel::WireOwnButtons() {
  BindClick(likeButton, *this, &CollectionPanel::OnLikeButtonClick);
  BindClick(dislikeButton, *this, &CollectionPanel::OnDisLikeButtonClick);
  BindClick(recommendButton, *this, [](CollectionPanel& p) {
    if (GameObject* dialog = p.collectLevelPanel.Get()) dialog->SetActive(true);
  });
}

ListDetailPanel::GroupView CollectionPanel::Groups() {
  // Filled by position, so the order here has to match the members of GroupView.
  return {collectionIndex,       collectionPage,      maxcollectionButtonCount, collectionButtons,
          collectionEnterButton, collectionLeftArrow, collectionRightArrow};
}

size_t CollectionPanel::LevelCount() const {
  const Collection* collection = SelectedCollection();
  return collection ? collection->mapDatas.size() : 0;
}

// Redraws first and then selects the stored indexes again, so the panel comes back with the same
// collection and level chosen.
void CollectionPanel::OnEnable() {
  RefreshPanel();
  OncollectionButtonClick(collectionIndex);
  if (ViewingDetail()) OnLevelButtonClick(levelIndex);
}

void CollectionPanel::GetDatas() {
  // The time is stamped in AfterFetch alone, so a fetch that failed does not hold back the next
  // attempt.
  if (lastGetDataTime + TimeSpan::FromSeconds(kRefetchSeconds) >= DateTime::Now()) return;
  collections.clear();
  GetCollections([this] { AfterFetch(); });
}

void CollectionPanel::AfterFetch() {
  RefreshPanel();
  OncollectionButtonClick(collectionIndex);
  if (ViewingDetail()) OnLevelButtonClick(levelIndex);
  lastGetDataTime = DateTime::Now();
}

void CollectionPanel::GetCollections(std::function<void()> onGetData) {
  ServerRequest* server = ServerRequest::Instance;
  if (!server) return;
  // The panel may be gone by the time the answer arrives, hence the handle instead of a captured
  // pointer.
  ObjectHandle self = gameObject().handle();
  server->GetCollections(ServerHandlers{
      [self, onGetData](const std::string& json) {
        CollectionPanel* panel = Again<CollectionPanel>(self);
        if (!panel) return;
        // Parsed into a local list and moved over only when complete: an exception halfway leaves
        // the panel's list untouched and skips onGetData, so no fetch time is stamped.
        std::vector<Collection> rebuilt;
        try {
          const nlohmann::json answer = ParseJsonText(json, "the collections");
          for (const auto& net : answer.get<std::vector<NetLevelCollection>>()) rebuilt.push_back(Collection::FromNet(net));
          for (size_t c = 0; c < rebuilt.size(); ++c) {
            // The counts are read from the raw answer and matched by position, which relies on
            // FromNet keeping the levels in order. A missing array counts as empty, and the double
            // bound stops at the shorter of the two.
            const nlohmann::json levels = answer[c].value("levelDatas", nlohmann::json::array());
            for (size_t l = 0; l < rebuilt[c].mapDatas.size() && l < levels.size(); ++l) {
              ReadServerCounts(levels[l], *rebuilt[c].mapDatas[l]);
            }
          }
        } catch (const std::exception& e) {
          log::Error(fmt::format("Collections: unreadable answer: {}", e.what()));
          ShowTranslatedTip(kFetchFailedTip);
          return;
        }
        panel->collections = std::move(rebuilt);
        if (onGetData) onGetData();
      },
      [](const std::string&) { ShowTranslatedTip(kNoDataTip); }, [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); }});
}

// Points into the collections vector, so the result must not be kept across a fetch, which clears
// or replaces that vector.
const Collection* CollectionPanel::SelectedCollection() const {
  const int32_t at = CollectionDataIndex();
  return at >= 0 && at < static_cast<int32_t>(collections.size()) ? &collections[static_cast<size_t>(at)] : nullptr;
}

// Returns shared ownership, so a level in use survives a later refetch of the list.
std::shared_ptr<MapData> CollectionPanel::SelectedLevel() const {
  const Collection* collection = SelectedCollection();
  const int32_t at = LevelDataIndex();
  if (!collection || at < 0 || at >= static_cast<int32_t>(collection->mapDatas.size())) return nullptr;
  return collection->mapDatas[static_cast<size_t>(at)];
}

// Draws the collection page, then the level page if the detail view is open. Pages count from 0
// inside and from 1 on screen: the second collection on the first of three level pages ends its
// title in "-2 1/3".
void CollectionPanel::RefreshPanel() {
  const bool chinese = LocalizationTable::Main().CurrentLanguage() == LocalizationTable::kChinese;
  const std::string countTerm = GameTools::GetTranslation("数量");
  const int32_t lastPage = DrawPage(collectionButtons, collectionPage, maxcollectionButtonCount, collections.size(),
                                    collectionLeftArrow, collectionRightArrow, [&](Button& button, size_t at) {
                                      const Collection& c = collections[at];
                                      SetChildText(&button, "Title", fmt::format("{}.{}", at + 1, (chinese ? c.title : c.title_EN).value_or("")));
                                      SetChildText(&button, "Count", fmt::format("{}:{}", countTerm, c.mapDatas.size()));
                                    });
  if (Text* title = collectionTitle.Get()) {
    title->SetText(fmt::format("{} {}/{}", GameTools::GetTranslation(kTitleTerm), collectionPage + 1, lastPage + 1));
  }

  if (!ViewingDetail()) return;
  const Collection* collection = SelectedCollection();
  if (!collection) {
    // The chosen collection no longer exists, for example while a fetch has emptied the list, so
    // its old level buttons must go.
    for (const auto& button : levelButtons) ShowAt(button.Get(), false);
    return;
  }
  const PlayerData& player = GameDataManager::playerData;
  const int32_t lastLevelPage = DrawPage(
      levelButtons, levelPage, maxLevelButtonCount, collection->mapDatas.size(), levelLeftArrow, levelRightArrow,
      [&](Button& button, size_t at) {
        const MapData& level = *collection->mapDatas[at];
        SetChildText(&button, "LevelIndex", std::to_string(at + 1));
        SetChildActive(&button, "Ok", Contains(GameDataManager::passedLevelIds, LevelIdNumber(level.levelId.value_or(""))));
        // The first test is needed because two unset optionals compare equal: without it, a level
        // with no creator would be marked as the player's own when the player has no id.
        SetChildActive(&button, "Self", level.creatorId && level.creatorId == player.playerId);
      });
  if (Text* title = levelTitle.Get()) {
    title->SetText(fmt::format("{}-{} {}/{}", GameTools::GetTranslation(kTitleTerm), CollectionDataIndex() + 1,
                               levelPage + 1, lastLevelPage + 1));
  }
}

void CollectionPanel::OncollectionButtonClick(int32_t index) {
  // Has to run first, since it moves collectionIndex, from which SelectedCollection then finds its
  // entry.
  SelectButton(collectionButtons, collectionIndex, index);
  SetInteractable(collectionEnterButton, SelectedCollection() != nullptr);
}

void CollectionPanel::OnLevelButtonClick(int32_t index) {
  SelectButton(levelButtons, levelIndex, index);
  const std::shared_ptr<MapData> level = SelectedLevel();
  SetInteractable(levelEnterButton, level != nullptr);
  SetInteractable(likeButton, level != nullptr);
  SetInteractable(dislikeButton, level != nullptr);
  // An empty slot or list clears the text and shows both vote buttons in their neutral state, 0.
  if (!level) {
    if (Text* text = creator.Get()) text->SetText({});
    faces.Apply(likeButton.Get(), dislikeButton.Get(), 0);
    return;
  }
  if (Text* text = creator.Get()) text->SetText(ServerLevelDetail(*level) + "\n" + ServerLevelStats(*level));
  faces.Apply(likeButton.Get(), dislikeButton.Get(), StoredVote(LevelIdNumber(level->levelId.value_or(""))));
}

void CollectionPanel::OnLikeButtonClick() { Vote(1); }
void CollectionPanel::OnDisLikeButtonClick() { Vote(-1); }

// The target is 1 for like and -1 for dislike. The server is sent the difference to the stored
// vote, so changing a dislike into a like sends 1 - (-1) = 2, and a first like sends 1.
void CollectionPanel::Vote(int32_t target) {
  const std::shared_ptr<MapData> level = SelectedLevel();
  if (!level) return;
  const std::string levelId = level->levelId.value_or("");
  const int32_t id = LevelIdNumber(levelId);
  if (!HasTried(id)) {
    ShowTranslatedTip("不满足评价条件");
    return;
  }
  ObjectHandle self = gameObject().handle();
  LevelLikeChange(levelId, target - StoredVote(id), [self, id, target] {
    // Stored only once the server call has reported back, and before the panel is looked up, so
    // the vote is kept even if the panel is gone by then.
    GameDataManager::likeDic[id] = target;
    GameDataManager::SaveLikeDic();
    if (CollectionPanel* panel = Again<CollectionPanel>(self)) {
      panel->faces.Apply(panel->likeButton.Get(), panel->dislikeButton.Get(), target);
    }
  });
}

// The level starts only from the callback of the health check. The selection is read at that
// moment, not at the click, and the empty second callback means a refusal changes nothing here.
void CollectionPanel::OnLevelEnterButtonClick() {
  GameControl* control = GameControl::Instance;
  if (!control) return;
  ObjectHandle self = gameObject().handle();
  control->CheckPlayerHealth(
      [self] {
        if (CollectionPanel* panel = Again<CollectionPanel>(self)) {
          PlayServerLevel(panel->SelectedLevel(), LevelType::Collection, panel->gameObject());
        }
      },
      {});
}

}  // namespace leapgrid
