// ChooseLevelPanel, the server half: the random list and the week's ranking
// fetched from the level server, votes on server levels, uploading an own
// level and bringing the own list in step with the server, the comment, find
// and ranking buttons.
#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "app/shared/game_tools.h"
#include "browse/choose_level_panel.h"
#include "browse/level_answers.h"
#include "browse/server_level_votes.h"
#include "data/game_data_manager.h"
#include "level/compress_string.h"
#include "level/map_data.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "server/server_request.h"
#include "ui/panel_ports.h"
#include "ui/translated_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

// The browser again, if it still exists when an answer arrives.
ChooseLevelPanel* Again(const ObjectHandle& self) {
  // Answers arrive later, so callbacks keep a handle and look the panel up again instead of
  // holding a pointer that could dangle.
  GameObject* o = self.Get();
  return o ? o->GetComponent<ChooseLevelPanel>() : nullptr;
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void AddOnce(std::vector<int32_t>& ids, int32_t id) {
  if (!Contains(ids, id)) ids.push_back(id);
}

// The upload errors the game knows, and their tips.
std::string UploadErrorTip(const std::string& payload) {
  // The payload must match exactly. Any other text, such as "Record Verify Failed", is logged and
  // gets the general retry tip.
  if (payload == "LevelStr Repeated") return "服务器已有相同内容的关卡，请稍作修改再上传";
  if (payload == "Creator Id Verify Failed") return "Id校验错误，请新建上传关卡";
  if (payload == "MaxLevelCount") return "关卡数量达到上限";
  log::Error("Upload failed: " + payload);
  return "上传失败，请重试";
}

}  // namespace

// Refreshes started by a button pass true and so announce success; the automatic ones in
// FetchServerListIfEmpty pass false.
void ChooseLevelPanel::WireServerButtons() {
  BindClick(refreshRandomLevelButton, *this, [](ChooseLevelPanel& p) {
    // While a found level is displayed there is no random list on view to replace, so the click
    // does nothing.
    if (p.CurrentLevelType() != LevelType::Find) p.OnRefreshRandomLevelButtonClick(true);
  });
  BindClick(refreshRankButton, *this, [](ChooseLevelPanel& p) { p.OnRefreshRankButtonClick(true); });
  BindClick(likeButton, *this, &ChooseLevelPanel::OnLikeButtonClick);
  BindClick(dislikeButton, *this, &ChooseLevelPanel::OnDisLikeButtonClick);
  BindClick(uploadButton, *this, &ChooseLevelPanel::OnUploadButtonClick);
  // One handler serves all three buttons, because it works on the selected level and not on the
  // button pressed.
  for (const Handle<Button>* comment : {&commentButton, &creatorCommentButton, &rankCommentButton}) {
    BindClick(*comment, *this, &ChooseLevelPanel::OnCommentButtonClick);
  }
  BindClick(findButton, *this, &ChooseLevelPanel::OnFindButtonClick);
  BindClick(rankButton, *this, &ChooseLevelPanel::OnRankButtonClick);
}

// A list that already has levels is kept, so reopening the browser costs no request. After a
// failed fetch the list is still empty and the next call asks again. Only the success tip is
// suppressed; a failure is still reported.
void ChooseLevelPanel::FetchServerListIfEmpty() {
  const LevelType type = CurrentLevelType();
  if (type == LevelType::Rank && GameDataManager::rankMapDataList.empty()) OnRefreshRankButtonClick(false);
  if (type == LevelType::Net && GameDataManager::netMapDataList.empty()) OnRefreshRandomLevelButtonClick(false);
}

// Replaces the random list only once an answer with at least one level has been read. An empty or
// unreadable answer returns early and leaves the old list and its records as they were.
void ChooseLevelPanel::OnRefreshRandomLevelButtonClick(bool isShowTip) {
  ServerRequest* server = ServerRequest::Instance;
  if (!server) return;
  ObjectHandle self = gameObject().handle();
  server->GetRandomLevels(ServerHandlers{
      [self, isShowTip](const std::string& json) {
        auto levels = ReadLevels(json);
        if (!levels || levels->empty()) return;
        // The order must be final before the loop, because records are keyed by position: record i
        // belongs to level i of the stored list.
        GameTools::DisruptList(*levels);
        // Both containers are cleared together. If 20 levels gave way to 3, records 3 to 19 would
        // otherwise stay behind without a level.
        GameDataManager::netLevelDataDic.clear();
        GameDataManager::netMapDataList.clear();
        for (size_t i = 0; i < levels->size(); ++i) {
          const int32_t id = LevelIdNumber((*levels)[i]->levelId.value_or(""));
          LevelData record;
          record.isUnLock = true;
          // Passed state and vote are looked up by level id, since a position means a different
          // level after each refresh.
          record.isPassed = Contains(GameDataManager::passedLevelIds, id);
          record.like = StoredVote(id);
          GameDataManager::netLevelDataDic[static_cast<int32_t>(i)] = record;
          GameDataManager::netMapDataList.push_back((*levels)[i]);
        }
        GameDataManager::SaveNetLevelData();
        GameDataManager::SaveNetMapData();
        // The new list is stored and saved even if the browser is gone by now. The panel is
        // redrawn first and then selects the first item of its current page, which this handler
        // does not reset.
        if (ChooseLevelPanel* panel = Again(self)) {
          panel->RefreshPanel();
          panel->OnItemUiClick(0);
        }
        if (isShowTip) ShowTranslatedTip("新的关卡列表已生成");
      },
      [](const std::string&) { ShowTranslatedTip(kNoDataTip); }, [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); }});
}

// Works like the random refresh, but keeps the order the server sent, as a level's place in the
// list is its rank. No per-position records are rebuilt here.
void ChooseLevelPanel::OnRefreshRankButtonClick(bool isShowTip) {
  ServerRequest* server = ServerRequest::Instance;
  if (!server) return;
  ObjectHandle self = gameObject().handle();
  server->GetLevelWeekLikeRank(ServerHandlers{
      [self, isShowTip](const std::string& json) {
        auto levels = ReadLevels(json);
        if (!levels || levels->empty()) return;
        // The whole list is moved in at once, after the checks above, so an empty answer cannot
        // wipe the kept ranking.
        GameDataManager::rankMapDataList = std::move(*levels);
        GameDataManager::SaveRankMapData();
        if (ChooseLevelPanel* panel = Again(self)) {
          panel->RefreshPanel();
          panel->OnItemUiClick(0);
        }
        if (isShowTip) ShowTranslatedTip("排行榜已刷新");
      },
      [](const std::string&) { ShowTranslatedTip(kNoDataTip); }, [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); }});
}

void ChooseLevelPanel::OnLikeButtonClick() { VoteOnSelected(1); }
void ChooseLevelPanel::OnDisLikeButtonClick() { VoteOnSelected(-1); }

// Sends the difference between the wanted vote and the stored one, not the vote itself. Going from
// like (1) to dislike (-1) gives -2, and a first like gives 1 - 0 = 1. The new vote is stored only
// in the callback, so a refused request leaves the old one in place.
void ChooseLevelPanel::VoteOnSelected(int32_t target) {
  const int32_t k = GetLevelIndex();
  std::shared_ptr<MapData> level = GetMapData(k);
  if (!level) return;
  auto& table = GetLevelDataDic();
  // The record is created here with its unlock flag, because the plain table[k] further down would
  // insert one without it.
  if (table.find(k) == table.end()) {
    table[k].isUnLock = true;
    SaveLevelDataDic();
  }
  const std::string levelId = level->levelId.value_or("");
  const int32_t id = LevelIdNumber(levelId);
  // The stored vote is keyed by id and overrides the copy in the positional record. This must come
  // before the subtraction, or a stale copy would send a wrong difference.
  table[k].like = StoredVote(id);
  // Only levels the player has tried may be voted on; the check stands before the request, so
  // nothing is sent otherwise.
  if (!HasTried(id)) {
    ShowTranslatedTip("不满足评价条件");
    return;
  }
  ObjectHandle self = gameObject().handle();
  // The callback captures plain values and the handle, not the table reference, since it can run
  // after this method and even the panel are gone.
  LevelLikeChange(levelId, target - table[k].like, [self, k, id, target] {
    if (ChooseLevelPanel* panel = Again(self)) {
      panel->GetLevelDataDic()[k].like = target;
      panel->SaveLevelDataDic();
      panel->ShowVote(target);
    }
    // This is outside the panel check, so an accepted vote is remembered by id even when the
    // browser no longer exists.
    GameDataManager::likeDic[id] = target;
    GameDataManager::SaveLikeDic();
  });
}

// Uploads the selected own level, provided the index is in range, a server exists and the level
// has been passed. The negative test comes before the cast to size_t, which would turn -1 into a
// huge index.
void ChooseLevelPanel::OnUploadButtonClick() {
  const int32_t k = CreatorLevelIndex();
  auto& own = GameDataManager::creatorLevelDataList;
  ServerRequest* server = ServerRequest::Instance;
  if (k < 0 || k >= static_cast<int32_t>(own.size()) || !server) return;
  CreatorLevelData& entry = own[static_cast<size_t>(k)];
  if (!entry.isPassed || !entry.mapData) return;
  const PlayerData& player = GameDataManager::playerData;
  NetLevelData net = entry.mapData->MapDataToNetLevelData();
  // The creator's name and id are taken from the current player at upload time and replace
  // whatever the converted level carried.
  net.Creator = player.playerName;
  net.CreatorId = player.playerId;
  ObjectHandle self = gameObject().handle();
  // The answer is matched to the level uploaded, even if the list moved meanwhile.
  std::shared_ptr<MapData> uploaded = entry.mapData;
  // The handlers stand in the order success, no data, error. Capturing the shared pointer keeps
  // the level alive and identifies it later, which an index or a reference into the list could not
  // do.
  server->AddLevel(net, ServerHandlers{[self, uploaded](const std::string& json) { OnUploaded(self, uploaded, json); },
                                       [](const std::string&) { ShowTranslatedTip(kNoDataTip); },
                                       [](const std::string& payload) { ShowTranslatedTip(UploadErrorTip(payload)); }});
}

// Ties the server's answer to the local level: reads it, removes a duplicate, writes the id,
// saves, and then updates the player's totals. Nothing is modified until the answer has been
// parsed.
void ChooseLevelPanel::OnUploaded(const ObjectHandle& self, const std::shared_ptr<MapData>& uploaded,
                                  const std::string& json) {
  NetLevelData stored;
  try {
    stored = ParseJsonText(json, "the uploaded level").get<NetLevelData>();
  } catch (const std::exception& e) {
    log::Error(fmt::format("Upload: unreadable answer: {}", e.what()));
    ShowTranslatedTip("上传失败，请重试");
    return;
  }
  auto& own = GameDataManager::creatorLevelDataList;
  // If the level has left the own list meanwhile, the answer is dropped. Passing this check also
  // guarantees that the search below finds an entry.
  if (std::none_of(own.begin(), own.end(), [&](const CreatorLevelData& e) { return e.mapData == uploaded; })) return;
  // A refresh of the own list that was answered first has already added the
  // stored level as one the device lacked: keep only the uploaded one.
  const std::string id = std::to_string(stored.Id);
  // The uploaded level is spared by pointer, so only another entry carrying the same id goes.
  std::erase_if(own, [&](const CreatorLevelData& e) {
    return e.mapData != uploaded && e.mapData && e.mapData->levelId == id;
  });
  // Searched after the erase, because erasing shifts the entries and invalidates iterators into
  // the vector.
  auto entry = std::find_if(own.begin(), own.end(), [&](const CreatorLevelData& e) { return e.mapData == uploaded; });
  entry->mapData->levelId = id;
  entry->mapData->uploadTime = stored.UploadTime;
  entry->isChangeName = false;
  entry->isChanged = false;
  GameDataManager::SaveCreatorLevelData();
  if (ChooseLevelPanel* panel = Again(self)) {
    panel->RefreshPanel();
    panel->OnItemUiClick(panel->selectedIndex);
  }
  // Each tip's callback opens the next one. The guide flag is set and saved only in the innermost
  // callback, so a chain that was not finished starts again with the next upload.
  ShowTranslatedTip("上传成功", [] {
    if (GameDataManager::guide.setRecordTip) return;
    ShowTranslatedTip("演示回放是", [] {
      ShowTranslatedTip("修改演示回放提示", [] {
        GameDataManager::guide.setRecordTip = true;
        GameDataManager::SaveGuide();
      });
    });
  });
  PlayerData& player = GameDataManager::playerData;
  player.isCreator = true;
  // Totals grow only for an id not yet in uploadLevels. A first upload of 501 adds one try and one
  // win; uploading the same id again adds neither.
  if (!Contains(player.uploadLevels, stored.Id)) {
    player.uploadLevels.push_back(stored.Id);
    player.tryLevelCount += 1;
    player.winCount += 1;
    // The player's own level counts as passed, tried and with its record unlocked. AddOnce keeps
    // an id that is already listed from appearing twice.
    AddOnce(GameDataManager::passedLevelIds, stored.Id);
    AddOnce(GameDataManager::tryLevelIds, stored.Id);
    AddOnce(GameDataManager::unlockRecordIds, stored.Id);
    GameDataManager::SavePassedLevelId();
    GameDataManager::SaveTryLevelId();
    GameDataManager::SaveUnlockRecordId();
  }
  // Derived from the list instead of being incremented, so the two cannot drift apart.
  player.uploadLevelCount = static_cast<int32_t>(player.uploadLevels.size());
  GameDataManager::SavePlayerData();
}

// Merges the server's list into the own list by id. Known levels get new counts and a new changed
// flag, unknown ones are appended, and levels only on the device stay. The failure handlers are
// empty, so this background step shows no tip when it fails.
void ChooseLevelPanel::RefreshCreatorLevels() {
  ServerRequest* server = ServerRequest::Instance;
  if (CurrentLevelType() != LevelType::Creator || !server) return;
  ObjectHandle self = gameObject().handle();
  server->GetLevelsOfCreator(
      GameDataManager::playerData.playerId.value_or(""),
      ServerHandlers{[self](const std::string& json) {
                       std::vector<NetLevelData> levels;
                       try {
                         levels = ParseJsonText(json, "the own levels").get<std::vector<NetLevelData>>();
                       } catch (const std::exception& e) {
                         log::Error(fmt::format("Own levels: unreadable answer: {}", e.what()));
                         return;
                       }
                       auto& own = GameDataManager::creatorLevelDataList;
                       // Nothing is appended to the list during the loop; new entries wait in
                       // missing, so the iterators up to this size stay valid.
                       const size_t before = own.size();
                       std::vector<CreatorLevelData> missing;
                       for (const NetLevelData& net : levels) {
                         const std::string id = std::to_string(net.Id);
                         auto local = std::find_if(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(before),
                                                   [&](const CreatorLevelData& e) { return e.mapData && e.mapData->levelId == id; });
                         if (local != own.begin() + static_cast<std::ptrdiff_t>(before)) {
                           MapData& level = *local->mapData;
                           // Only the counts are copied. The tiles stay as they are on the device,
                           // so unsent edits survive.
                           level.likeCount = net.LikeCount;
                           level.totalLike = net.TotalLike;
                           level.dislikeCount = net.DislikeCount;
                           try {
                             // Compares the unpacked tiles with the local ones, so the flag can be
                             // cleared as well as set. If the server's text cannot be unpacked,
                             // the level counts as changed.
                             local->isChanged = level.MapTildDatasToStr() !=
                                                CompressString::GetDatasetByString(net.LevelStr, UnpackLimit::kLevelGrid);
                           } catch (const std::exception&) {
                             local->isChanged = true;
                           }
                           continue;
                         }
                         CreatorLevelData added;
                         added.mapData = std::make_shared<MapData>();
                         try {
                           // A level that cannot be converted is logged and skipped, and the
                           // remaining ones are still merged.
                           added.mapData->NetLevelDataToMapData(net);
                         } catch (const std::exception& e) {
                           log::Error(fmt::format("Own level {} from the server cannot be read: {}", id, e.what()));
                           continue;
                         }
                         // An upload requires a passed level, so one coming back from the server
                         // is taken as passed with both of its points ready.
                         added.isPassed = added.isBirthPointReady = added.isWinPointReady = true;
                         added.isChangeName = false;
                         missing.push_back(std::move(added));
                       }
                       // Appending at the end leaves the existing entries at their indexes, so the
                       // panel's selected index still means the same level.
                       for (CreatorLevelData& added : missing) own.push_back(std::move(added));
                       GameDataManager::SaveCreatorLevelData();
                       if (ChooseLevelPanel* panel = Again(self)) {
                         panel->RefreshPanel();
                         panel->OnItemUiClick(panel->selectedIndex);
                       }
                       log::Info("获取到服务器关卡数据");
                     },
                     {}, {}},
      false);
}

// Does nothing without a selection, for instance on a page that holds no level.
void ChooseLevelPanel::OnCommentButtonClick() {
  UiManager* ui = UiManager::Instance;
  if (!ui || !curSelectedMapData) return;
  ui->commentPanel->Show(curSelectedMapData->levelId.value_or(""));
}

// Each opening starts with a fresh, empty level, which discards the one found before.
void ChooseLevelPanel::OnFindButtonClick() {
  if (MapGenerator* generator = MapGenerator::Instance) generator->findMapData = std::make_shared<MapData>();
  if (GameObject* find = findLevelPanel.Get()) find->SetActive(true);
}

// The selection is reset once under the old type and once under the ranking type. Activate comes
// last so that it works with the new type.
void ChooseLevelPanel::OnRankButtonClick() {
  ResetSelectedIndex();
  if (GameControl* control = GameControl::Instance) control->levelType = LevelType::Rank;
  ResetSelectedIndex();
  Activate();
}

// Only random and ranked levels are followed; selecting a built-in, own or found level leaves the
// comment panel as it is.
void ChooseLevelPanel::FollowSelectionInComments(const MapData& level) {
  const LevelType type = CurrentLevelType();
  if (type != LevelType::Net && type != LevelType::Rank) return;
  if (UiManager* ui = UiManager::Instance) ui->commentPanel->Follow(level.levelId.value_or(""));
}

}  // namespace leapgrid
