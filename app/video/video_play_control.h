// VideoPlayControl: the tutorial videos.
//
// Plays the videos whose addresses the remote settings give (videoUrls, set
// through the TutorialVideoPort), one per view, each view the next in the list. A
// video is downloaded once into the persistent data folder, under the last
// part of its address, and played from there on later views, also after a
// restart: the files downloaded are kept in the preference "LocalVideo" (the
// video's position in the list, as decimal text, to its path, in JSON).
//
// While a video plays the game is paused under "Video", the touch lock holds
// "Video" and the music is muted; the video's own sound is as loud as the
// louder of the settings' music and effect volumes (silent with both
// switched off). The end of the video, CloseVideo (the
// panel's close button) and an error give all three back, also when they
// were not taken yet; hiding the player's object in mid-video closes it.
//
// A cached file counts for the position it was downloaded for: when two
// addresses end in the same name the later download replaces the file, and
// the other position downloads its own again when its turn comes. A file
// name that could reach outside the data folder (empty, ".", ".." or with a
// backslash) is refused like a failed download. A file the player cannot
// play is no longer counted as cached, so the next view downloads it again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/net/web_request.h"
#include "play/video_port.h"

namespace leapgrid {

class HttpClient;
class PreferenceStore;
class VideoPlayer;

class VideoPlayControl : public Component, public TutorialVideoPort {
 public:
  // The pause reason and the touch-lock reason.
  static constexpr const char* kVideoReason = "Video";
  static constexpr const char* kLocalVideoKey = "LocalVideo";
  static constexpr const char* kLoadError = "LoadVideo Error";
  // A download that takes longer in all, or brings more, counts as failed.
  static constexpr double kDownloadSeconds = 300.0;
  static constexpr size_t kMostVideoBytes = size_t{256} << 20;

  Handle<VideoPlayer> videoPlayer;
  std::vector<std::string> videoUrls;
  int32_t index = 0;
  std::string url;
  bool isPlayAwake = true;
  Event<> onPlayStart;
  Event<> onPlayEnd;
  Event<> onNoVideo;
  std::map<int32_t, std::string> localVideoUrls;
  bool hasInit = false;

  // Seams: the transport (the engine's client when null), the preference
  // store (the shared one when null), the folder (the persistent data folder
  // when empty).
  HttpClient* http = nullptr;
  PreferenceStore* preferences = nullptr;
  std::filesystem::path dataFolder;

  void PlayVideo();
  void CloseVideo();
  void SetVideoUrls(std::vector<std::string> urls) override { videoUrls = std::move(urls); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine LoadVideo();
  void OnStarted();
  void OnReachedEnd();
  void ErrorReceived(const std::string& message);
  void ForgetUnplayableFile();
  void StopLoading();
  void StoreLocalVideos();
  PreferenceStore& Preferences() const;

  RoutineHandle loading_;
  WebRequestPtr download_;
  // The downloaded file being written: empty, or why it failed.
  std::future<std::string> writing_;
  // The start handler ran and nothing closed the video since.
  bool isShowing_ = false;
};

}  // namespace leapgrid
