/*
 * Shows two rankings, players by passed levels and creators by likes, a page at a time in a fixed
 * set of rows, plus one row for the player. Opening the panel builds the rows once, draws the
 * lists it still holds and then fetches the ranking in view. Each answer is stored in its own
 * member and followed by RefreshPanel, which draws from the members alone, so answers may come in
 * any order. The arrows change the page or the ranking and redraw the same way.
 */
#include "cloud/leaderboard_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "server/server_request.h"
#include "ui/translated_tip.h"

namespace leapgrid {

namespace {

// One ranking row, whichever ranking it comes from.
struct Entry {
  std::optional<std::string> id;
  std::optional<std::string> name;
  int32_t value = 0;
};

// The two overloads are all that Entries needs to turn either score list into the same rows.
Entry EntryOf(const PlayerScore& s) { return {s.PlayerId, s.Player, s.PassedLevelCount}; }
Entry EntryOf(const CreatorScore& s) { return {s.CreatorId, s.Creator, s.TotalLike}; }

template <class Score>
std::vector<Entry> Entries(const std::vector<Score>& list) {
  std::vector<Entry> entries;
  entries.reserve(list.size());
  for (const Score& s : list) entries.push_back(EntryOf(s));
  return entries;
}

// A row, child or label that is not there is skipped, so a prefab without one of the three labels
// still shows the others.
void SetRow(const ObjectHandle& row, const std::string& index, const std::string& name, const std::string& count) {
  GameObject* object = row.Get();
  if (!object) return;
  const auto set = [object](const char* child, const std::string& text) {
    if (Transform* t = object->transform().Find(child)) {
      if (Text* label = t->gameObject().GetComponent<Text>()) label->SetText(text);
    }
  };
  set("Index", index);
  set("Name", name);
  set("Count", count);
}

// Reads `json` as T; false (and a log line) when it is not one.
template <class T>
bool Read(const std::string& json, T& out) {
  try {
    // `out` is assigned only after both the parsing and the conversion have succeeded, so a bad
    // answer leaves the list already shown as it was.
    out = ParseJsonText(json, "a ranking answer").get<T>();
    return true;
  } catch (const std::exception& e) {
    log::Error(fmt::format("Leaderboard: unreadable answer: {}", e.what()));
    return false;
  }
}

}  // namespace

void LeaderboardPanel::Start() {
  BindClick(leftArrow, *this, &LeaderboardPanel::OnLeftArrowClick);
  BindClick(rightArrow, *this, &LeaderboardPanel::OnRightArrowClick);
  BindClick(leftTypeArrow, *this, &LeaderboardPanel::OnLeftTypeArrowClick);
  BindClick(rightTypeArrow, *this, &LeaderboardPanel::OnRightTypeArrowClick);
  BindClick(closeButton, *this, [](LeaderboardPanel& p) { p.gameObject().SetActive(false); });
}

// Fetches on every opening, even with a list at hand; the old list stays visible until the answer
// replaces it.
void LeaderboardPanel::OnEnable() {
  if (!hasInit) MakeRows();
  RefreshPanel();
  Fetch(leaderboardType);
}

void LeaderboardPanel::MakeRows() {
  Scene& s = scene();
  for (int32_t i = 0; i < itemCount; ++i) {
    GameObject* row = s.Instantiate(rowPrefab, listRoot.Get());
    if (!row) break;
    if (auto* rect = row->GetComponent<RectTransform>()) {
      // Places each row by its middle, going down: with a rowHeight of 100, rows 0 and 1 would sit
      // at -50 and -150.
      rect->SetAnchoredPosition({0.0f, -rowHeight * (static_cast<float>(i) + 0.5f)});
    }
    items.push_back(row->handle());
  }
  if (GameObject* own = s.Instantiate(rowPrefab, selfRoot.Get())) {
    if (auto* rect = own->GetComponent<RectTransform>()) rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    selfItem = own->handle();
  }
  hasInit = true;
}

bool LeaderboardPanel::ListEmpty(LeaderboardType type) const {
  return type == LeaderboardType::PassedLevelCount ? playerScoreList.empty() : creatorScoreList.empty();
}

size_t LeaderboardPanel::ListSize() const {
  return leaderboardType == LeaderboardType::PassedLevelCount ? playerScoreList.size() : creatorScoreList.size();
}

// Zero-based. With 10 rows a page, 10 entries give page 0 and 11 give page 1. The size is made
// signed first, as 0 - 1 would wrap round in size_t; an empty list gives page 0.
int32_t LeaderboardPanel::LastPage() const {
  const auto size = static_cast<int32_t>(ListSize());
  return std::max(0, (size - 1) / itemCount);
}

void LeaderboardPanel::RefreshPanel() {
  const bool players = leaderboardType == LeaderboardType::PassedLevelCount;
  if (Text* title = rankTitle.Get()) title->SetText(GameTools::GetTranslation(players ? kPlayerTitle : kCreatorTitle));
  const std::vector<Entry> list = players ? Entries(playerScoreList) : Entries(creatorScoreList);
  const PlayerData& player = GameDataManager::playerData;

  // Starts from the separately fetched score, which carries no rank. If the player is also in the
  // ranking, that entry takes over and its position gives the rank.
  std::optional<Entry> own;
  if (players && selfPlayerScore) own = EntryOf(*selfPlayerScore);
  if (!players && selfCreatorScore) own = EntryOf(*selfCreatorScore);
  int32_t rank = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    // The id is tested first because two empty optionals compare equal, and an entry without an id
    // would pass for a player without one.
    if (list[i].id && list[i].id == player.playerId) {
      own = list[i];
      rank = static_cast<int32_t>(i);
      break;
    }
  }

  for (size_t i = 0; i < items.size(); ++i) {
    // Index in the whole list: on page 2 with 10 rows a page, row 3 shows entry 23, labelled
    // NO.24.
    const size_t at = static_cast<size_t>(page) * static_cast<size_t>(itemCount) + i;
    if (at < list.size()) {
      SetRow(items[i], fmt::format("NO.{}", at + 1), utf8::Shortened(list[at].name.value_or(""), kNameShownCharacters),
             std::to_string(list[at].value));
    } else {
      // Rows past the end must be blanked, or a short last page would keep texts from the page
      // before.
      SetRow(items[i], "", "", "");
    }
  }
  // The player's own row takes its name from the local save, not from the server's entry.
  const std::string name = utf8::Shortened(player.playerName.value_or(""), kNameShownCharacters);
  if (own) {
    // A known score without a place in the list shows "--" for the rank but still its value.
    SetRow(selfItem, rank >= 0 ? fmt::format("NO.{}", rank + 1) : "--", name, std::to_string(own->value));
  } else {
    SetRow(selfItem, "--", name, "--");
  }
  if (Text* text = pageText.Get()) text->SetText(fmt::format("{}/{}", page + 1, LastPage() + 1));
}

void LeaderboardPanel::Fetch(LeaderboardType type) {
  ServerRequest* server = ServerRequest::Instance;
  if (!server) return;
  // The callbacks hold this handle and not `this`, as the panel may be destroyed before an answer
  // comes.
  ObjectHandle self = gameObject().handle();
  // Answers arrive later: each finds the panel again, if it still exists.
  const auto with = [self](auto use) {
    return [self, use](const std::string& json) {
      GameObject* o = self.Get();
      if (LeaderboardPanel* panel = o ? o->GetComponent<LeaderboardPanel>() : nullptr) use(*panel, json);
    };
  };
  // One tip a fetch: the own row's request fails alongside and stays silent.
  const auto failed = with([](LeaderboardPanel& p, const std::string&) {
    // A panel closed in the meantime shows no tip, though answers that succeed still update its
    // lists.
    if (p.gameObject().activeInHierarchy()) ShowTranslatedTip(kFetchFailedTip);
  });
  const std::string playerId = GameDataManager::playerData.playerId.value_or("");
  if (type == LeaderboardType::PassedLevelCount) {
    server->GetPlayerTotalPassedLevelRank(ServerHandlers{with([](LeaderboardPanel& p, const std::string& json) {
      // The player may have switched rankings by now. That does no harm: the answer goes into its
      // own list, and RefreshPanel draws whichever ranking is selected.
      if (Read(json, p.playerScoreList)) p.RefreshPanel();
    }), {}, failed});
    server->GetPlayerScore(playerId, ServerHandlers{with([](LeaderboardPanel& p, const std::string& json) {
      PlayerScore score;
      // Read into a local first, so an unreadable answer keeps the earlier own score.
      if (!Read(json, score)) return;
      p.selfPlayerScore = score;
      p.RefreshPanel();
    }), {}, {}});
  } else {
    server->GetCreatorTotalLikeRank(ServerHandlers{with([](LeaderboardPanel& p, const std::string& json) {
      if (Read(json, p.creatorScoreList)) p.RefreshPanel();
    }), {}, failed});
    server->GetCreatorScore(playerId,
                            ServerHandlers{with([](LeaderboardPanel& p, const std::string& json) {
                              CreatorScore score;
                              if (!Read(json, score)) return;
                              p.selfCreatorScore = score;
                              p.RefreshPanel();
                            }), {}, {}},
                            true);
  }
}

// Goes round from the first page to the last; with a single page there is nothing to redraw.
void LeaderboardPanel::OnLeftArrowClick() {
  if (page == 0) {
    const int32_t last = LastPage();
    if (last == page) return;
    page = last;
  } else {
    --page;
  }
  RefreshPanel();
}

void LeaderboardPanel::OnRightArrowClick() {
  const int32_t next = page == LastPage() ? 0 : page + 1;
  if (next == page) return;
  page = next;
  RefreshPanel();
}

void LeaderboardPanel::OnLeftTypeArrowClick() {
  // The page belongs to the ranking being left, and the other list may have fewer pages.
  page = 0;
  const auto type = static_cast<int32_t>(leaderboardType);
  // Steps down through the enum's values and from 0 round to maxTypeValue, so the values must run
  // from 0 to maxTypeValue without gaps.
  leaderboardType = static_cast<LeaderboardType>(type == 0 ? maxTypeValue : type - 1);
  RefreshPanel();
  // A list already held is shown without a new request; it is fetched again when the panel is next
  // opened on it.
  if (ListEmpty(leaderboardType)) Fetch(leaderboardType);
}

void LeaderboardPanel::OnRightTypeArrowClick() {
  page = 0;
  const LeaderboardType before = leaderboardType;
  const auto type = static_cast<int32_t>(leaderboardType);
  leaderboardType = static_cast<LeaderboardType>(type == maxTypeValue ? 0 : type + 1);
  // Holds when maxTypeValue is 0: the step leads back to the same ranking.
  if (leaderboardType == before) return;
  RefreshPanel();
  if (ListEmpty(leaderboardType)) Fetch(leaderboardType);
}

}  // namespace leapgrid
