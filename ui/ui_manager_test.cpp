// The UI manager's tips, dialogs, touch lock, loading transition and like
// prompt, in the real main scene.
#include <algorithm>
#include <fstream>

#include "level/map_data.h"
#include "platform/core/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "play/game_flow_fixture.h"
#include "ui/backend_port.h"

namespace leapgrid::testing {
namespace {

// Each test begins with the game built and started. Held and Paused count entries instead of
// looking for one, so a test can tell a reason held twice from one held once.
class UiManagerTest : public GameFlowTest {
 protected:
  void SetUp() override { BuildAndStart(); }
  int Held(const std::string& reason) const {
    return static_cast<int>(std::count(ui->stopTouhId.begin(), ui->stopTouhId.end(), reason));
  }
  int Paused(const std::string& reason) const {
    return static_cast<int>(std::count(GameTools::PauseId.begin(), GameTools::PauseId.end(), reason));
  }
  bool BlockerUp() const { return IsActive(ui->StopTouhPanel); }
  // The cover has grown (0.8 s of real time).
  void Grow() { Seconds(0.85); }
  std::string Face(const Handle<Button>& button) const {
    return button->GetComponent<Image>()->sprite();
  }
};

// Both tips take the lock but only "b" asks for a pause, which gives two holds and one pause.
TEST_F(UiManagerTest, TouchLockIsAMultisetOfReasons) {
  ui->ShowTips("a");
  ui->ShowTips("b", {}, {}, true);
  EXPECT_EQ(Held("Tip"), 2);
  EXPECT_EQ(Paused("Tip"), 1);
  EXPECT_TRUE(BlockerUp());

  // The pause count falling to 0 shows that "b", the tip shown last, is the one answered.
  ASSERT_TRUE(AnswerTip("Close"));
  EXPECT_EQ(Held("Tip"), 1);
  EXPECT_EQ(Paused("Tip"), 0);
  EXPECT_TRUE(BlockerUp()) << "the other tip still holds the lock";
  // A frame passes so that the closed tip is gone before the next press looks for a tip.
  Frame();
  ASSERT_TRUE(AnswerTip("Close"));
  EXPECT_FALSE(BlockerUp());

  // Releasing a reason nobody holds changes nothing.
  ui->StopTouch("NetWati");
  ui->ResumeTouch("Video");
  EXPECT_EQ(ui->stopTouhId, std::vector<std::string>{"NetWati"});
  EXPECT_TRUE(BlockerUp());
  ui->ResumeTouch("NetWati");
  // The only hold went with the call before; this one finds nothing to remove and must leave the
  // list empty.
  ui->ResumeTouch("NetWati");
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_FALSE(BlockerUp());
}

// The same click fails while the tip is up and succeeds after it closes, so it is the blocker that
// stops it. The tip's own button works throughout because tipsRoot is drawn above the blocker.
TEST_F(UiManagerTest, BlockerStopsTheScreenButNotTheTips) {
  ui->ShowTips("a");
  EXPECT_FALSE(Click("Canvas/StartPanel/StartPanelDefault/DefaultLevelButton"));
  EXPECT_TRUE(AnswerTip("Close"));
  Frame();
  EXPECT_TRUE(Click("Canvas/StartPanel/StartPanelDefault/DefaultLevelButton")) << driver.lastFailure();
}

// The order in `calls` is the point: the answer's callback comes first and the closing one second,
// with the other answer's callback absent. Pausing is switched on so that its release is covered
// too.
TEST_F(UiManagerTest, ChoiceRunsTheAnswerThenTheCloseAndGoes) {
  for (const std::string answer : {"Yes", "No"}) {
    std::vector<std::string> calls;
    ui->ShowChoiceTips("?", {}, [&] { calls.push_back("closed"); }, true, [&] { calls.push_back("yes"); },
                       [&] { calls.push_back("no"); });
    EXPECT_TRUE(GameTools::IsPause());
    ASSERT_TRUE(AnswerTip(answer));
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{answer == "Yes" ? "yes" : "no", "closed"}));
    EXPECT_EQ(TipCount(), 0);
    EXPECT_FALSE(GameTools::IsPause());
    EXPECT_FALSE(ui->IsStopTouch());
  }
}

// "Yes" releases the lock and the pause at once although the dialog stays, which is why
// DestroyAdsTip can remove it later without releasing anything.
TEST_F(UiManagerTest, AdOfferYesKeepsTheDialogUntilTheRewardNoRemovesIt) {
  int yes = 0;
  ui->ShowAdsChoiceTips("ad?", {}, {}, true, [&] { ++yes; });
  ASSERT_TRUE(AnswerTip("Yes"));
  // The result of the second press is not checked; what matters is that onYes has still run only
  // once.
  AnswerTip("Yes");
  Frame();
  EXPECT_EQ(yes, 1) << "a second press does nothing";
  EXPECT_EQ(TipCount(), 1);
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_FALSE(GameTools::IsPause());
  ui->DestroyAdsTip();
  Frame();
  EXPECT_EQ(TipCount(), 0);

  // A new offer replaces one still on screen.
  ui->ShowAdsChoiceTips("first");
  ui->ShowAdsChoiceTips("second");
  Frame();
  EXPECT_EQ(TipCount(), 1);
  EXPECT_EQ(TopTipText(), "second");
  ASSERT_TRUE(AnswerTip("No"));
  Frame();
  EXPECT_EQ(TipCount(), 0);
  EXPECT_FALSE(ui->adsChoiceTip.Get());
}

// The checks fall at 0.9 s and 1.1 s, either side of the 1 s wait, with the game paused by the tip
// itself.
TEST_F(UiManagerTest, SelfClosingTipGoesAfterItsTimeEvenWhilePaused) {
  int closed = 0;
  ui->ShowAutoHitTips("wait", 1.0f, {}, [&] { ++closed; }, true);
  EXPECT_TRUE(GameTools::IsPause());
  Seconds(0.9);
  EXPECT_EQ(closed, 0);
  Seconds(0.2);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(GameTools::IsPause());
  EXPECT_FALSE(ui->IsStopTouch());
}

// Follows one transition without a prompt: at 0.7 s the cover is still growing, at 0.85 s it is
// full and the action has run, and after the delay and the shrink nothing is held.
TEST_F(UiManagerTest, LoadingCoversRunsOnceAndUncovers) {
  int completed = 0;
  ui->ShowLoadingPanel([&] { ++completed; }, false);
  EXPECT_EQ(Held("Loading"), 1);
  EXPECT_EQ(Paused("Loading"), 1);
  EXPECT_TRUE(IsActive(ui->loadingPanel));
  EXPECT_TRUE(ui->cloudManager->isStopAutoUpload);
  Seconds(0.7);
  EXPECT_EQ(completed, 0);
  Seconds(0.15);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(ui->loadingPanel->transform().localScale().x, 1.0f);
  EXPECT_FALSE(ui->cloudManager->isStopAutoUpload);
  // The 0.5 s hide delay and the 0.8 s shrink, with 0.05 s to spare.
  Seconds(0.5 + 0.85);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(IsActive(ui->loadingPanel));
  EXPECT_EQ(Held("Loading"), 0);
  EXPECT_EQ(Paused("Loading"), 0);
}

TEST_F(UiManagerTest, HideWhileShrinkingStartsOverFromFullSize) {
  ui->ShowLoadingPanel({}, false);
  Grow();
  // Grow overshoots by 0.05 s, so this is about 0.45 s into the 0.8 s shrink. The quadratic ease
  // leaves the scale near 0.68 there, hence a check on bounds only.
  Seconds(0.5 + 0.4);  // half way down
  const float halfWay = ui->loadingPanel->transform().localScale().x;
  EXPECT_LT(halfWay, 1.0f);
  EXPECT_GT(halfWay, 0.0f);
  ui->HideLoadingPanel();
  EXPECT_FLOAT_EQ(ui->loadingPanel->transform().localScale().x, 1.0f);
  Seconds(0.45);
  EXPECT_FLOAT_EQ(ui->loadingPanel->transform().localScale().x, 1.0f) << "a new 0.5 s delay";
  // Together with the 0.45 s above this makes 1.35 s, just past the new delay and shrink of 1.3 s.
  Seconds(0.9);
  EXPECT_FALSE(IsActive(ui->loadingPanel));
  // Hiding twice takes no further hold, so the single release at the end of the shrink is enough.
  EXPECT_FALSE(ui->IsStopTouch());
}

TEST_F(UiManagerTest, CloseAbortsWithoutRunningTheAction) {
  int completed = 0;
  ui->ShowLoadingPanel([&] { ++completed; }, false);
  // Half of the 0.8 s growth; the 2 s waited after the abort would be more than enough for the
  // growth to finish and run the action.
  Seconds(0.4);
  ui->CloseLoadingPanel();
  EXPECT_FALSE(IsActive(ui->loadingPanel));
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_FALSE(GameTools::IsPause());
  Seconds(2.0);
  EXPECT_EQ(completed, 0);
}

// What the cover leads to may abort the transition itself (leaving a level
// from the last level of a list): the aborted cover never shrinks later, so
// the next transition keeps its lock, its pause and its like prompt.
TEST_F(UiManagerTest, TransitionAbortedByItsActionLeavesTheNextOneAlone) {
  // The action runs inside OnLoadingGrown, which must notice the changed run number and return
  // without starting the shrink.
  ui->ShowLoadingPanel([this] { ui->CloseLoadingPanel(); }, false);
  Grow();
  EXPECT_FALSE(IsActive(ui->loadingPanel));
  EXPECT_EQ(Held("Loading"), 0);

  // A numeric id without a vote brings up the prompt, and the prompt keeps the second cover at
  // full size. Without it the second transition would go on to its own shrink and blur the check.
  generator->mapData = Level(WinGrid(), "12");
  ui->ShowLoadingPanel({}, true);
  Seconds(0.5 + 0.8 + 0.1);  // past the end of a shrink the aborted cover would have run
  EXPECT_TRUE(IsActive(ui->loadingPanel));
  EXPECT_TRUE(IsActive(ui->gameEndLike));
  EXPECT_FLOAT_EQ(ui->loadingPanel->transform().localScale().x, 1.0f);
  EXPECT_EQ(Held("Loading"), 1);
  EXPECT_EQ(Paused("Loading"), 1);
}

// Aborted while the like prompt closes after a vote: the closing step that
// was waiting does not uncover the next transition.
TEST_F(UiManagerTest, TransitionAbortedWhileThePromptClosesStaysAborted) {
  generator->mapData = Level(WinGrid(), "12");
  ui->ShowLoadingPanel({}, true);
  Grow();
  // The vote leaves CloseGameEndLikeDelay waiting, so the abort on the next line happens in the
  // middle of that wait.
  ASSERT_TRUE(Click("Canvas/LoadingPanel/GameEndLike/GameEndLikeButton")) << driver.lastFailure();
  ui->CloseLoadingPanel();

  // A stored vote for level 12 would suppress the prompt that the second transition is checked by.
  GameDataManager::likeDic.clear();
  ui->ShowLoadingPanel({}, true);
  Seconds(0.5 + 0.8 + 0.1);
  EXPECT_TRUE(IsActive(ui->gameEndLike));
  EXPECT_FLOAT_EQ(ui->loadingPanel->transform().localScale().x, 1.0f);
  EXPECT_EQ(Held("Loading"), 1);
  EXPECT_EQ(Paused("Loading"), 1);
}

struct PromptCase {
  const char* name;
  const char* levelId;  // nullptr: no id
  // Stored under level 12 whatever levelId says, so a vote other than 0 only has meaning in the
  // cases that use "12".
  int32_t vote;
  bool prompt;
};

class LikePromptTest : public UiManagerTest, public ::testing::WithParamInterface<PromptCase> {};

// After the growth exactly one of two things has happened: the prompt is up and the action still
// waits, or there is no prompt and the action has run once.
TEST_P(LikePromptTest, PromptOnlyForAServerLevelWithoutAVote) {
  const PromptCase& c = GetParam();
  generator->mapData = Level(WinGrid(), c.levelId ? c.levelId : "");
  // An absent id is a different input from an empty one, so the optional itself is cleared.
  if (!c.levelId) generator->mapData->levelId.reset();
  if (c.vote != 0) GameDataManager::likeDic[12] = c.vote;
  int completed = 0;
  ui->ShowLoadingPanel([&] { ++completed; }, true);
  Grow();
  EXPECT_EQ(IsActive(ui->gameEndLike), c.prompt);
  EXPECT_EQ(completed, c.prompt ? 0 : 1);
  if (c.prompt) {
    EXPECT_EQ(Face(ui->gameEndLikeButton), ui->likeImage_un);
    EXPECT_EQ(Face(ui->gameEndDisLikeButton), ui->dislikeImage_un);
  }
}

// "abc", "0" and the missing id all count as level 0 and give no prompt. "-4" does give one,
// because ShowLoadingPanel only rules out 0.
INSTANTIATE_TEST_SUITE_P(Levels, LikePromptTest,
                         ::testing::Values(PromptCase{"NoId", nullptr, 0, false},
                                           PromptCase{"NotANumber", "abc", 0, false},
                                           PromptCase{"Zero", "0", 0, false},
                                           PromptCase{"AlreadyLiked", "12", 1, false},
                                           PromptCase{"AlreadyDisliked", "12", -1, false},
                                           PromptCase{"NotVoted", "12", 0, true},
                                           PromptCase{"NegativeId", "-4", 0, true}),
                         [](const ::testing::TestParamInfo<PromptCase>& param) { return std::string(param.param.name); });

struct VoteCase {
  const char* name;
  const char* button;
  const char* levelId;
  bool serverAnswers;
  // The new vote minus the stored one. No case here starts with a vote, so a like sends 1 and a
  // dislike -1.
  int32_t sentChange;  // 0: nothing sent
  int32_t storedVote;
};

class LikeVoteTest : public UiManagerTest, public ::testing::WithParamInterface<VoteCase> {};

// Checks what is sent and stored straight after the click, then the timing of the close. The
// action must wait for the close delay, and the lock and pause must be gone once the cover has
// shrunk.
TEST_P(LikeVoteTest, VoteIsSentStoredAndThePromptClosesHalfASecondLater) {
  const VoteCase& c = GetParam();
  generator->mapData = Level(WinGrid(), c.levelId);
  server.succeed = c.serverAnswers;
  int completed = 0;
  ui->ShowLoadingPanel([&] { ++completed; }, true);
  Grow();
  ASSERT_TRUE(IsActive(ui->gameEndLike));
  ASSERT_TRUE(Click(std::string("Canvas/LoadingPanel/GameEndLike/") + c.button)) << driver.lastFailure();
  // A level without a positive id still closes its prompt on a vote, but no request may reach the
  // server.
  if (c.sentChange == 0) {
    EXPECT_EQ(server.Count("add_like_new"), 0);
  } else {
    ASSERT_EQ(server.Count("add_like_new"), 1);
    EXPECT_EQ(server.Last("add_like_new")->change, c.sentChange);
  }
  const int32_t id = LevelIdOrZero(std::string(c.levelId));
  auto stored = GameDataManager::likeDic.find(id);
  EXPECT_EQ(stored == GameDataManager::likeDic.end() ? 0 : stored->second, c.storedVote);
  EXPECT_TRUE(IsActive(ui->gameEndLikeStopTouch)) << "the prompt's buttons are covered while it closes";
  // The prompt closes 0.5 s after a vote, so the checks at 0.4 s and 0.6 s fall on either side.
  Seconds(0.4);
  EXPECT_EQ(completed, 0);
  Seconds(0.2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(IsActive(ui->gameEndLike));
  // The hide began about 0.1 s ago and needs 1.3 s in all, so 1.5 s more is past its end.
  Seconds(1.5);
  EXPECT_FALSE(ui->IsStopTouch());
  EXPECT_FALSE(GameTools::IsPause());
}

// LikeFails separates sending from storing: the change of 1 goes out, yet likeDic stays empty
// because only a successful reply writes it.
INSTANTIATE_TEST_SUITE_P(
    Votes, LikeVoteTest,
    ::testing::Values(VoteCase{"Like", "GameEndLikeButton", "12", true, 1, 1},
                      VoteCase{"Dislike", "GameEndDisLikeButton", "12", true, -1, -1},
                      VoteCase{"LikeFails", "GameEndLikeButton", "12", false, 1, 0},
                      VoteCase{"LikeNegativeId", "GameEndLikeButton", "-4", true, 0, 0}),
    [](const ::testing::TestParamInfo<VoteCase>& param) { return std::string(param.param.name); });

TEST_F(UiManagerTest, PromptTimesOutIntoTheNextStep) {
  GameDataManager::overrideGameData.gameEndLikeTime = 4;
  generator->mapData = Level(WinGrid(), "12");
  int completed = 0;
  ui->ShowLoadingPanel([&] { ++completed; }, true);
  Grow();
  // Grow has already used about 0.05 s of the 4 s wait, so this check comes at roughly 3.95 s and
  // the next at 4.15 s.
  Seconds(3.9);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(IsActive(ui->gameEndLike));
  Seconds(0.2);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(server.Count("add_like_new"), 0);
  // A time-out is not a vote: no entry is left, so the same level can ask again later.
  EXPECT_FALSE(GameDataManager::likeDic.contains(12));
}

}  // namespace

// The save file cannot be read: its tip pauses and its close quits.
class LoadErrorTest : public GameFlowTest {};

TEST_F(LoadErrorTest, UnreadableSaveShowsATipWhoseCloseQuits) {
  // The bad file must exist before the game starts and reads it, which is why this class derives
  // from GameFlowTest and not from UiManagerTest, whose SetUp has already started the game.
  std::ofstream(saveFolder.path() / GameDataManager::kFileName) << "not a save file";
  BuildAndStart();
  EXPECT_TRUE(GameDataManager::isStopSaveToFile);
  EXPECT_EQ(TopTipText(), GameDataManager::kLoadErrorTip);
  EXPECT_TRUE(GameTools::IsPause());
  EXPECT_FALSE(Application::quitRequested());
  ASSERT_TRUE(AnswerTip("Close"));
  EXPECT_TRUE(Application::quitRequested());
  // Closing the tip releases its own holds, but "Quit" is then held once in each list, so touch
  // stays locked and the game paused while it quits.
  EXPECT_EQ(std::count(ui->stopTouhId.begin(), ui->stopTouhId.end(), "Quit"), 1);
  EXPECT_EQ(std::count(GameTools::PauseId.begin(), GameTools::PauseId.end(), "Quit"), 1);
}

}  // namespace leapgrid::testing

namespace leapgrid::testing {
namespace {

TEST_F(UiManagerTest, CoverGrowsFromWhereTheCharacterIsOnScreen) {
  generator->findMapData = Level(WinGrid(12), "7");
  StartLevel(LevelType::Find);
  ASSERT_NE(player(), nullptr);
  // Where the level camera's picture of the character falls on the scene image.
  Camera* camera = Camera::Main(engine.scene());
  const Vector3 viewport = camera->WorldToViewportPoint(player()->transform().position());
  const auto corners = control->sceneImage->GetWorldCorners();
  // Viewport coordinates run from 0 to 1 across the scene image, with corner 0 at the lower left
  // and corner 2 at the upper right: 0.25 on an image from 100 to 500 falls at 200.
  const float x = corners[0].x + viewport.x * (corners[2].x - corners[0].x);
  const float y = corners[0].y + viewport.y * (corners[2].y - corners[0].y);

  ui->ShowLoadingPanel({}, false);
  // No time has to pass, since ShowLoadingPanel places the cover before the growth starts.
  const Vector3 cover = ui->loadingPanel->transform().position();
  EXPECT_NEAR(cover.x, x, 0.5f);
  EXPECT_NEAR(cover.y, y, 0.5f);
  // Guards the test itself: with the character in the middle, a cover that was simply centred
  // would pass as well.
  EXPECT_LT(viewport.x, 0.5f) << "the character starts on the left";
}

}  // namespace
}  // namespace leapgrid::testing

namespace leapgrid::testing {
namespace {

// The character starts next to the left wall and then the right one, so the cover's middle is near
// a screen edge and its children have to be shifted inwards to fit.
TEST_F(UiManagerTest, WhatTheCoverCarriesStaysWholeOnScreenBesideAnEdge) {
  struct Case {
    const char* where;
    int startX;
    int startCode;  // the birth point, turned to face away from the wall
  };
  for (const Case& c : {Case{"left", 1, 20}, Case{"right", 14, 22}}) {
    SCOPED_TRACE(c.where);
    TileGrid grid = WinGrid(8);
    // The usual cell is overwritten before the birth point is written. The order matters in the
    // left case, where both writes hit (1, 1).
    grid(1, 1) = -1;
    grid(c.startX, 1) = c.startCode;
    generator->findMapData = Level(grid, "7");
    StartLevel(LevelType::Find);
    ASSERT_NE(player(), nullptr);
    ui->ShowLoadingPanel({}, true);
    Grow();
    ASSERT_TRUE(IsActive(ui->gameEndLike));
    const auto screen = ui->canvasRoot->GetComponent<RectTransform>()->GetWorldCorners();
    for (GameObject* carried : {ui->loadingText.Get(), ui->gameEndLike.Get()}) {
      // The prompt hides the loading picture, so each child is switched on before it is measured.
      carried->SetActive(true);
      const auto corners = carried->GetComponent<RectTransform>()->GetWorldCorners();
      EXPECT_GE(corners[0].x, screen[0].x - 0.5f) << carried->name();
      EXPECT_GE(corners[0].y, screen[0].y - 0.5f) << carried->name();
      EXPECT_LE(corners[2].x, screen[2].x + 0.5f) << carried->name();
      EXPECT_LE(corners[2].y, screen[2].y + 0.5f) << carried->name();
    }
    // Ends the transition and leaves the level, so that the next pass starts without a held lock
    // or a running cover.
    ui->CloseLoadingPanel();
    control->OnLevelBackButtonClick();
    Frame();
  }
}

}  // namespace
}  // namespace leapgrid::testing
