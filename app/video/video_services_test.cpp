// The tutorial videos against the real leapgrid-services: the title data of
// its backend lists our own campaign videos, the first is downloaded from its
// statistics server, decoded with FFmpeg and shown, and plays from the data
// folder when the services are gone.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/video/video_panel.h"
#include "app/video/video_play_control.h"
#include "cloud/cloud_manager.h"
#include "platform/backend/http_backend_client.h"
#include "platform/net/curl_http_client.h"
#include "platform/render/pixel_image.h"
#include "platform/ui/button.h"
#include "platform/video/ffmpeg_video_stream.h"
#include "platform/video/video_backend.h"
#include "platform/video/video_player.h"
#include "play/game_flow_fixture.h"
#include "services/app/service_process.h"

namespace leapgrid {
namespace {

// Real decoding without a sound device.
class DecodingBackend final : public VideoBackend {
 public:
  std::unique_ptr<VideoStream> Open(const std::filesystem::path& file) override {
    return OpenFfmpegVideo(file, SoundFormat{0, 0});
  }
  void SetSound(VideoStream*, float) override {}
};

class VideoServicesTest : public testing::GameFlowTest {
 protected:
  VideoServicesTest() {
    VideoOutput::SetBackend(std::make_unique<DecodingBackend>());
    http.Attach(engine);
    Build();
    CloudManager::Instance->backend = &backend;
    video = &AddVideoPanel(*main.uiManager, *main.gameControl);
    video->preferences = &preferences;
    video->dataFolder = saveFolder.path();
    video->onPlayStart.Add([this] { ++starts; });
    video->onPlayEnd.Add([this] { ++ends; });
    GameDataManager::guide.roleTip = true;
    Frame();
  }
  ~VideoServicesTest() override { VideoOutput::SetBackend(nullptr); }

  bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void View() {
    const int before = starts;
    ASSERT_TRUE(Click("Canvas/StartPanel/StartPanelDefault/VideoButton")) << driver.lastFailure();
    ASSERT_TRUE(WaitFor([&] { return starts > before; }));
  }
  const PixelImage& Picture() { return *engine.resources().Load<PixelImage>(VideoPlayer::kDefaultPicture); }

  ScopedTempFolder serviceData{"leapgrid-video-services"};
  services::testing::ServiceProcess service{{"--data-dir", serviceData.path().string()}};
  CurlHttpClient http;
  HttpBackendClient backend{http, "http://127.0.0.1:" + std::to_string(service.backendPort())};
  VideoPlayControl* video = nullptr;
  int starts = 0;
  int ends = 0;
};

TEST_F(VideoServicesTest, TheTitleDataListsOurVideosWhichAreDownloadedOnceAndThenPlayFromTheFolder) {
  // The login at start brings the title data, which shows the button.
  ASSERT_TRUE(WaitFor([this] { return IsActive(ui->videoButton->gameObject().handle()); }));
  const std::string stats = "http://127.0.0.1:" + std::to_string(service.statsPort());
  ASSERT_EQ(video->videoUrls.size(), 3u);
  EXPECT_EQ(video->videoUrls[0], stats + "/Video/campaign_01.mp4");
  View();
  EXPECT_EQ(Picture().width, 360);
  EXPECT_EQ(Picture().height, 640);
  EXPECT_TRUE(GameTools::IsPause());
  // Two seconds in (the decoder has real time to keep up), the level is on
  // the picture: a dark sky with lighter ground in it.
  for (int frame = 0; frame < 120; ++frame) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(video->videoPlayer->isPlaying()) << "it lasts more than two seconds";
  int light = 0;
  int dark = 0;
  for (int y = 0; y < Picture().height; y += 8) {
    for (int x = 0; x < Picture().width; x += 8) {
      const uint8_t* p = Picture().At(x, y);
      const int sum = p[0] + p[1] + p[2];
      light += sum > 300 ? 1 : 0;
      dark += sum < 200 ? 1 : 0;
    }
  }
  EXPECT_GT(light, 20);
  EXPECT_GT(dark, 1000);
  ASSERT_TRUE(Click("Canvas/VideoPanel/VideoCloseButton")) << driver.lastFailure();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(GameTools::IsPause());

  // The next views step through the other two.
  for (const char* name : {"campaign_02.mp4", "campaign_03.mp4"}) {
    View();
    EXPECT_EQ(video->videoPlayer->url, (saveFolder.path() / name).string());
    ASSERT_TRUE(Click("Canvas/VideoPanel/VideoCloseButton"));
  }

  // Then the first again, from the file: the services are gone.
  service.Stop();
  View();
  EXPECT_EQ(video->videoPlayer->url, (saveFolder.path() / "campaign_01.mp4").string());
  // Played to its end: a few seconds of real decoding.
  ASSERT_TRUE(WaitFor([&] { return ends == 4; }));
  EXPECT_EQ(starts, 4);
  EXPECT_FALSE(GameTools::IsPause());
  EXPECT_FALSE(ui->IsStopTouch());
}

}  // namespace
}  // namespace leapgrid
