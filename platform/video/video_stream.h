// One open video file as its player reads it: the format, the pictures in
// time order and the sound as samples.
//
// A stream is made by a VideoBackend (video_backend.h) and read on the main
// thread, except ReadSound, which the sound device's thread calls. The FFmpeg
// stream decodes on a worker of its own a little ahead of what is asked for,
// so taking a frame never waits for the decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace leapgrid {

struct PixelImage;

// What the sound device wants: interleaved 16-bit samples at this rate.
// channels 0: the stream decodes no sound.
struct SoundFormat {
  int rate = 44100;
  int channels = 2;
};

struct VideoFormat {
  int width = 0;  // of the pictures the stream hands out (large videos are scaled down)
  int height = 0;
  double frameRate = 0.0;
  double duration = 0.0;  // seconds; 0 when the file does not say
  bool hasSound = false;
};

class VideoStream {
 public:
  enum class State {
    Opening,  // the file is being read; nothing is known yet
    Ready,    // format() is known and frames come
    Failed,   // error() says why; nothing more comes
  };

  virtual ~VideoStream() = default;

  virtual State state() const = 0;
  virtual std::string error() const = 0;
  // Valid once Ready.
  virtual VideoFormat format() const = 0;
  // When a frame newer than the last one taken is due at `time` (seconds
  // from the start), puts the newest such frame into `picture` (its size
  // and pixels; revision bumped), drops the older ones and returns true.
  virtual bool TakeFrame(double time, PixelImage& picture) = 0;
  // True once the file has no more frames, every frame was taken and the
  // last one's time has run out at `time`.
  virtual bool Ended(double time) const = 0;
  // Fills `count` samples (interleaved, in the SoundFormat the stream was
  // opened with) with the next sound, silence where none is decoded yet.
  // Called on the sound device's thread.
  virtual void ReadSound(int16_t* samples, size_t count) = 0;
};

}  // namespace leapgrid
