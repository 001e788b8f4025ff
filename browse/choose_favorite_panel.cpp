#include "browse/choose_favorite_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "app/shared/game_tools.h"
#include "browse/level_answers.h"
#include "browse/panel_paging.h"
#include "browse/server_level_votes.h"
#include "data/game_data_manager.h"
#include "level/compress_string.h"
#include "level/map_data.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "server/server_request.h"
#include "ui/ui_manager.h"

namespace leapgrid {

using namespace panel_paging;

namespace {

void Tip(const char* term) {
  if (UiManager* ui = UiManager::Instance) ui->ShowTips(GameTools::GetTranslation(term));
}

void Ask(const char* term, std::function<void()> onYes) {
  if (UiManager* ui = UiManager::Instance) {
    ui->ShowChoiceTips(GameTools::GetTranslation(term), {}, {}, false, std::move(onYes));
  }
}

}  // namespace

void ChooseFavoritePanel::EnsureDefaultList() {
  auto& lists = GameDataManager::favoriteLevels;
  if (!lists.empty()) return;
  FavoriteLevel list;
  list.title = GameTools::GetTranslation(kDefaultListTerm);
  lists.push_back(std::move(list));
  GameDataManager::SaveFavoriteLevels();
}

std::string ChooseFavoritePanel::ExportIds(const std::vector<int32_t>& ids) {
  return CompressString::GetStringByDataset(nlohmann::json(ids).dump());
}

std::vector<int32_t> ChooseFavoritePanel::ImportIds(const std::string& text) {
  const auto j = ParseJsonText(CompressString::GetDatasetByString(text, UnpackLimit::kFavoriteList), "a favourite list");
  return j.get<std::vector<int32_t>>();
}

void ChooseFavoritePanel::Show() { gameObject().SetActive(true); }

void ChooseFavoritePanel::Start() {
  ObjectHandle self = gameObject().handle();
  const auto on = [self](const Handle<Button>& button, std::function<void(ChooseFavoritePanel&)> action) {
    if (Button* b = button.Get()) b->onClick.Add([self, action] {
      if (GameObject* o = self.Get()) action(*o->GetComponent<ChooseFavoritePanel>());
    });
  };
  for (size_t i = 0; i < favoriteButtons.size(); ++i) {
    on(favoriteButtons[i], [i](ChooseFavoritePanel& p) { p.OnFavoriteButtonClick(static_cast<int32_t>(i)); });
  }
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    on(levelButtons[i], [i](ChooseFavoritePanel& p) { p.OnLevelButtonClick(static_cast<int32_t>(i)); });
  }
  on(favoriteEnterButton, [](ChooseFavoritePanel& p) { p.OnFavoriteEnterButtonClick(); });
  on(levelEnterButton, [](ChooseFavoritePanel& p) { p.OnLevelEnterButtonClick(); });
  on(favoriteDeleteButton, [](ChooseFavoritePanel& p) { p.OnFavoriteDeleteButtonClick(); });
  on(favoriteLevelDeleteButton, [](ChooseFavoritePanel& p) { p.OnFavoriteLevelDeleteButtonClick(); });
  on(favoriteRenameConfirmButton, [](ChooseFavoritePanel& p) { p.OnFavoriteRenameConfirmButtonClick(); });
  on(favoriteAddLevelConfirmButton, [](ChooseFavoritePanel& p) { p.OnFavoriteAddLevelConfirmButtonClick(); });
  on(copyButton, [](ChooseFavoritePanel& p) { p.OnCopyButtonClick(); });
  on(pasteButton, [](ChooseFavoritePanel& p) { p.OnPasteButtonClick(); });
  on(favoriteLeftArrow, [](ChooseFavoritePanel& p) { p.OnFavoriteArrow(-1); });
  on(favoriteRightArrow, [](ChooseFavoritePanel& p) { p.OnFavoriteArrow(1); });
  on(levelLeftArrow, [](ChooseFavoritePanel& p) { p.OnLevelArrow(-1); });
  on(levelRightArrow, [](ChooseFavoritePanel& p) { p.OnLevelArrow(1); });
  on(creatNewFavoriteButton, [](ChooseFavoritePanel& p) { p.OnCreatNewFavoriteButtonClick(); });
  on(backButton, [](ChooseFavoritePanel& p) { p.OnBackButtonClick(); });
}

void ChooseFavoritePanel::OnEnable() {
  EnsureDefaultList();
  RefreshPanel();
  OnFavoriteButtonClick(favoriteIndex);
}

void ChooseFavoritePanel::OnDisable() { GameDataManager::SaveFavoriteLevels(); }

FavoriteLevel* ChooseFavoritePanel::SelectedList() {
  auto& lists = GameDataManager::favoriteLevels;
  const int32_t at = FavoriteDataIndex();
  return at >= 0 && at < static_cast<int32_t>(lists.size()) ? &lists[static_cast<size_t>(at)] : nullptr;
}

bool ChooseFavoritePanel::ViewingDetail() const {
  const GameObject* detail = detailPanel.Get();
  return detail && detail->activeSelf();
}

void ChooseFavoritePanel::RefreshPanel() {
  const auto& lists = GameDataManager::favoriteLevels;
  const int32_t lastListPage = LastPage(lists.size(), maxFavoriteButtonCount);
  SetInteractable(favoriteLeftArrow, lastListPage > 0);
  SetInteractable(favoriteRightArrow, lastListPage > 0);
  if (Text* title = favoriteTitle.Get()) {
    title->SetText(fmt::format("{} {}/{}", GameTools::GetTranslation(kListTerm), favoritePage + 1, lastListPage + 1));
  }
  const std::string countTerm = GameTools::GetTranslation(kCountTerm);
  for (size_t i = 0; i < favoriteButtons.size(); ++i) {
    const size_t at = i + static_cast<size_t>(favoritePage * maxFavoriteButtonCount);
    Button* button = favoriteButtons[i].Get();
    ShowAt(button, at < lists.size());
    if (at >= lists.size()) continue;
    SetChildText(button, "Title", lists[at].title.value_or(""));
    SetChildText(button, "Count", fmt::format("{}:{}", countTerm, lists[at].levelIds.size()));
  }

  if (!ViewingDetail()) return;
  const FavoriteLevel* list = SelectedList();
  const size_t count = list ? list->levelIds.size() : 0;
  const int32_t lastLevelPage = LastPage(count, maxLevelButtonCount);
  SetInteractable(levelLeftArrow, lastLevelPage > 0);
  SetInteractable(levelRightArrow, lastLevelPage > 0);
  if (Text* title = levelTitle.Get()) {
    title->SetText(fmt::format("{} {}/{}", list ? list->title.value_or("") : "", levelPage + 1, lastLevelPage + 1));
  }
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    const size_t at = i + static_cast<size_t>(levelPage * maxLevelButtonCount);
    Button* button = levelButtons[i].Get();
    ShowAt(button, at < count);
    if (at < count) SetChildText(button, "Id", fmt::format("ID:{}", list->levelIds[at]));
  }
}

void ChooseFavoritePanel::OnFavoriteButtonClick(int32_t index) {
  favoriteIndex = index;
  SetFaces(favoriteButtons, index, normalSprite, selectedSprite);
  SetInteractable(favoriteDeleteButton, FavoriteDataIndex() != 0);
}

void ChooseFavoritePanel::OnLevelButtonClick(int32_t index) {
  levelIndex = index;
  SetFaces(levelButtons, index, normalSprite, selectedSprite);
  const FavoriteLevel* list = SelectedList();
  const bool any = list && !list->levelIds.empty();
  SetInteractable(favoriteLevelDeleteButton, any);
  SetInteractable(levelEnterButton, any);
}

void ChooseFavoritePanel::OnFavoriteEnterButtonClick() {
  ShowDetailView(defaultPanel, detailPanel, true);
  levelIndex = levelPage = 0;
  RefreshPanel();
  OnLevelButtonClick(0);
}

void ChooseFavoritePanel::OnBackButtonClick() {
  if (ViewingDetail()) {
    ShowDetailView(defaultPanel, detailPanel, false);
    RefreshPanel();
    OnFavoriteButtonClick(favoriteIndex);
    return;
  }
  BackToStartScreen(gameObject());
}

void ChooseFavoritePanel::OnFavoriteArrow(int32_t step) {
  favoritePage = Step(favoritePage, step, LastPage(GameDataManager::favoriteLevels.size(), maxFavoriteButtonCount));
  favoriteIndex = 0;
  RefreshPanel();
  OnFavoriteButtonClick(0);
}

void ChooseFavoritePanel::OnLevelArrow(int32_t step) {
  const FavoriteLevel* list = SelectedList();
  levelPage = Step(levelPage, step, LastPage(list ? list->levelIds.size() : 0, maxLevelButtonCount));
  levelIndex = 0;
  RefreshPanel();
  OnLevelButtonClick(0);
}

void ChooseFavoritePanel::OnCreatNewFavoriteButtonClick() {
  auto& lists = GameDataManager::favoriteLevels;
  FavoriteLevel list;
  list.title = newFavoriteInput.Get() ? newFavoriteInput->text() : std::string();
  lists.push_back(std::move(list));
  GameDataManager::SaveFavoriteLevels();
  const auto at = static_cast<int32_t>(lists.size()) - 1;
  favoritePage = at / maxFavoriteButtonCount;
  RefreshPanel();
  OnFavoriteButtonClick(at % maxFavoriteButtonCount);
}

void ChooseFavoritePanel::OnFavoriteRenameConfirmButtonClick() {
  FavoriteLevel* list = SelectedList();
  if (!list) return;
  list->title = favoriteTitleInput.Get() ? favoriteTitleInput->text() : std::string();
  GameDataManager::SaveFavoriteLevels();
  RefreshPanel();
}

void ChooseFavoritePanel::OnFavoriteDeleteButtonClick() {
  ObjectHandle self = gameObject().handle();
  Ask(kDeleteListQuestion, [self] {
    GameObject* o = self.Get();
    ChooseFavoritePanel* p = o ? o->GetComponent<ChooseFavoritePanel>() : nullptr;
    if (!p) return;
    auto& lists = GameDataManager::favoriteLevels;
    const int32_t at = p->FavoriteDataIndex();
    if (at <= 0 || at >= static_cast<int32_t>(lists.size())) return;
    lists.erase(lists.begin() + at);
    GameDataManager::SaveFavoriteLevels();
    p->favoritePage = std::min(p->favoritePage, LastPage(lists.size(), p->maxFavoriteButtonCount));
    p->favoriteIndex = 0;
    p->RefreshPanel();
    p->OnFavoriteButtonClick(0);
  });
}

void ChooseFavoritePanel::OnFavoriteAddLevelConfirmButtonClick() {
  FavoriteLevel* list = SelectedList();
  const std::string text = favoriteLevelIdInput.Get() ? favoriteLevelIdInput->text() : std::string();
  int32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size()) id = 0;
  if (!list || id <= 0 || std::find(list->levelIds.begin(), list->levelIds.end(), id) != list->levelIds.end()) return;
  ServerRequest* server = ServerRequest::Instance;
  if (!server) return;
  ObjectHandle self = gameObject().handle();
  const int32_t listAt = FavoriteDataIndex();
  server->GetLevelById(std::to_string(id), ServerHandlers{[self, id, listAt](const std::string& json) {
                                                            auto level = ReadLevel(json);
                                                            GameObject* o = self.Get();
                                                            auto* p = o ? o->GetComponent<ChooseFavoritePanel>() : nullptr;
                                                            auto& lists = GameDataManager::favoriteLevels;
                                                            if (!level) {
                                                              Tip(kFetchFailedTip);
                                                              return;
                                                            }
                                                            if (!p || listAt >= static_cast<int32_t>(lists.size())) return;
                                                            p->mapDataDic[id] = level;
                                                            auto& ids = lists[static_cast<size_t>(listAt)].levelIds;
                                                            if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
                                                            ids.push_back(id);
                                                            GameDataManager::SaveFavoriteLevels();
                                                            const auto last = static_cast<int32_t>(ids.size()) - 1;
                                                            p->levelPage = last / p->maxLevelButtonCount;
                                                            p->RefreshPanel();
                                                            p->OnLevelButtonClick(std::max(0, last % p->maxLevelButtonCount));
                                                          },
                                                          [](const std::string&) { Tip(kFetchFailedTip); },
                                                          [](const std::string&) { Tip(kFetchFailedTip); }});
}

void ChooseFavoritePanel::OnFavoriteLevelDeleteButtonClick() {
  ObjectHandle self = gameObject().handle();
  Ask(kDeleteLevelQuestion, [self] {
    GameObject* o = self.Get();
    ChooseFavoritePanel* p = o ? o->GetComponent<ChooseFavoritePanel>() : nullptr;
    FavoriteLevel* list = p ? p->SelectedList() : nullptr;
    if (!list) return;
    const int32_t at = p->LevelDataIndex();
    if (at < 0 || at >= static_cast<int32_t>(list->levelIds.size())) return;
    list->levelIds.erase(list->levelIds.begin() + at);
    GameDataManager::SaveFavoriteLevels();
    p->levelPage = std::min(p->levelPage, LastPage(list->levelIds.size(), p->maxLevelButtonCount));
    p->levelIndex = 0;
    p->RefreshPanel();
    p->OnLevelButtonClick(0);
  });
}

void ChooseFavoritePanel::OnCopyButtonClick() {
  const FavoriteLevel* list = SelectedList();
  if (!list) return;
  GameTools::CopyString(ExportIds(list->levelIds));
  Tip(kCopiedTip);
}

void ChooseFavoritePanel::OnPasteButtonClick() {
  const std::string text = GameTools::PasteString();
  if (text.empty()) {
    Tip(kEmptyClipboardTip);
    return;
  }
  ObjectHandle self = gameObject().handle();
  Ask(kPasteQuestion, [self, text] {
    GameObject* o = self.Get();
    ChooseFavoritePanel* p = o ? o->GetComponent<ChooseFavoritePanel>() : nullptr;
    FavoriteLevel* list = p ? p->SelectedList() : nullptr;
    if (!list) return;
    std::vector<int32_t> ids;
    try {
      ids = ImportIds(text);
    } catch (const std::exception& e) {
      log::Error(fmt::format("Paste favourites: {}", e.what()));
      Tip(kPasteErrorTip);
      return;
    }
    list->levelIds = std::move(ids);
    GameDataManager::SaveFavoriteLevels();
    p->RefreshPanel();
    p->levelPage = p->levelIndex = 0;
    p->OnLevelButtonClick(0);
  });
}

void ChooseFavoritePanel::OnLevelEnterButtonClick() {
  GameControl* control = GameControl::Instance;
  if (!control) return;
  ObjectHandle self = gameObject().handle();
  control->CheckPlayerHealth(
      [self] {
        GameObject* o = self.Get();
        ChooseFavoritePanel* p = o ? o->GetComponent<ChooseFavoritePanel>() : nullptr;
        const FavoriteLevel* list = p ? p->SelectedList() : nullptr;
        const int32_t at = p ? p->LevelDataIndex() : -1;
        if (!list || at < 0 || at >= static_cast<int32_t>(list->levelIds.size())) return;
        const int32_t id = list->levelIds[static_cast<size_t>(at)];
        if (auto cached = p->mapDataDic.find(id); cached != p->mapDataDic.end()) {
          p->StartLevel(cached->second);
          return;
        }
        ServerRequest* server = ServerRequest::Instance;
        if (!server) return;
        server->GetLevelById(std::to_string(id), ServerHandlers{[self, id](const std::string& json) {
                                                                  auto level = ReadLevel(json);
                                                                  if (!level) {
                                                                    Tip(kFetchFailedTip);
                                                                    return;
                                                                  }
                                                                  GameObject* again = self.Get();
                                                                  auto* panel = again ? again->GetComponent<ChooseFavoritePanel>() : nullptr;
                                                                  if (!panel) return;
                                                                  panel->mapDataDic[id] = level;
                                                                  panel->StartLevel(level);
                                                                },
                                                                [](const std::string&) { Tip(kFetchFailedTip); },
                                                                [](const std::string&) { Tip(kFetchFailedTip); }});
      },
      {});
}

void ChooseFavoritePanel::StartLevel(const std::shared_ptr<MapData>& level) {
  PlayServerLevel(level, LevelType::Favorite, gameObject());
}

void ChooseFavoritePanel::GetMapDatas(std::function<void()> onGetData) {
  const FavoriteLevel* list = SelectedList();
  ServerRequest* server = ServerRequest::Instance;
  if (!list || !server) return;
  ObjectHandle self = gameObject().handle();
  server->GetLevelsByIds(list->levelIds, ServerHandlers{[self, onGetData](const std::string& json) {
                                                          auto levels = ReadLevels(json);
                                                          GameObject* o = self.Get();
                                                          auto* p = o ? o->GetComponent<ChooseFavoritePanel>() : nullptr;
                                                          if (!levels || !p) return;
                                                          for (const auto& level : *levels) {
                                                            int32_t id = 0;
                                                            const std::string& text = level->levelId.value_or("");
                                                            std::from_chars(text.data(), text.data() + text.size(), id);
                                                            p->mapDataDic[id] = level;
                                                          }
                                                          if (onGetData) onGetData();
                                                        },
                                                        [](const std::string&) { Tip(kFetchFailedTip); },
                                                        [](const std::string&) { Tip(kFetchFailedTip); }});
}

}  // namespace leapgrid
