/*
 * Play opens a stream, and Update then polls its state, copies due frames into the picture and
 * raises the events. Sound starts with the first frame and is switched off before a stream is
 * destroyed or replaced, because the backend may be reading it on the sound device's thread.
 */
#include "platform/video/video_player.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/render/pixel_image.h"
#include "platform/video/video_backend.h"

namespace leapgrid {

// Copies the settings only; the copy has no stream, picture or listeners until it gets its own.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other),
      url(other.url),
      isLooping(other.isLooping),
      targetPicture(other.targetPicture),
      volume(other.volume) {}

VideoPlayer::~VideoPlayer() { Close(); }

void VideoPlayer::Awake() {
  picture_ = engine().resources().Load<PixelImage>(targetPicture);
  if (!picture_) {
    // One black pixel until the first frame, so the picture is drawn from the start.
    picture_ = std::make_shared<PixelImage>(1, 1);
    picture_->rgba = {0, 0, 0, 255};
    engine().resources().Add(targetPicture, picture_);
  }
}

void VideoPlayer::Play() {
  if (!gameObject().activeInHierarchy()) return;
  if (stream_ && paused_) {
    paused_ = false;
    // If it was paused before its first frame, it stays silent until Update shows one.
    SetSoundHeard(shown_);
    return;
  }
  Close();
  restarted_ = false;
  Open();
}

void VideoPlayer::Pause() {
  if (!stream_) return;
  paused_ = true;
  SetSoundHeard(false);
}

void VideoPlayer::Stop() {
  Close();
  if (picture_) {
    std::fill(picture_->rgba.begin(), picture_->rgba.end(), uint8_t{0});
    for (size_t i = 3; i < picture_->rgba.size(); i += 4) picture_->rgba[i] = 255;
    ++picture_->revision;
  }
}

void VideoPlayer::Open() {
  stream_ = VideoOutput::Backend().Open(url);
  time_ = 0.0;
  shown_ = false;
  paused_ = false;
  finished_ = false;
}

// time_ is kept, so playTime still tells the last position until the next Open.
void VideoPlayer::Close() {
  SetSoundHeard(false);
  stream_.reset();
  shown_ = false;
  paused_ = false;
  finished_ = false;
}

void VideoPlayer::SetSoundHeard(bool heard) {
  // A player that is already silent makes no call here, so its Close cannot cut another player's
  // sound on the shared backend.
  if (heard == soundHeard_) return;
  soundHeard_ = heard;
  VideoOutput::Backend().SetSound(heard ? stream_.get() : nullptr, volume);
}

void VideoPlayer::Update() {
  if (!stream_ || paused_ || finished_) return;
  switch (stream_->state()) {
    case VideoStream::State::Opening:
      return;
    case VideoStream::State::Failed: {
      // Copied because Close destroys the stream; Close comes before the event so that a listener
      // may call Play again.
      const std::string why = stream_->error();
      Close();
      errorReceived.Invoke(*this, why);
      return;
    }
    case VideoStream::State::Ready:
      break;
  }
  if (!shown_) {
    // The clock starts with the first picture, and the sound with it.
    if (!picture_ || !stream_->TakeFrame(0.0, *picture_)) return;
    shown_ = true;
    time_ = 0.0;
    SetSoundHeard(true);
    if (!restarted_) started.Invoke(*this);
    return;
  }
  time_ += time().unscaledDeltaTime();
  stream_->TakeFrame(time_, *picture_);
  if (!stream_->Ended(time_)) return;
  if (isLooping) {
    SetSoundHeard(false);
    Open();
    restarted_ = true;
  } else {
    finished_ = true;
    SetSoundHeard(false);
  }
  // Comes last, with the state settled: a listener may destroy this player, so nothing may touch
  // it afterwards.
  loopPointReached.Invoke(*this);
}

void VideoPlayer::OnDisable() { Close(); }

void VideoPlayer::OnDestroy() { Close(); }

}  // namespace leapgrid
