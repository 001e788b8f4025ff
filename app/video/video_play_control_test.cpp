/*
 * Views tutorial videos through the start screen's button and the video panel, with a loopback
 * HTTP server and the real curl client, while a headless backend stands in for decoding. The
 * fixture wires a player to the test's own preferences and folder, and its three callbacks append
 * to `events`, which the tests read as the order of what happened. Two clocks are in play: frames
 * advance the game by a manual clock, but downloads take real time. A test therefore waits with
 * WaitFor until an event arrives, and uses Seconds only for playback or to show that nothing more
 * happens.
 */
#include "app/video/video_play_control.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/video/video_panel.h"
#include "audio/sound_manager.h"
#include "cloud/cloud_manager.h"
#include "platform/backend/unreachable_backend_client.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/loopback_test_servers.h"
#include "platform/render/pixel_image.h"
#include "platform/store/atomic_file.h"
#include "platform/video/headless_video_backend.h"
#include "platform/video/video_player.h"
#include "play/game_flow_fixture.h"

namespace leapgrid {
namespace {

using namespace std::string_literals;

constexpr const char* kVideoButton = "Canvas/StartPanel/StartPanelDefault/VideoButton";
constexpr const char* kCloseButton = "Canvas/VideoPanel/VideoCloseButton";

// Video files as the statistics server serves them: the headless video
// backend shows a file's first three bytes as its colour.
class VideoServer {
 public:
  VideoServer()
      : http_([this](httplib::Server& server) {
          server.set_keep_alive_max_count(1);  // so that stopping does not wait for idle connections
          server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::string body;
            {
              // The lock covers only the count and the copy of the bytes. The delay for slow files
              // runs after it is released, so Serve and Hits on the test's thread are not held up
              // meanwhile.
              std::lock_guard lock(mutex_);
              // Counted before the lookup, so a request answered with 404 is a hit too.
              ++hits_[request.path];
              auto file = files_.find(request.path);
              if (file == files_.end()) {
                response.status = 404;
                return;
              }
              body = file->second;
            }
            // Any path containing "slow" is answered 300 ms late, which leaves a test time to act
            // in the middle of the download.
            if (request.path.find("slow") != std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content(body, "video/mp4");
          });
        }) {}

  void Serve(const std::string& path, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(bytes);
  }
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Asking for a path never requested inserts a zero, which leaves the sum in AllHits unchanged.
    return hits_[path];
  }
  std::string Url(const std::string& path) const { return http_.Url(path); }
  int AllHits() {
    std::lock_guard lock(mutex_);
    int all = 0;
    for (const auto& [path, count] : hits_) all += count;
    return all;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, int> hits_;
  // Declared last, so the mutex and maps its handler uses exist before the server does and are
  // destroyed after it.
  test::LoopbackHttpServer http_;
};

class VideoPlayControlTest : public testing::GameFlowTest {
 protected:
  VideoPlayControlTest() {
    videos.clipSeconds = 1.0;
    // The s suffix keeps the full length of a literal. Without it the string would end at the
    // first zero byte, and the green and blue files, which begin with one, would be served empty.
    server.Serve("/a/intro.mp4", "\xff\x00\x00 red intro"s);
    server.Serve("/b/intro.mp4", "\x00\xff\x00 green intro"s);
    server.Serve("/c/second.mp4", "\x00\x00\xff blue second"s);
    // Served successfully but with no bytes: the download works and the failure comes only from
    // the player.
    server.Serve("/c/empty.mp4", "");
    server.Serve("/c/slow.mp4", "\x10\x20\x30 slow"s);
    http.Attach(engine);
    Build();
    // No login: the list is the test's, not the title data of whatever
    // backend runs on this machine.
    CloudManager::Instance->backend = &noBackend;
    video = &AddVideoPanel(*main.uiManager, *main.gameControl);
    Configure(*video);
    GameDataManager::guide.roleTip = true;
    Frame();
    video->onPlayStart.Add([this] { events.push_back("start"); });
    video->onPlayEnd.Add([this] { events.push_back("end"); });
    video->onNoVideo.Add([this] { events.push_back("no video"); });
  }

  void Configure(VideoPlayControl& player) {
    // Both seams point at storage owned by the fixture, not by the player. A second player
    // configured the same way finds what the first one left, which is how the restart test works.
    player.preferences = &preferences;
    player.dataFolder = saveFolder.path();
  }

  // The network is real: frames run on the manual clock while the answer comes.
  bool WaitFor(const std::function<bool()>& done) {
    // The limit is real time, since game time says nothing about the network. A condition that
    // already holds returns at once without running a frame; one that never holds gives false
    // after 20 s instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Presses the start screen's video button and waits for the video to start.
  void OpenVideo() {
    GameObject* button = driver.Find(kVideoButton);
    ASSERT_NE(button, nullptr);
    button->SetActive(true);  // the remote settings show it
    // Events from earlier views stay in the list, so the wait is for growth past this count. The
    // check of the last entry then tells a start from a "no video".
    const size_t before = events.size();
    ASSERT_TRUE(Click(kVideoButton)) << driver.lastFailure();
    ASSERT_TRUE(WaitFor([&] { return events.size() > before; }));
    ASSERT_EQ(events.back(), "start");
  }
  void WatchToTheEnd() {
    // Just over the fixture's clip length of 1.0 s; a test that sets longer clips has to end them
    // another way.
    Seconds(1.1);
    ASSERT_EQ(events.back(), "end");
  }

  bool PanelShown() const { return IsActive(control->videoPlayControl); }
  bool MusicMuted() const { return SoundManager::Instance->bgmAudio->mute(); }
  uint8_t ShownRed() {
    // The red byte of one pixel is enough to tell the red intro (0xff) from the green intro and
    // the blue second video, which both give 0x00.
    return engine.resources().Load<PixelImage>(VideoPlayer::kDefaultPicture)->At(0, 0)[0];
  }
  void ExpectNothingHeld() {
    EXPECT_FALSE(GameTools::IsPause());
    EXPECT_FALSE(ui->IsStopTouch());
    EXPECT_FALSE(MusicMuted());
    EXPECT_FALSE(PanelShown());
  }
  std::string Cached(const std::string& name) const { return (saveFolder.path() / name).string(); }
  nlohmann::json StoredLocalVideos() const {
    // With nothing stored this gives JSON null, which differs from the empty object of a list that
    // was stored and then emptied.
    return nlohmann::json::parse(preferences.GetString(VideoPlayControl::kLocalVideoKey, "null"));
  }

  // Initialised before the constructor body runs, so the headless backend is in place before
  // Build.
  HeadlessVideoBackend& videos = VideoOutput::UseHeadless();
  CurlHttpClient http;
  UnreachableBackendClient noBackend;
  VideoServer server;
  VideoPlayControl* video = nullptr;
  std::vector<std::string> events;
};

TEST_F(VideoPlayControlTest, ViewsStepThroughTheListAndEachVideoIsDownloadedOnce) {
  control->tutorialVideo->SetVideoUrls({server.Url("/a/intro.mp4"), server.Url("/c/second.mp4")});

  // The steps of OpenVideo are written out here because that helper returns only after the start,
  // too late to see the loading sign.
  driver.Find(kVideoButton)->SetActive(true);
  ASSERT_TRUE(Click(kVideoButton));
  EXPECT_TRUE(IsActive(driver.Find("Canvas/VideoPanel/VideoLoading")->handle())) << "while it downloads";
  ASSERT_TRUE(WaitFor([&] { return !events.empty(); }));
  ASSERT_EQ(events.back(), "start");
  EXPECT_FALSE(IsActive(driver.Find("Canvas/VideoPanel/VideoLoading")->handle()));
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(GameTools::IsPause());
  EXPECT_TRUE(ui->IsStopTouch());
  EXPECT_TRUE(MusicMuted());
  EXPECT_EQ(videos.opened.back(), Cached("intro.mp4"));
  EXPECT_EQ(ShownRed(), 0xff);
  EXPECT_EQ(ReadWholeFile(Cached("intro.mp4")), std::optional<std::string>("\xff\x00\x00 red intro"s));
  WatchToTheEnd();
  ExpectNothingHeld();

  OpenVideo();
  EXPECT_EQ(videos.opened.back(), Cached("second.mp4"));
  EXPECT_EQ(ShownRed(), 0x00);
  WatchToTheEnd();

  OpenVideo();  // the third view is the first video again, from the file
  EXPECT_EQ(videos.opened.back(), Cached("intro.mp4"));
  WatchToTheEnd();
  EXPECT_EQ(server.Hits("/a/intro.mp4"), 1);
  EXPECT_EQ(server.Hits("/c/second.mp4"), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "start", "end", "start", "end"}));
  // Stepping back to position 0 on the third view adds no entry: two positions, two files.
  EXPECT_EQ(StoredLocalVideos(), (nlohmann::json{{"0", Cached("intro.mp4")}, {"1", Cached("second.mp4")}}));
  ExpectNothingHeld();
}

TEST_F(VideoPlayControlTest, ACachedVideoPlaysWithoutARequestAfterARestart) {
  const std::vector<std::string> urls = {server.Url("/a/intro.mp4")};
  control->tutorialVideo->SetVideoUrls(urls);
  OpenVideo();
  WatchToTheEnd();
  ASSERT_EQ(server.Hits("/a/intro.mp4"), 1);

  // The next run: a new player that reads the stored list.
  VideoPlayControl& restarted = AddVideoPanel(*main.uiManager, *main.gameControl);
  Configure(restarted);
  restarted.onPlayStart.Add([this] { events.push_back("start"); });
  restarted.onPlayEnd.Add([this] { events.push_back("end"); });
  // The new player begins with an empty address list, so it is given again. Only the preference
  // and the folder carry over from the first player.
  control->tutorialVideo->SetVideoUrls(urls);
  OpenVideo();
  EXPECT_EQ(restarted.localVideoUrls, (std::map<int32_t, std::string>{{0, Cached("intro.mp4")}}));
  EXPECT_EQ(videos.opened.back(), Cached("intro.mp4"));
  EXPECT_EQ(server.Hits("/a/intro.mp4"), 1) << "played from the file";
  WatchToTheEnd();

  // A cached file that has gone is downloaded again.
  std::filesystem::remove(Cached("intro.mp4"));
  // The stored entry for position 0 still names the removed file, so the entry alone must not
  // count as cached: the hits go from 1 to 2.
  OpenVideo();
  EXPECT_EQ(server.Hits("/a/intro.mp4"), 2);
  EXPECT_EQ(ShownRed(), 0xff);
}

TEST_F(VideoPlayControlTest, TheSameFileNameIsReplacedAndEachPositionPlaysItsOwnVideo) {
  control->tutorialVideo->SetVideoUrls({server.Url("/a/intro.mp4"), server.Url("/b/intro.mp4")});
  OpenVideo();
  EXPECT_EQ(ShownRed(), 0xff);
  WatchToTheEnd();

  OpenVideo();
  EXPECT_EQ(server.Hits("/b/intro.mp4"), 1) << "another address is downloaded though its name is cached";
  EXPECT_EQ(ReadWholeFile(Cached("intro.mp4")), std::optional<std::string>("\x00\xff\x00 green intro"s));
  EXPECT_EQ(ShownRed(), 0x00);
  // Position 0 must lose its entry when position 1 overwrites intro.mp4. If it stayed, the third
  // view would find a file at that path and play the green video in place of the red one.
  EXPECT_EQ(StoredLocalVideos(), (nlohmann::json{{"1", Cached("intro.mp4")}}));
  WatchToTheEnd();

  OpenVideo();
  EXPECT_EQ(server.Hits("/a/intro.mp4"), 2) << "the first video's file was replaced";
  EXPECT_EQ(ShownRed(), 0xff);
}

TEST_F(VideoPlayControlTest, TheCloseButtonEndsTheVideoAndGivesEverythingBack) {
  // Long enough that half a second of play is still mid-video, so the "end" below can come only
  // from the button.
  videos.clipSeconds = 30.0;
  control->tutorialVideo->SetVideoUrls({server.Url("/a/intro.mp4"), server.Url("/c/second.mp4")});
  OpenVideo();
  Seconds(0.5);
  ASSERT_TRUE(video->videoPlayer->isPlaying());
  ASSERT_TRUE(Click(kCloseButton)) << "the close button is above the touch lock: " << driver.lastFailure();
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
  EXPECT_FALSE(video->videoPlayer->isPlaying());
  EXPECT_EQ(videos.sound(), nullptr);
  ExpectNothingHeld();
  EXPECT_EQ(video->index, 1) << "the next view plays the next video";

  // Hiding the panel in mid-video closes it too.
  OpenVideo();
  control->videoPlayControl->SetActive(false);
  EXPECT_EQ(events.back(), "end");
  ExpectNothingHeld();
}

TEST_F(VideoPlayControlTest, TheVideoIsAsLoudAsTheLouderOfMusicAndEffects) {
  struct Case {
    float music;
    float effects;
    float heard;
  };
  control->tutorialVideo->SetVideoUrls({server.Url("/a/intro.mp4")});
  // The volumes are set before each opening. The list has one address, so each round shows the
  // same video, and the middle case expects max(0.3, 0.6) = 0.6.
  for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{0.3f, 0.6f, 0.6f}, Case{1.0f, 0.2f, 1.0f}}) {
    SoundManager::Instance->ChangeBgmVolume(c.music, false);
    SoundManager::Instance->ChangeEffectVolume(c.effects);
    OpenVideo();
    EXPECT_FLOAT_EQ(videos.volume(), c.heard) << c.music << " " << c.effects;
    ASSERT_TRUE(Click(kCloseButton));
  }
}

TEST_F(VideoPlayControlTest, ClosingDuringTheDownloadAbandonsIt) {
  control->tutorialVideo->SetVideoUrls({server.Url("/c/slow.mp4")});
  driver.Find(kVideoButton)->SetActive(true);
  ASSERT_TRUE(Click(kVideoButton));
  // Two frames let the download begin; the answer is still held back by the server's 300 ms.
  Frame(2);
  ASSERT_TRUE(Click(kCloseButton)) << driver.lastFailure();
  // Longer than the server's delay, so the late answer has had time to arrive. The second of
  // frames after it would then show a player that still acted on it.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  Seconds(1.0);
  // Closing raises "end" even though no "start" came before it.
  EXPECT_EQ(events, std::vector<std::string>{"end"});
  EXPECT_TRUE(videos.opened.empty());
  EXPECT_FALSE(std::filesystem::exists(Cached("slow.mp4")));
  ExpectNothingHeld();
}

TEST_F(VideoPlayControlTest, FailuresRaiseNoVideoAndEndTheVideoState) {
  struct Case {
    const char* name;
    std::string url;
    const char* logged;
  };
  // The first five fail before there is a file to play; the last downloads well and fails in the
  // player. For the unreachable port only the prefix is compared, not the reason that follows it.
  const std::vector<Case> cases = {
      {"not served", server.Url("/c/gone.mp4"), "Request = HTTP 404"},
      {"no server", "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/c/x.mp4", "Request = "},
      {"no file name", server.Url("/c/"), "Request = refused"},
      {"parent folder", server.Url("/c/.."), "Request = refused"},
      {"backslash", server.Url("/c/..\\..\\x.mp4"), "Request = refused"},
      {"player error", server.Url("/c/empty.mp4"), "cannot read video"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    control->tutorialVideo->SetVideoUrls({c.url});
    // A fresh capture for each case, so a message logged by an earlier one cannot satisfy this
    // one.
    log::ScopedCapture capture;
    driver.Find(kVideoButton)->SetActive(true);
    ASSERT_TRUE(Click(kVideoButton));
    ASSERT_TRUE(WaitFor([&] { return !events.empty(); }));
    // Exactly one event: a failed view reports neither a start nor an end.
    EXPECT_EQ(events, std::vector<std::string>{"no video"});
    EXPECT_TRUE(capture.Contains(c.logged));
    if (std::string(c.name) != "player error") {
      EXPECT_TRUE(capture.Contains("LoadVideo Error"));
    }
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(TopTipText(), kNoVideoTip);
    ASSERT_TRUE(AnswerTip("Close"));
    ExpectNothingHeld();
    EXPECT_EQ(video->index, 0) << "a failed view does not step";
  }
  EXPECT_EQ(StoredLocalVideos(), nlohmann::json::object()) << "a file that does not play is downloaded again";
  EXPECT_FALSE(std::filesystem::exists(saveFolder.path().parent_path() / "x.mp4"));
}

TEST_F(VideoPlayControlTest, AnEmptyListRaisesNoVideoAndAsksNothing) {
  // Called directly, and the event is expected before any frame has run. The half second
  // afterwards gives a stray request time to show up.
  video->PlayVideo();
  EXPECT_EQ(events, std::vector<std::string>{"no video"});
  Seconds(0.5);
  EXPECT_EQ(server.AllHits(), 0);
  EXPECT_TRUE(videos.opened.empty());
}

}  // namespace
}  // namespace leapgrid
