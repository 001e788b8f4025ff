/*
 * Shows and edits the player's favourite lists held in GameDataManager::favoriteLevels, and starts
 * listed levels. The panel keeps only page and button numbers; SelectedList() turns them into a
 * pointer into the shared store each time one is needed. Edits mostly run in the same order:
 * change the store, save it, correct page and index, redraw with RefreshPanel(), then select a
 * button. Questions and server requests finish later, so their callbacks carry an ObjectHandle and
 * look the panel and the list up again before touching either. Fetched levels go into mapDataDic,
 * which the enter button consults before asking the server.
 */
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
#include "platform/ui/click_binding.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "server/server_request.h"
#include "ui/translated_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {

using namespace panel_paging;

namespace {

// Runs onYes only through the choice dialog. Without a UiManager nothing is asked and onYes is
// dropped, so a destructive action cannot happen unconfirmed.
void Ask(const char* term, std::function<void()> onYes) {
  if (UiManager* ui = UiManager::Instance) {
    ui->ShowChoiceTips(GameTools::GetTranslation(term), {}, {}, false, std::move(onYes));
  }
}

}  // namespace

void ChooseFavoritePanel::EnsureDefaultList() {
  auto& lists = GameDataManager::favoriteLevels;
  // Any existing list is enough to stop here, so repeated calls neither add a second default list
  // nor save again.
  if (!lists.empty()) return;
  FavoriteLevel list;
  // The title is stored as translated at this moment; it is ordinary list data afterwards and can
  // be renamed like any other.
  list.title = GameTools::GetTranslation(kDefaultListTerm);
  lists.push_back(std::move(list));
  GameDataManager::SaveFavoriteLevels();
}

std::string ChooseFavoritePanel::ExportIds(const std::vector<int32_t>& ids) {
  // The ids 3 and 17 become the text "[3,17]" before packing. Only ids travel; neither the list
  // title nor the level data is included.
  return CompressString::GetStringByDataset(nlohmann::json(ids).dump());
}

std::vector<int32_t> ChooseFavoritePanel::ImportIds(const std::string& text) {
  // Reverses ExportIds: unpack under the favourite-list size limit, parse, then convert. The
  // conversion throws as well when the JSON is valid but is not an array of numbers, so callers
  // need to catch for all three steps.
  const auto j = ParseJsonText(CompressString::GetDatasetByString(text, UnpackLimit::kFavoriteList), "a favourite list");
  return j.get<std::vector<int32_t>>();
}

void ChooseFavoritePanel::Show() { gameObject().SetActive(true); }

// The list buttons, their enter button and the two list arrows are not bound here; they are handed
// to the base class through Groups().
void ChooseFavoritePanel::WireOwnButtons() {
  BindClick(favoriteDeleteButton, *this, &ChooseFavoritePanel::OnFavoriteDeleteButtonClick);
  BindClick(favoriteLevelDeleteButton, *this, &ChooseFavoritePanel::OnFavoriteLevelDeleteButtonClick);
  BindClick(favoriteRenameConfirmButton, *this, &ChooseFavoritePanel::OnFavoriteRenameConfirmButtonClick);
  BindClick(favoriteAddLevelConfirmButton, *this, &ChooseFavoritePanel::OnFavoriteAddLevelConfirmButtonClick);
  BindClick(copyButton, *this, &ChooseFavoritePanel::OnCopyButtonClick);
  BindClick(pasteButton, *this, &ChooseFavoritePanel::OnPasteButtonClick);
  BindClick(creatNewFavoriteButton, *this, &ChooseFavoritePanel::OnCreatNewFavoriteButtonClick);
}

void ChooseFavoritePanel::OnEnable() {
  // Has to come first: with an empty store there would be no list for the redraw and the selection
  // below to work on. The selection then restores the button that was chosen before the panel was
  // hidden.
  EnsureDefaultList();
  RefreshPanel();
  OnFavoriteButtonClick(favoriteIndex);
}

void ChooseFavoritePanel::OnDisable() { GameDataManager::SaveFavoriteLevels(); }

// The pointer refers to an element of the favoriteLevels vector, so adding or erasing a list can
// invalidate it. Use it at once and fetch it again in callbacks rather than capturing it. With
// five buttons a page, button 2 on page 1 is position 7; a position outside the store gives null.
FavoriteLevel* ChooseFavoritePanel::SelectedList() const {
  auto& lists = GameDataManager::favoriteLevels;
  const int32_t at = FavoriteDataIndex();
  return at >= 0 && at < static_cast<int32_t>(lists.size()) ? &lists[static_cast<size_t>(at)] : nullptr;
}

ListDetailPanel::GroupView ChooseFavoritePanel::Groups() {
  // The braces fill GroupView by position, so this order must follow the order of its members.
  return {favoriteIndex,   favoritePage,        maxFavoriteButtonCount, favoriteButtons,
          favoriteEnterButton, favoriteLeftArrow, favoriteRightArrow};
}

size_t ChooseFavoritePanel::GroupCount() const { return GameDataManager::favoriteLevels.size(); }

size_t ChooseFavoritePanel::LevelCount() const {
  const FavoriteLevel* list = SelectedList();
  // No selected list counts as zero levels, which lets paging code treat it like an empty list.
  return list ? list->levelIds.size() : 0;
}

void ChooseFavoritePanel::RefreshPanel() {
  const auto& lists = GameDataManager::favoriteLevels;
  const std::string countTerm = GameTools::GetTranslation(kCountTerm);
  // DrawPage returns the last page counted from zero, like favoritePage, hence the + 1 on both
  // numbers in the heading.
  const int32_t lastListPage = DrawPage(favoriteButtons, favoritePage, maxFavoriteButtonCount, lists.size(),
                                        favoriteLeftArrow, favoriteRightArrow, [&](Button& button, size_t at) {
                                          SetChildText(&button, "Title", lists[at].title.value_or(""));
                                          SetChildText(&button, "Count",
                                                       fmt::format("{}:{}", countTerm, lists[at].levelIds.size()));
                                        });
  if (Text* title = favoriteTitle.Get()) {
    title->SetText(fmt::format("{} {}/{}", GameTools::GetTranslation(kListTerm), favoritePage + 1, lastListPage + 1));
  }

  // The level half is drawn only while a list is open; the list half above is refreshed in both
  // views.
  if (!ViewingDetail()) return;
  const FavoriteLevel* list = SelectedList();
  // The lambda reads list without a check of its own. It relies on LevelCount() being 0 when list
  // is null, so that there is no entry to draw.
  const int32_t lastLevelPage =
      DrawPage(levelButtons, levelPage, maxLevelButtonCount, LevelCount(), levelLeftArrow, levelRightArrow,
               [&](Button& button, size_t at) { SetChildText(&button, "Id", fmt::format("ID:{}", list->levelIds[at])); });
  if (Text* title = levelTitle.Get()) {
    title->SetText(fmt::format("{} {}/{}", list ? list->title.value_or("") : "", levelPage + 1, lastLevelPage + 1));
  }
}

void ChooseFavoritePanel::OnFavoriteButtonClick(int32_t index) {
  SelectButton(favoriteButtons, favoriteIndex, index);
  // Read after SelectButton so that it reflects the new selection. The test is on the position in
  // the store, not on the button: button 0 on page 1 is position 5 and can be deleted, while
  // button 0 on page 0 is the default list and cannot.
  SetInteractable(favoriteDeleteButton, FavoriteDataIndex() != 0);
}

void ChooseFavoritePanel::OnLevelButtonClick(int32_t index) {
  SelectButton(levelButtons, levelIndex, index);
  const FavoriteLevel* list = SelectedList();
  // Both buttons depend on the list holding at least one id; the index alone says nothing, since
  // button 0 is also selected for an empty list.
  const bool any = list && !list->levelIds.empty();
  SetInteractable(favoriteLevelDeleteButton, any);
  SetInteractable(levelEnterButton, any);
}

void ChooseFavoritePanel::OnCreatNewFavoriteButtonClick() {
  auto& lists = GameDataManager::favoriteLevels;
  FavoriteLevel list;
  // An empty input is accepted and gives a list with an empty title.
  list.title = newFavoriteInput.Get() ? newFavoriteInput->text() : std::string();
  lists.push_back(std::move(list));
  GameDataManager::SaveFavoriteLevels();
  // The new list is last, and the panel jumps to it. With seven lists at is 6, so the page is 6 /
  // 5 = 1 and the button 6 % 5 = 1. The page must be set before the redraw, and the button
  // selected after it.
  const auto at = static_cast<int32_t>(lists.size()) - 1;
  favoritePage = at / maxFavoriteButtonCount;
  RefreshPanel();
  OnFavoriteButtonClick(at % maxFavoriteButtonCount);
}

void ChooseFavoritePanel::OnFavoriteRenameConfirmButtonClick() {
  FavoriteLevel* list = SelectedList();
  if (!list) return;
  // The position does not change, so the page and the selected button stay valid and a redraw is
  // enough. The default list may be renamed too.
  list->title = favoriteTitleInput.Get() ? favoriteTitleInput->text() : std::string();
  GameDataManager::SaveFavoriteLevels();
  RefreshPanel();
}

void ChooseFavoritePanel::OnFavoriteDeleteButtonClick() {
  ObjectHandle self = gameObject().handle();
  Ask(kDeleteListQuestion, [self] {
    ChooseFavoritePanel* p = Again<ChooseFavoritePanel>(self);
    if (!p) return;
    auto& lists = GameDataManager::favoriteLevels;
    // Worked out when the player answers, not when the question opens, so it is checked against
    // the store as it is now. The <= 0 test protects the default list even if the delete button
    // was somehow pressed for it.
    const int32_t at = p->FavoriteDataIndex();
    if (at <= 0 || at >= static_cast<int32_t>(lists.size())) return;
    lists.erase(lists.begin() + at);
    GameDataManager::SaveFavoriteLevels();
    // Deleting the only list on the last page would leave that page empty. With six lists, page 1
    // holds just the sixth; once it is gone, five remain and the page falls back to 0.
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
  // The whole input must be one number. "12a" stops before the end and an overflowing number
  // reports an error; both set id to 0, which the next test rejects together with negative ids and
  // ids already in the list.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size()) id = 0;
  if (!list || id <= 0 || std::find(list->levelIds.begin(), list->levelIds.end(), id) != list->levelIds.end()) return;
  ServerRequest* server = ServerRequest::Instance;
  if (!server) return;
  ObjectHandle self = gameObject().handle();
  // The position is noted when the request is sent, so selecting another list while the answer is
  // on its way does not redirect the id.
  const int32_t listAt = FavoriteDataIndex();
  server->GetLevelById(std::to_string(id), ServerHandlers{[self, id, listAt](const std::string& json) {
                                                            auto level = ReadLevel(json);
                                                            auto* p = Again<ChooseFavoritePanel>(self);
                                                            auto& lists = GameDataManager::favoriteLevels;
                                                            // Tested before the panel is, so a failed fetch is
                                                            // reported even when the panel no longer exists.
                                                            if (!level) {
                                                              ShowTranslatedTip(kFetchFailedTip);
                                                              return;
                                                            }
                                                            // The list may have been deleted during the request,
                                                            // so the position is checked again. It cannot be
                                                            // negative, because a list was found there when the
                                                            // request was made.
                                                            if (!p || listAt >= static_cast<int32_t>(lists.size())) return;
                                                            p->mapDataDic[id] = level;
                                                            auto& ids = lists[static_cast<size_t>(listAt)].levelIds;
                                                            // Repeats the earlier duplicate test: confirming
                                                            // twice before the first answer arrives sends two
                                                            // requests for the same id, and only the first may
                                                            // add it.
                                                            if (std::find(ids.begin(), ids.end(), id) != ids.end()) return;
                                                            ids.push_back(id);
                                                            GameDataManager::SaveFavoriteLevels();
                                                            // Moves to the page that holds the new id. For the
                                                            // seventeenth id last is 16, which gives page 16 /
                                                            // 16 = 1 and button 16 % 16 = 0.
                                                            const auto last = static_cast<int32_t>(ids.size()) - 1;
                                                            p->levelPage = last / p->maxLevelButtonCount;
                                                            p->RefreshPanel();
                                                            p->OnLevelButtonClick(std::max(0, last % p->maxLevelButtonCount));
                                                          },
                                                          [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); },
                                                          [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); }});
}

void ChooseFavoritePanel::OnFavoriteLevelDeleteButtonClick() {
  ObjectHandle self = gameObject().handle();
  Ask(kDeleteLevelQuestion, [self] {
    ChooseFavoritePanel* p = Again<ChooseFavoritePanel>(self);
    FavoriteLevel* list = p ? p->SelectedList() : nullptr;
    if (!list) return;
    // Page and index are read on confirmation; the range test covers an empty list, where button 0
    // points at nothing.
    const int32_t at = p->LevelDataIndex();
    if (at < 0 || at >= static_cast<int32_t>(list->levelIds.size())) return;
    list->levelIds.erase(list->levelIds.begin() + at);
    GameDataManager::SaveFavoriteLevels();
    // With seventeen ids, deleting the last one leaves sixteen and page 1 empty, so the page is
    // pulled back before the redraw.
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
  ShowTranslatedTip(kCopiedTip);
}

void ChooseFavoritePanel::OnPasteButtonClick() {
  // The clipboard is read before the question and the text is captured, so what gets pasted is
  // what was there when the button was pressed, even if the clipboard changes while the dialog is
  // open.
  const std::string text = GameTools::PasteString();
  if (text.empty()) {
    ShowTranslatedTip(kEmptyClipboardTip);
    return;
  }
  ObjectHandle self = gameObject().handle();
  Ask(kPasteQuestion, [self, text] {
    ChooseFavoritePanel* p = Again<ChooseFavoritePanel>(self);
    FavoriteLevel* list = p ? p->SelectedList() : nullptr;
    if (!list) return;
    std::vector<int32_t> ids;
    try {
      // Unpacked into a local vector first: if ImportIds throws, the list keeps its old ids and
      // nothing is saved.
      ids = ImportIds(text);
    } catch (const std::exception& e) {
      log::Error(fmt::format("Paste favourites: {}", e.what()));
      ShowTranslatedTip(kPasteErrorTip);
      return;
    }
    // Replaces the whole list instead of merging; the title stays.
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
  // Everything that starts the level sits in the callback, so nothing is looked up or fetched
  // until CheckPlayerHealth calls it. The selection is therefore read at that time.
  control->CheckPlayerHealth(
      [self] {
        ChooseFavoritePanel* p = Again<ChooseFavoritePanel>(self);
        const FavoriteLevel* list = p ? p->SelectedList() : nullptr;
        // A missing panel gives -1, which the range test below turns into a plain return.
        const int32_t at = p ? p->LevelDataIndex() : -1;
        if (!list || at < 0 || at >= static_cast<int32_t>(list->levelIds.size())) return;
        const int32_t id = list->levelIds[static_cast<size_t>(at)];
        // A level added by id or played earlier in this panel is already here and starts without
        // another request.
        if (auto cached = p->mapDataDic.find(id); cached != p->mapDataDic.end()) {
          p->StartLevel(cached->second);
          return;
        }
        ServerRequest* server = ServerRequest::Instance;
        if (!server) return;
        server->GetLevelById(std::to_string(id), ServerHandlers{[self, id](const std::string& json) {
                                                                  auto level = ReadLevel(json);
                                                                  if (!level) {
                                                                    ShowTranslatedTip(kFetchFailedTip);
                                                                    return;
                                                                  }
                                                                  auto* panel = Again<ChooseFavoritePanel>(self);
                                                                  if (!panel) return;
                                                                  // Kept so that the next start of this id takes the
                                                                  // cached path above.
                                                                  panel->mapDataDic[id] = level;
                                                                  panel->StartLevel(level);
                                                                },
                                                                [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); },
                                                                [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); }});
      },
      {});
}

void ChooseFavoritePanel::StartLevel(const std::shared_ptr<MapData>& level) {
  PlayServerLevel(level, LevelType::Favorite, gameObject());
}

// Asks for all ids of the selected list in one request. onGetData runs after mapDataDic has been
// filled; it is not called when there is no list or server, when the request fails, when the
// answer cannot be read or when the panel is gone.
void ChooseFavoritePanel::GetMapDatas(std::function<void()> onGetData) {
  const FavoriteLevel* list = SelectedList();
  ServerRequest* server = ServerRequest::Instance;
  if (!list || !server) return;
  ObjectHandle self = gameObject().handle();
  server->GetLevelsByIds(list->levelIds, ServerHandlers{[self, onGetData](const std::string& json) {
                                                          auto levels = ReadLevels(json);
                                                          auto* p = Again<ChooseFavoritePanel>(self);
                                                          if (!levels || !p) return;
                                                          for (const auto& level : *levels) {
                                                            int32_t id = 0;
                                                            const std::string& text = level->levelId.value_or("");
                                                            std::from_chars(text.data(), text.data() + text.size(), id);
                                                            p->mapDataDic[id] = level;
                                                          }
                                                          if (onGetData) onGetData();
                                                        },
                                                        [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); },
                                                        [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); }});
}

}  // namespace leapgrid
