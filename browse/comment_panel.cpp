/*
 * Shows the comments of one level as a single text and posts new ones. Show and Follow set
 * levelId, and GetComments then draws the cached answer or asks the server. Each answer is cached
 * under the level it was asked for and drawn by SetComments only if levelId still names that
 * level. Hiding the panel clears levelId, so an answer that arrives afterwards is kept but not
 * drawn. The callbacks hold an object handle instead of a pointer because the panel may be gone by
 * then. The label is sized to its text on each drawing and again when its pixel scale changes.
 */
#include "browse/comment_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/base/json_text.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/click_binding.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/text_metrics.h"
#include "play/game_control.h"
#include "play/sim/map_generator.h"
#include "server/server_request.h"
#include "ui/translated_tip.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

// No value means the text could not be read as comments. That differs from an empty list, which is
// a valid answer, so callers can tip on the first and cache the second.
std::optional<std::vector<CommentItem>> ParseComments(const std::string& json) {
  try {
    return ParseJsonText(json, "the comments").get<std::vector<CommentItem>>();
  } catch (const std::exception& e) {
    log::Error(fmt::format("Comments: the answer is not a comment list: {}", e.what()));
    return std::nullopt;
  }
}

// The thread as tall as its drawn lines: the blank line after the last
// comment is left out, so the end of the thread is the end of the view.
float ThreadHeight(const Text& label, float width) {
  // Each comment ends in two newlines, so the measured block can end in empty lines. They are
  // dropped from the end only; blank lines between comments still count. An empty thread comes out
  // at height 0.
  const TextBlock block = MeasureLabel(label, width);
  size_t lines = block.lines.size();
  while (lines > 0 && block.lines[lines - 1].empty()) --lines;
  return block.lineHeight * static_cast<float>(lines);
}

}  // namespace

void CommentPanel::Show(const std::string& id) {
  // Set before the panel is activated, because OnEnable reads it to choose the thread. A panel
  // that is already active gets no OnEnable, so it is asked to load directly.
  levelId = id;
  if (gameObject().activeSelf()) {
    GetComments(false);
  } else {
    gameObject().SetActive(true);
  }
}

void CommentPanel::Hide() { gameObject().SetActive(false); }

void CommentPanel::Follow(const std::string& id) {
  // Following a selection never opens the panel: while it is hidden the call changes nothing.
  if (!gameObject().activeInHierarchy()) return;
  levelId = id;
  GetComments(false);
}

void CommentPanel::Start() {
  BindClick(addCommentButton, *this, &CommentPanel::OnSetCommentButtonClick);
  BindClick(refreshButton, *this, [](CommentPanel& p) { p.GetComments(true); });
  BindClick(closeButton, *this, &CommentPanel::Hide);
}

void CommentPanel::OnEnable() {
  if (Text* text = commentsText.Get()) text->SetText({});
  SetCountText(0);
  if (levelId.empty()) {
    // Opened without an id, the panel takes the level in play. If that has no id either, levelId
    // stays empty and GetComments does nothing, leaving the cleared thread and the count of 0.
    MapGenerator* generator = MapGenerator::Instance;
    if (generator && generator->mapData && generator->mapData->levelId) levelId = *generator->mapData->levelId;
  }
  GetComments(false);
  if (UiManager* ui = UiManager::Instance) {
    if (GameObject* bar = ui->playerTopData.Get()) bar->SetActive(false);
  }
  // Paired with GameResume in OnDisable under the same reason, so each opening must end in a hide
  // for the game to go on.
  GameTools::GamePause(kPauseReason);
}

void CommentPanel::OnDisable() {
  UiManager* ui = UiManager::Instance;
  const GameControl* control = GameControl::Instance;
  // In a Creator level the top bar stays hidden when the thread closes; otherwise it comes back.
  if (ui && !(control && control->levelType == LevelType::Creator)) {
    if (GameObject* bar = ui->playerTopData.Get()) bar->SetActive(true);
  }
  GameTools::GameResume(kPauseReason);
  // Requests are never made for an empty id, so from here no late answer matches. It also lets the
  // next opening without an id pick the level then in play.
  levelId.clear();
}

void CommentPanel::GetComments(bool isRefresh) {
  if (!gameObject().activeInHierarchy() || levelId.empty()) return;
  // Empties the view first, so the previous level's comments do not stand under the new one while
  // the answer is on its way or after it fails.
  Clear();
  if (!isRefresh) {
    // An entry without a list is a hit too: a level the server had no comments for is not asked
    // about again until a reload.
    if (auto cached = tempCommentsDic.find(levelId); cached != tempCommentsDic.end()) {
      SetComments(cached->second);
      return;
    }
  }
  ServerRequest* server = ServerRequest::Instance;
  if (!server) return;
  ObjectHandle self = gameObject().handle();
  const std::string requested = levelId;
  // The answer may come after the player moved on: it is cached under the
  // level asked for and drawn only while that level is still shown.
  auto store = [self, requested](std::optional<std::vector<CommentItem>> comments) {
    GameObject* object = self.Get();
    CommentPanel* panel = object ? object->GetComponent<CommentPanel>() : nullptr;
    if (!panel) return;
    panel->tempCommentsDic[requested] = comments;
    if (panel->levelId == requested) panel->SetComments(comments);
  };
  // The three handlers take data, no data and failure. Data that parses and "no data" are both
  // cached; unreadable data and failures only tip, so the next opening asks again.
  server->GetLevelComment(levelId, ServerHandlers{[store](const std::string& json) {
                                                    auto comments = ParseComments(json);
                                                    if (!comments) {
                                                      ShowTranslatedTip(kFetchFailedTip);
                                                      return;
                                                    }
                                                    store(std::move(comments));
                                                  },
                                                  [store](const std::string&) { store(std::nullopt); },
                                                  [](const std::string&) { ShowTranslatedTip(kFetchFailedTip); }});
}

void CommentPanel::SetComments(const std::optional<std::vector<CommentItem>>& comments) {
  const PlayerData& player = GameDataManager::playerData;
  std::string text;
  const size_t count = comments ? comments->size() : 0;
  if (comments) {
    for (const CommentItem& comment : *comments) {
      // The id must be present before it is compared, since two missing ids would compare equal
      // and make an anonymous comment the player's own. Own comments show the player's present
      // name, not the one stored when they were written.
      const bool own = comment.PlayerId && comment.PlayerId == player.playerId;
      const std::string name = own ? player.playerName.value_or("") : comment.Player.value_or("");
      // For example "Ann:", "hard!" and a blank line. A missing name or text becomes an empty one.
      text += fmt::format("{}:\n{}\n\n", name, comment.Content.value_or(""));
    }
  }
  if (Text* label = commentsText.Get()) {
    label->SetText(std::move(text));
    FitThread(*label);
  }
  SetCountText(count);
}

void CommentPanel::FitThread(Text& label) {
  SizeThread(label);
  Transform& transform = label.gameObject().transform();
  const Vector3 position = transform.localPosition();
  // Height 0 brings the thread back to its top, whatever the last one was scrolled to; x is kept.
  transform.SetLocalPosition(Vector3(position.x, 0.0f, 0.0f));
}

void CommentPanel::SizeThread(Text& label) {
  RectTransform* rect = label.gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  const ScrollRect* scroll = commentsScroll.Get();
  const RectTransform* view = scroll ? scroll->gameObject().GetComponent<RectTransform>() : nullptr;
  const float viewHeight = view ? view->rect().height : 0.0f;
  // Measured at the label's present width, where its lines break. A short thread is stretched to
  // the height of the view; a long one sets how far the view can scroll.
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, std::max(viewHeight, ThreadHeight(label, rect->rect().width)));
  threadPixelScale_ = LabelPixelScale(label);
}

void CommentPanel::LateUpdate() {
  Text* label = commentsText.Get();
  if (!label || label->text().empty()) return;
  // Compares relative to the last scale, so rounding noise does not cause a measurement each
  // frame. At a scale of 0.5, a change of up to 0.00005 is ignored.
  if (std::abs(LabelPixelScale(*label) - threadPixelScale_) <= 1e-4f * threadPixelScale_) return;
  SizeThread(*label);
  // A shorter thread may leave the view scrolled past its new end.
  if (ScrollRect* scroll = commentsScroll.Get()) scroll->SetOffset(scroll->Offset());
}

void CommentPanel::SetCountText(size_t count) {
  if (Text* label = commentsCount.Get()) label->SetText(fmt::format("{}:({})", GameTools::GetTranslation(kListTerm), count));
}

void CommentPanel::OnSetCommentButtonClick() {
  InputField* input = commentInput.Get();
  ServerRequest* server = ServerRequest::Instance;
  // An empty input is dropped silently, with no tip and no request.
  if (!input || input->text().empty() || !server) return;
  const PlayerData& player = GameDataManager::playerData;
  CommentItem comment;
  comment.Time = DateTime::UtcNow();
  comment.Content = input->text();
  // The panel keeps the id as text while the record wants a number: "12" becomes 12.
  std::from_chars(levelId.data(), levelId.data() + levelId.size(), comment.LevelId);
  comment.Player = player.playerName;
  comment.PlayerId = player.playerId;
  ObjectHandle self = gameObject().handle();
  const std::string posted = levelId;
  // The server answers a post with the level's whole thread, so the answer replaces the cached one
  // instead of being added to it. Unlike a fetch, an answer without data counts as a failure here.
  // The typed text is cleared only on success, so a failed post can be tried again.
  server->SetLevelComment(comment, ServerHandlers{[self, posted](const std::string& json) {
                                                    auto comments = ParseComments(json);
                                                    GameObject* object = self.Get();
                                                    CommentPanel* panel = object ? object->GetComponent<CommentPanel>() : nullptr;
                                                    if (!comments) {
                                                      ShowTranslatedTip(kPostFailedTip);
                                                      return;
                                                    }
                                                    if (!panel) return;
                                                    panel->tempCommentsDic[posted] = comments;
                                                    // The player may have moved to another level since
                                                    // posting; the cache is updated either way, but the
                                                    // view only if it still shows that level.
                                                    if (panel->levelId == posted) panel->SetComments(comments);
                                                    if (InputField* field = panel->commentInput.Get()) field->SetText({});
                                                  },
                                                  [](const std::string&) { ShowTranslatedTip(kPostFailedTip); },
                                                  [](const std::string&) { ShowTranslatedTip(kPostFailedTip); }});
}

}  // namespace leapgrid
