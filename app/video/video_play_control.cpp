/*
 * Plays the videos of a list one after another, downloading a file once and reusing it from the
 * data folder. PlayVideo picks the address and starts LoadVideo, which fetches and stores the file
 * if needed, hands its path to the player and starts it a frame later. From there the player's
 * events lead: a start pauses the game, blocks touch and mutes the music, and the end, a close or
 * an error undoes this. The index ties the steps together, being both the place in the list and
 * the key of the remembered file.
 */
#include "app/video/video_play_control.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <utility>

#include "app/shared/game_tools.h"
#include "audio/sound_manager.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/net/http_client.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"
#include "platform/store/preferences.h"
#include "platform/video/video_player.h"
#include "play/game_control.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

// The last part of the address names the file in the data folder; nothing
// in it may lead elsewhere.
bool IsSafeFileName(const std::string& name) {
  // The caller has cut the name after the last '/', so what remains to refuse are backslashes, the
  // dot names, an empty name and embedded null characters.
  return !name.empty() && name != "." && name != ".." && name.find('\\') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::map<int32_t, std::string> ParseLocalVideos(const std::string& stored) {
  std::map<int32_t, std::string> videos;
  if (stored.empty()) return videos;
  // Parsing without exceptions: broken text yields a value that is not an object and so ends up as
  // an empty map.
  const nlohmann::json json = nlohmann::json::parse(stored, nullptr, false);
  if (!json.is_object()) {
    log::Info("LocalVideo is not a JSON object: " + stored);
    return videos;
  }
  for (const auto& [key, value] : json.items()) {
    int32_t position = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), position);
    // The whole key must be a number; for "12x" the end stops at the x and the entry is skipped.
    if (error == std::errc() && end == key.data() + key.size() && value.is_string()) {
      videos[position] = value.get<std::string>();
    }
  }
  return videos;
}

// The video's sound holds music and effects alike.
float VideoVolume() {
  const SoundManager* sound = SoundManager::Instance;
  // The louder setting wins, so the video stays audible with the music alone turned off.
  return sound ? std::max(sound->bgmVolume, sound->effectVolume) : 1.0f;
}

void EndVideoState() {
  GameTools::GameResume(VideoPlayControl::kVideoReason);
  if (UiManager* ui = UiManager::Instance) ui->ResumeTouch(VideoPlayControl::kVideoReason);
  if (SoundManager* sound = SoundManager::Instance) sound->MuteBGM(false);
}

}  // namespace

void VideoPlayControl::Awake() { localVideoUrls = ParseLocalVideos(Preferences().GetString(kLocalVideoKey)); }

void VideoPlayControl::OnEnable() {
  if (isPlayAwake) PlayVideo();
}

void VideoPlayControl::OnDestroy() {
  GameControl* control = GameControl::Instance;
  // Game control holds a plain pointer, which must not outlive this component.
  if (control && control->tutorialVideo == this) control->tutorialVideo = &NullTutorialVideo::Shared();
}

void VideoPlayControl::OnDisable() {
  StopLoading();
  if (isShowing_) CloseVideo();
}

PreferenceStore& VideoPlayControl::Preferences() const {
  return preferences ? *preferences : PreferenceStore::Shared();
}

void VideoPlayControl::PlayVideo() {
  VideoPlayer* player = videoPlayer.Get();
  // The player's events are hooked up once; a second time would handle each event twice.
  if (!hasInit && player) {
    // Through a handle: the player may outlive this component.
    const Handle<VideoPlayControl> self(this);
    player->loopPointReached.Add([self](VideoPlayer&) {
      if (VideoPlayControl* control = self.Get()) control->OnReachedEnd();
    });
    player->errorReceived.Add([self](VideoPlayer&, const std::string& message) {
      if (VideoPlayControl* control = self.Get()) {
        control->ForgetUnplayableFile();
        control->ErrorReceived(message);
      }
    });
    player->started.Add([self](VideoPlayer&) {
      if (VideoPlayControl* control = self.Get()) control->OnStarted();
    });
    hasInit = true;
  }
  // After the last of three videos index is 3, so the list starts again at 0.
  if (index < 0 || index >= static_cast<int32_t>(videoUrls.size())) {
    index = 0;
    if (videoUrls.empty()) {
      onNoVideo.Invoke();
      return;
    }
  }
  url = videoUrls[static_cast<size_t>(index)];
  StopLoading();
  loading_ = StartCoroutine(LoadVideo());
}

Routine VideoPlayControl::LoadVideo() {
  const std::string name = url.substr(url.rfind('/') + 1);
  if (!IsSafeFileName(name)) {
    log::Info("Request = refused the video file name \"" + name + "\"");
    // Cleared first, because ErrorReceived calls StopLoading, which would otherwise stop the
    // routine that is running right now.
    loading_ = {};
    ErrorReceived(kLoadError);
    co_return;
  }
  const std::filesystem::path folder = dataFolder.empty() ? PersistentDataPath() : dataFolder;
  const std::string path = (folder / name).string();
  const auto cached = localVideoUrls.find(index);
  std::error_code ignored;
  // A remembered file counts only if it is still on disk under the expected path; the error_code
  // overload keeps exists() from throwing.
  if (cached == localVideoUrls.end() || cached->second != path || !std::filesystem::exists(path, ignored)) {
    HttpClient* client = http ? http : HttpClient::Of(engine());
    if (!client) {
      log::Info("Request = no HTTP client");
      loading_ = {};
      ErrorReceived(kLoadError);
      co_return;
    }
    HttpRequest request = HttpRequest::Get(url, kDownloadSeconds);
    request.maxAnswerBytes = kMostVideoBytes;
    download_ = client->Send(std::move(request));
    WebRequest* pending = download_.get();
    co_await WaitUntil([pending] { return pending->isDone(); });
    const WebRequestPtr answer = std::move(download_);
    std::string failure;
    if (answer->result() != WebRequest::Result::Success) failure = answer->error();
    if (failure.empty()) {
      log::Info("Video Done - True");
      // Megabytes that wait for the disk: a worker writes them, no frame waits.
      writing_ = std::async(std::launch::async, [path, bytes = answer->text()]() -> std::string {
        // A store error becomes its text here, and an empty string means the write succeeded.
        try {
          WriteFileAtomically(path, bytes);
          return {};
        } catch (const StoreIoError& error) {
          return error.what();
        }
      });
      std::future<std::string>* written = &writing_;
      co_await WaitUntil(
          [written] { return written->wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
      failure = writing_.get();
    }
    if (!failure.empty()) {
      log::Info("Request = " + failure);
      loading_ = {};
      ErrorReceived(kLoadError);
      co_return;
    }
    log::Info(path);
    // The file now holds this position's video, whatever it held before.
    std::erase_if(localVideoUrls, [&path](const auto& entry) { return entry.second == path; });
    localVideoUrls[index] = path;
    StoreLocalVideos();
  }
  VideoPlayer* player = videoPlayer.Get();
  if (!player) {
    loading_ = {};
    ErrorReceived("no video player");
    co_return;
  }
  player->url = path;
  player->volume = VideoVolume();
  co_await NextFrame();
  // Looked up again, as the player may have gone during the frame's wait.
  if (VideoPlayer* still = videoPlayer.Get()) still->Play();
  loading_ = {};
}

void VideoPlayControl::StoreLocalVideos() {
  nlohmann::json json = nlohmann::json::object();
  // JSON keys are text, so positions are written as such and parsed back in ParseLocalVideos.
  for (const auto& [position, path] : localVideoUrls) json[std::to_string(position)] = path;
  Preferences().SetString(kLocalVideoKey, json.dump());
}

void VideoPlayControl::OnStarted() {
  isShowing_ = true;
  onPlayStart.Invoke();
  GameTools::GamePause(kVideoReason);
  if (UiManager* ui = UiManager::Instance) ui->StopTouch(kVideoReason);
  if (SoundManager* sound = SoundManager::Instance) sound->MuteBGM(true);
  // Moved on only now, so a video that failed to start is tried again next time.
  ++index;
}

void VideoPlayControl::OnReachedEnd() {
  VideoPlayer* player = videoPlayer.Get();
  if (!player || !player->isLooping) CloseVideo();
}

void VideoPlayControl::CloseVideo() {
  // Cleared before the event: a handler that hides the panel brings in OnDisable, which would
  // otherwise close the video a second time.
  isShowing_ = false;
  if (VideoPlayer* player = videoPlayer.Get()) player->Stop();
  onPlayEnd.Invoke();
  EndVideoState();
  StopLoading();
}

void VideoPlayControl::ErrorReceived(const std::string& message) {
  isShowing_ = false;
  onNoVideo.Invoke();
  log::Info(message);
  EndVideoState();
  StopLoading();
}

void VideoPlayControl::ForgetUnplayableFile() {
  // The player fails before it starts, so index is still the one it tried.
  if (localVideoUrls.erase(index) > 0) StoreLocalVideos();
}

void VideoPlayControl::StopLoading() {
  // The routine is stopped before its download is released, since its wait looks at the request
  // through a plain pointer. A file write already under way is not cancelled.
  if (loading_) StopCoroutine(loading_);
  loading_ = {};
  if (download_) download_->Abort();
  download_.reset();
}

}  // namespace leapgrid
