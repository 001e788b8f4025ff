// The comment panel in the real main scene against an in-memory level server.
#include "browse/comment_panel.h"

#include <gtest/gtest.h>

#include "app/shared/game_tools.h"
#include "browse/online_flow_fixture.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/surface_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/text_metrics.h"

namespace leapgrid::testing {
namespace {

constexpr const char* kBox = "Canvas/CommentPanel/Box/";
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Gives the list alone. The status digit is left to the caller, which puts "0" before it.
std::string CommentsJson(const std::vector<CommentItem>& comments) {
  return test::FakeLevelServer::WireJson(nlohmann::json(comments).dump());
}

// Belongs to level 12, the one most tests open. Id and Time keep their defaults.
CommentItem Comment(std::string playerId, std::string player, std::string content) {
  CommentItem c;
  c.LevelId = 12;
  c.PlayerId = std::move(playerId);
  c.Player = std::move(player);
  c.Content = std::move(content);
  return c;
}

class CommentPanelTest : public OnlineFlowTest {
 protected:
  CommentPanel& Panel() const { return *driver.Find("Canvas/CommentPanel")->GetComponent<CommentPanel>(); }
  void Open(const std::string& levelId) {
    // Opens through the port the rest of the game uses, so activation and OnEnable are tested too.
    ui->commentPanel->Show(levelId);
    Settle();
  }
  void Close() {
    ASSERT_TRUE(Click(std::string(kBox) + "CloseButton")) << driver.lastFailure();
  }
  std::string Thread() const { return TextOf(std::string(kBox) + "CommentsView/CommentsText"); }
  std::string Count() const { return TextOf(std::string(kBox) + "CommentsCount"); }
};

// Covers the cache across a close and a reopen, together with what opening does to the rest of the
// game: the pause and the top bar.
TEST_F(CommentPanelTest, AThreadIsAskedForOnceUntilReloaded) {
  StartOnline();
  // Differs from the name stored in the player's comment below, so the test can tell which of the
  // two is drawn.
  GameDataManager::playerData.playerName = "Leaper";
  // "1" means the server has no comments, an answer the panel keeps like a list.
  levels.Answer("get_comment_new", "1");
  Open("12");
  EXPECT_EQ(Count(), "评论列表:(0)");
  EXPECT_EQ(Thread(), "");
  EXPECT_EQ(levels.Last("get_comment_new").query.at("id"), "12");
  EXPECT_TRUE(GameTools::IsPause());
  EXPECT_FALSE(IsActive(ui->playerTopData));
  Close();
  EXPECT_FALSE(GameTools::IsPause());
  EXPECT_TRUE(IsActive(ui->playerTopData));
  // Closing forgets the level, though its cached answer stays for the next opening.
  EXPECT_TRUE(Panel().levelId.empty());

  // Someone commented meanwhile; the cached empty thread still shows.
  const std::string playerId = GameDataManager::playerData.playerId.value_or("");
  levels.Answer("get_comment_new", "0" + CommentsJson({Comment("other", "Ann", "hard!"),
                                                      Comment(playerId, "Player_old", "my level")}));
  Open("12");
  // Still one request: the remembered "no comments" is enough for reopening, even though the
  // server would now answer with two.
  EXPECT_EQ(levels.Count("get_comment_new"), 1);
  EXPECT_EQ(Count(), "评论列表:(0)");
  ASSERT_TRUE(Click(std::string(kBox) + "RefreshButton")) << driver.lastFailure();
  Settle();
  EXPECT_EQ(levels.Count("get_comment_new"), 2);
  EXPECT_EQ(Count(), "评论列表:(2)");
  EXPECT_EQ(Thread(), "Ann:\nhard!\n\nLeaper:\nmy level\n\n") << "own comments show the current name";
}

TEST_F(CommentPanelTest, PostingSendsTheTypedTextAndShowsTheNewThread) {
  StartOnline();
  levels.Answer("get_comment_new", "1");
  Open("12");
  ASSERT_TRUE(Click(std::string(kBox) + "AddCommentButton"));
  Settle();
  EXPECT_EQ(levels.Count("set_comment_new"), 0) << "an empty input sends nothing";

  // The quotes check that the text survives being written as JSON and read back.
  Panel().commentInput->SetText("Nice saws \"really\"");
  const PlayerData& player = GameDataManager::playerData;
  // Plays a server that stores the comment and returns the thread: the posted record wrapped in an
  // array, after the "0" for data.
  levels.On("set_comment_new", [](const test::FakeLevelServer::Call& call) {
    return std::optional<std::string>("0[" + test::FakeLevelServer::WireJson(call.json) + "]");
  });
  ASSERT_TRUE(Click(std::string(kBox) + "AddCommentButton"));
  Settle();
  ASSERT_EQ(levels.Count("set_comment_new"), 1);
  const auto sent = nlohmann::json::parse(levels.Last("set_comment_new").json).get<CommentItem>();
  EXPECT_EQ(sent.LevelId, 12);
  EXPECT_EQ(sent.Content, "Nice saws \"really\"");
  EXPECT_EQ(sent.PlayerId, player.playerId);
  EXPECT_EQ(sent.Player, player.playerName);
  // The client does not number comments; Id goes out as 0.
  EXPECT_EQ(sent.Id, 0);
  EXPECT_LE((DateTime::UtcNow() - sent.Time).TotalSeconds(), 5.0) << "the time of writing, in UTC";
  EXPECT_EQ(Count(), "评论列表:(1)");
  EXPECT_EQ(Panel().commentInput->text(), "");
  // The answer to the post took the place of the cached "no comments", so reopening would show it
  // without a request.
  EXPECT_EQ(Panel().tempCommentsDic.at("12")->size(), 1u);

  // A refused post keeps the text for another try.
  levels.Answer("set_comment_new", "2Text Too Long");
  Panel().commentInput->SetText("again");
  ASSERT_TRUE(Click(std::string(kBox) + "AddCommentButton"));
  Settle();
  EXPECT_EQ(TopTipText(), "评论失败，请重试");
  EXPECT_EQ(Panel().commentInput->text(), "again");
  EXPECT_EQ(Count(), "评论列表:(1)");
}

TEST_F(CommentPanelTest, AFailedLoadTipsAndAsksAgainNextTime) {
  StartOnline();
  levels.Answer("get_comment_new", "2Bad Id");
  Open("12");
  EXPECT_EQ(TopTipText(), "获取数据失败");
  // Nothing may be cached for a failure, not even an empty entry, since an entry would stop the
  // next opening from asking.
  EXPECT_TRUE(Panel().tempCommentsDic.empty());
  ASSERT_TRUE(AnswerTip("Close"));
  Frame();
  Close();
  // An empty list counts as data, unlike the "1" answer, and is read without a tip.
  levels.Answer("get_comment_new", "0[]");
  Open("12");
  EXPECT_EQ(levels.Count("get_comment_new"), 2);
}

TEST_F(CommentPanelTest, OpenedWithoutAnIdShowsTheLevelInPlay) {
  StartOnline();
  levels.Answer("get_comment_new", "0[]");
  // The only place an id can come from in this test is the loaded map, so 77 in the request shows
  // it was used.
  generator->mapData = Level(WinGrid(), "77");
  Open("");
  EXPECT_EQ(levels.Last("get_comment_new").query.at("id"), "77");
}

TEST_F(CommentPanelTest, ALongThreadScrollsAndEveryNewDrawingStartsAtTheTop) {
  StartOnline();
  std::vector<CommentItem> many;
  for (int i = 0; i < 40; ++i) many.push_back(Comment("p" + std::to_string(i), "Ann", "comment " + std::to_string(i)));
  levels.Answer("get_comment_new", "0" + CommentsJson(many));
  Open("12");
  const std::string view = std::string(kBox) + "CommentsView";
  const ScrollRect& scroll = *driver.Find(view)->GetComponent<ScrollRect>();
  // Without this, the offsets below could all be 0 and the checks would prove nothing.
  ASSERT_GT(scroll.MaxOffset(), 0.0f) << "forty comments are taller than the frame";

  // Turning the wheel by a negative amount moves down the thread, by the scroll sensitivity for
  // each step.
  ASSERT_TRUE(driver.Wheel(view, -3.0f)) << driver.lastFailure();
  EXPECT_FLOAT_EQ(scroll.Offset(), 3.0f * scroll.scrollSensitivity);
  ASSERT_TRUE(Click(view)) << "a press selects the thread for the keys";
  driver.KeyPress(KeyCode::End);
  EXPECT_FLOAT_EQ(scroll.Offset(), scroll.MaxOffset());

  // The reload returns the same forty comments, so only the redraw itself can account for the
  // return to the top.
  ASSERT_TRUE(Click(std::string(kBox) + "RefreshButton"));
  Settle();
  EXPECT_EQ(Count(), "评论列表:(40)");
  EXPECT_EQ(scroll.Offset(), 0.0f) << "a thread drawn again starts at its top";
}

// The thread against the font it is drawn in: the real text painter
// measures, and draws the thread label alone at its size on screen.
class CommentThreadDrawTest : public CommentPanelTest {
 protected:
  // Hides the base fixture's Thread, which returns the text; here the label itself is needed for
  // its size and font settings.
  const Text& Thread() const {
    return *driver.Find(std::string(kBox) + "CommentsView/CommentsText")->GetComponent<Text>();
  }
  // Opens a long thread of Chinese and English comments, mixed within lines.
  void OpenLongThread() {
    std::vector<CommentItem> many;
    for (int i = 0; i < 24; ++i) {
      // Every third comment is short and the others are long enough to wrap, with Chinese and
      // Latin in one line. Where such lines break depends on real glyph widths, so a height
      // guessed from the number of characters would show up as wrong.
      many.push_back(Comment("p" + std::to_string(i), i % 2 ? "跳跃者" : "Ann",
                             i % 3 ? "这一关的锯子太快了, the saws are far too fast on the second floor, 再试一次!"
                                   : "短 " + std::to_string(i)));
    }
    levels.Answer("get_comment_new", "0" + CommentsJson(many));
    Open("12");
  }
  // The last comment's ink lies in the label's last line: scrolled to the
  // end, the thread shows its last comment whole and nothing blank below it.
  void ExpectTheLastLineEndsTheLabel() {
    const Text& label = Thread();
    const float scale = LabelPixelScale(label);
    const Rect box = label.rectTransform()->rect();
    // The label's box is in canvas units; times the pixel scale it becomes the size in pixels the
    // text has on screen.
    const auto width = static_cast<int>(std::lround(box.width * scale));
    const auto height = static_cast<int>(std::lround(box.height * scale));
    ASSERT_LE(width, kSurfaceWidth);
    // Keeps at least 100 spare rows under the label, so that ink running past its end is seen and
    // not cut off by the surface.
    ASSERT_LT(height, kSurfaceHeight - 100);
    DrawCommand text;
    text.kind = DrawKind::Text;
    text.rect = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    // Draws the text as the label hands it to the painter, with the same font size, spacing and
    // alignment; any difference would move the lines and void the comparison.
    text.name = label.drawnText();
    text.fontSize = static_cast<float>(label.fontSize) * scale;
    text.lineSpacing = label.lineSpacing;
    text.alignment = label.alignment;
    RenderFrame frame;
    DrawPass pass;
    pass.width = kSurfaceWidth;
    pass.height = kSurfaceHeight;
    pass.commands.push_back(text);
    frame.passes.push_back(pass);
    renderer.Draw(frame);
    PixelImage pixels;
    ASSERT_TRUE(renderer.ReadScreen(pixels));
    // Stays -1 if nothing is drawn, which fails the lower bound below as long as the label is
    // taller than one line.
    int lastInk = -1;
    for (int y = 0; y < pixels.height; ++y) {
      // Leaves a row at its first bright pixel. The threshold of 60 on the first channel passes
      // over faint edge pixels.
      for (int x = 0; x < pixels.width && lastInk < y; ++x) {
        if (pixels.At(x, y)[0] > 60) lastInk = y;
      }
    }
    const float lineHeight = MeasureLabel(label, box.width).lineHeight * scale;
    EXPECT_LT(lastInk, height) << "nothing is cut at the end of the thread";
    // The last ink must fall in the label's last line. With a label 1000 pixels tall and lines of
    // 40, it has to lie in rows 960 to 999.
    EXPECT_GE(static_cast<float>(lastInk), static_cast<float>(height) - lineHeight)
        << "no blank line below the last comment";
  }

  static constexpr int kSurfaceWidth = 900;
  static constexpr int kSurfaceHeight = 5200;
  // Declared before the renderer, which is built from it: members are created in this order and
  // destroyed in reverse, so the surface outlives its user.
  SurfaceRenderer surface{kSurfaceWidth, kSurfaceHeight};
  SdlRenderer renderer{surface.renderer(), nullptr, kFont};
};

TEST_F(CommentThreadDrawTest, ALongMixedThreadIsAsTallAsItsDrawnText) {
  StartOnline();
  OpenLongThread();
  // A short thread is stretched to the frame, so only one taller than the frame shows that the
  // measured text sets the height.
  ASSERT_GT(Thread().rectTransform()->rect().height,
            driver.Find(std::string(kBox) + "CommentsView")->GetComponent<RectTransform>()->rect().height)
      << "the thread is taller than its frame";
  ExpectTheLastLineEndsTheLabel();
}

TEST_F(CommentThreadDrawTest, AWindowOfAnotherSizeSizesTheOpenThreadAgain) {
  StartOnline();
  OpenLongThread();
  const std::string view = std::string(kBox) + "CommentsView";
  const ScrollRect& scroll = *driver.Find(view)->GetComponent<ScrollRect>();
  ASSERT_TRUE(Click(view));
  // Starts from the very end, the position that falls out of range if the thread gets shorter at a
  // new size.
  driver.KeyPress(KeyCode::End);
  // The three sizes share the 9:16 shape, so what changes is the pixel scale, the value LateUpdate
  // watches.
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 1920}}) {
    ui->canvasRoot->SetScreenSize(width, height);
    // No fetch or redraw is asked for here; the frames alone must bring the label to its new size.
    Frame(2);
    ExpectTheLastLineEndsTheLabel();
    EXPECT_LE(scroll.Offset(), scroll.MaxOffset()) << width << "x" << height;
  }
}

}  // namespace
}  // namespace leapgrid::testing
