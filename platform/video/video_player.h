// VideoPlayer: the engine's video player component.
//
// Plays the file at `url` into a picture that the UI shows: the frames go
// into a PixelImage added to the engine's Resources under `targetPicture`,
// so an Image whose sprite is that name shows the video. Its sound goes to
// the process's video backend (VideoOutput).
//
// The clock is real time (the game is usually paused while a video plays):
// each frame update shows the newest frame that is due, so a video keeps its
// own rate at any frame rate. Play() opens the file; `started` is raised in
// the update that shows the first frame, `loopPointReached` when the last
// frame's time has run out (then it starts again when isLooping, else it
// stops on the last frame), and `errorReceived` when the file cannot be read
// (then it stops). Listeners may Stop, Play or destroy the player.
// Deactivating the object stops it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/video/video_stream.h"

namespace leapgrid {

struct PixelImage;

class VideoPlayer : public Component {
 public:
  static constexpr const char* kDefaultPicture = "VideoPicture";

  VideoPlayer() = default;
  VideoPlayer(const VideoPlayer& other);
  VideoPlayer& operator=(const VideoPlayer&) = delete;
  ~VideoPlayer() override;

  // The file to play; read by Play().
  std::string url;
  bool isLooping = false;
  // Resource name of the picture the frames go into.
  std::string targetPicture = kDefaultPicture;
  // Of the sound, 0..1; read when the sound starts or goes on after Pause.
  float volume = 1.0f;

  Event<VideoPlayer&> started;
  Event<VideoPlayer&> loopPointReached;
  Event<VideoPlayer&, const std::string&> errorReceived;

  // Opens `url` and plays it from the start; after Pause, goes on where it
  // stopped. Does nothing while the object is inactive.
  void Play();
  // Holds the picture and the sound; Play goes on.
  void Pause();
  // Closes the file and clears the picture to black.
  void Stop();

  // Opened and not paused (also while the file is still being read).
  bool isPlaying() const { return stream_ && !paused_ && !finished_; }
  bool isPaused() const { return stream_ && paused_; }
  // Seconds since the first frame was shown.
  double playTime() const { return time_; }
  // The picture; null before the component wakes.
  const std::shared_ptr<PixelImage>& picture() const { return picture_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Open();
  void Close();
  void SetSoundHeard(bool heard);

  std::unique_ptr<VideoStream> stream_;
  std::shared_ptr<PixelImage> picture_;
  double time_ = 0.0;
  bool shown_ = false;     // the first frame of this view is up
  bool restarted_ = false;  // opened again by a loop: no second `started`
  bool paused_ = false;
  bool finished_ = false;   // stopped on the last frame
  bool soundHeard_ = false;
};

}  // namespace leapgrid
