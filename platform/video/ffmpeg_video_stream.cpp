/*
 * Plays a video file through a worker thread that opens it, decodes pictures and sound ahead of
 * time and sleeps when enough is ready. Pictures wait in a queue ordered by time, from which
 * TakeFrame hands out the newest one due; sound waits in a ring buffer that ReadSound empties.
 * Both sides meet under mutex_, and taking something wakes the worker through wake_. State goes
 * from Opening to Ready once the format is known, or to Failed with an error text.
 */
#include "platform/video/ffmpeg_video_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/render/pixel_image.h"

namespace leapgrid {
namespace {

// Pictures kept decoded ahead of the one shown, and the most ever kept (when
// the sound needs packets that lie behind more pictures).
constexpr size_t kFramesAhead = 6;
constexpr size_t kMostFrames = 16;
// Sound decoded ahead of the device, and the most kept when nobody listens.
constexpr double kSoundAheadSeconds = 0.5;
constexpr double kSoundCapacitySeconds = 4.0;
// A sound track that starts later than the pictures is padded with silence, up to this.
constexpr double kMostLeadingSilence = 2.0;
constexpr double kDefaultFrameRate = 25.0;
constexpr int kDecoderThreads = 2;
constexpr size_t kScaleAlign = 64;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct InputCloser {
  // The FFmpeg function wants the address of a pointer so it can null it; here that is the
  // by-value parameter, which is why its address can be taken. The codec, frame, packet and
  // resampler deleters do the same.
  void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct CodecFreer {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ResamplerFreer {
  void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;

// Returns null on any failure; the context is owned from the moment it is allocated, so an early
// return frees it. Thread count and time base have to be set before avcodec_open2.
CodecPtr OpenDecoder(const AVStream& stream, const AVCodec* codec) {
  if (!codec) return nullptr;
  CodecPtr context(avcodec_alloc_context3(codec));
  if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) return nullptr;
  context->thread_count = kDecoderThreads;
  context->pkt_timebase = stream.time_base;
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return context;
}

class FfmpegVideoStream final : public VideoStream {
 public:
  FfmpegVideoStream(std::filesystem::path file, SoundFormat sound) : file_(std::move(file)), sound_(sound) {
    if (sound_.channels > 0 && sound_.rate > 0) {
      // At 48000 Hz and 2 channels this is 192000 * 2 = 384000 samples. The size is a multiple of
      // the channel count, so wrapping round does not swap channels.
      ring_.resize(static_cast<size_t>(sound_.rate * kSoundCapacitySeconds) * static_cast<size_t>(sound_.channels));
    } else {
      sound_.channels = 0;
    }
    // Started last, because the worker reads sound_ and ring_ without waiting for the constructor.
    worker_ = std::thread([this] { Run(); });
  }

  ~FfmpegVideoStream() override {
    {
      // Setting the flag under the lock keeps the worker from testing its wait condition, missing
      // the change and then sleeping through the notification. The join must finish before the
      // members the worker uses are destroyed.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  State state() const override {
    std::lock_guard lock(mutex_);
    return state_;
  }
  std::string error() const override {
    std::lock_guard lock(mutex_);
    return error_;
  }
  VideoFormat format() const override {
    std::lock_guard lock(mutex_);
    return format_;
  }

  bool TakeFrame(double time, PixelImage& picture) override {
    {
      std::lock_guard lock(mutex_);
      // Counts the pictures already due and shows the last of them. With pictures at 0.00, 0.04,
      // 0.08 and 0.12 and a time of 0.09, due is 3: the one at 0.08 is shown, the two before it
      // are dropped and 0.12 stays queued. With none due, `picture` is left untouched.
      size_t due = 0;
      while (due < frames_.size() && frames_[due].time <= time) ++due;
      if (due == 0) return false;
      Frame& frame = frames_[due - 1];
      // The caller's old pixels are recycled before being overwritten, but only at the same size;
      // an empty picture on the first call adds nothing.
      if (picture.rgba.size() == frame.rgba.size()) spare_.push_back(std::move(picture.rgba));
      picture.width = format_.width;
      picture.height = format_.height;
      picture.rgba = std::move(frame.rgba);
      ++picture.revision;
      for (size_t i = 0; i + 1 < due; ++i) spare_.push_back(std::move(frames_[i].rgba));
      frames_.erase(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(due));
    }
    wake_.notify_all();
    return true;
  }

  bool Ended(double time) const override {
    std::lock_guard lock(mutex_);
    // An empty queue is not enough, since the worker may just be behind or the last picture still
    // on show. At 25 pictures a second, a last picture at 9.96 ends at 10.00. A failed stream does
    // not count as ended.
    return state_ == State::Ready && decodeDone_ && frames_.empty() && time >= lastEnd_;
  }

  void ReadSound(int16_t* samples, size_t count) override {
    size_t copied = 0;
    {
      std::lock_guard lock(mutex_);
      // Without sound the ring is empty, and the modulo below would divide by zero.
      if (!ring_.empty()) {
        copied = std::min(count, buffered_);
        for (size_t i = 0; i < copied; ++i) samples[i] = ring_[(readAt_ + i) % ring_.size()];
        readAt_ = (readAt_ + copied) % ring_.size();
        buffered_ -= copied;
      }
    }
    // Whatever the ring could not supply becomes silence, so the caller gets a full buffer even
    // while decoding lags.
    std::fill(samples + copied, samples + count, int16_t{0});
    if (copied > 0) wake_.notify_all();
  }

 private:
  struct Frame {
    double time = 0.0;
    std::vector<uint8_t> rgba;
  };

  void Fail(std::string why) {
    std::lock_guard lock(mutex_);
    state_ = State::Failed;
    error_ = std::move(why);
  }

  void Run() {
    // An exception leaving a thread's function would end the program, so it becomes a Failed state
    // instead.
    try {
      Decode();
    } catch (const std::exception& error) {
      Fail("cannot decode video " + file_.string() + ": " + error.what());
    }
  }

  void Decode() {
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, file_.c_str(), nullptr, nullptr);
    if (rc < 0) return Fail("cannot open video " + file_.string() + ": " + AvError(rc));
    // Owned only after a successful open, since avformat_open_input leaves no context behind when
    // it fails.
    std::unique_ptr<AVFormatContext, InputCloser> input(raw);
    rc = avformat_find_stream_info(input.get(), nullptr);
    if (rc < 0) return Fail("cannot read video " + file_.string() + ": " + AvError(rc));

    const AVCodec* videoCodec = nullptr;
    videoIndex_ = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (videoIndex_ < 0) return Fail("no picture in video " + file_.string());
    const AVStream& pictures = *input->streams[videoIndex_];
    video_ = OpenDecoder(pictures, videoCodec);
    if (!video_ || video_->width <= 0 || video_->height <= 0) {
      return Fail("cannot decode the pictures of video " + file_.string());
    }
    // Comes before the format is filled in, because hasSound depends on whether audio_ was set. A
    // sound track that cannot be opened leaves the video silent rather than failed.
    if (sound_.channels > 0) OpenSound(*input);

    VideoFormat format;
    // Only ever shrinks: the longer side is brought down to kLongestSide and the other follows in
    // proportion, staying at least 1 pixel in a very thin video.
    const double scale = std::min(1.0, static_cast<double>(kLongestSide) / std::max(video_->width, video_->height));
    format.width = std::max(1, static_cast<int>(std::lround(video_->width * scale)));
    format.height = std::max(1, static_cast<int>(std::lround(video_->height * scale)));
    const AVRational rate = av_guess_frame_rate(input.get(), input->streams[videoIndex_], nullptr);
    // Must stay above zero, as PushPicture divides by it to get a picture's length.
    format.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : kDefaultFrameRate;
    format.duration = input->duration != AV_NOPTS_VALUE ? static_cast<double>(input->duration) / AV_TIME_BASE : 0.0;
    format.hasSound = audio_ != nullptr;
    videoTimeBase_ = av_q2d(pictures.time_base);
    // Picture and sound times are both counted from here. With a time base of 1/90000 and a start
    // time of 126000, the origin is 1.4 seconds.
    origin_ = pictures.start_time != AV_NOPTS_VALUE ? static_cast<double>(pictures.start_time) * videoTimeBase_ : 0.0;
    if (audio_) audioTimeBase_ = av_q2d(input->streams[audioIndex_]->time_base);
    {
      // Published before any picture is decoded, because PushPicture reads format_ for its size
      // and rate. A Ready stream can therefore have no picture yet.
      std::lock_guard lock(mutex_);
      format_ = format;
      state_ = State::Ready;
    }

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    frame_.reset(av_frame_alloc());
    if (!packet || !frame_) return Fail("out of memory decoding " + file_.string());
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || NeedsMore(); });
        if (stop_) return;
      }
      if (av_read_frame(input.get(), packet.get()) < 0) break;  // the end, or a damaged rest
      if (packet->stream_index == videoIndex_) {
        DecodePictures(packet.get());
      } else if (audio_ && packet->stream_index == audioIndex_) {
        DecodeSound(packet.get());
      }
      av_packet_unref(packet.get());
      if (Stopping()) return;
    }
    // A null packet makes the decoder give up the pictures it still holds back. decodeDone_ is set
    // only after this, or Ended could come true before the last pictures are queued.
    DecodePictures(nullptr);
    if (audio_) DecodeSound(nullptr);
    std::lock_guard lock(mutex_);
    decodeDone_ = true;
    // Ready was announced before decoding began, so a file that opens but yields no picture
    // changes to Failed here.
    if (pictureCount_ == 0 && state_ == State::Ready) {
      state_ = State::Failed;
      error_ = "no picture decoded from video " + file_.string();
    }
  }

  void OpenSound(AVFormatContext& input) {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(&input, AVMEDIA_TYPE_AUDIO, -1, videoIndex_, &codec, 0);
    if (index < 0) return;
    CodecPtr audio = OpenDecoder(*input.streams[index], codec);
    if (!audio || audio->sample_rate <= 0 || audio->ch_layout.nb_channels <= 0) return;
    AVChannelLayout in{};
    // Such a track gives only its channel count, so the usual layout for that count is assumed,
    // stereo for 2.
    if (audio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_default(&in, audio->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&in, &audio->ch_layout) < 0) {
      return;
    }
    AVChannelLayout out{};
    av_channel_layout_default(&out, sound_.channels);
    SwrContext* raw = nullptr;
    const int rc = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, sound_.rate, &in, audio->sample_fmt,
                                       audio->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    std::unique_ptr<SwrContext, ResamplerFreer> resampler(raw);
    if (rc < 0 || swr_init(resampler.get()) < 0) return;
    // The three members are set together once everything has worked, so a non-null audio_ implies
    // a resampler and a valid index.
    audio_ = std::move(audio);
    resampler_ = std::move(resampler);
    audioIndex_ = index;
  }

  bool Stopping() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  // Called with the lock held.
  bool NeedsMore() const {
    if (frames_.size() < kFramesAhead) return true;
    // Counted in samples over all channels, like buffered_: at 48000 Hz stereo it is 0.5 * 48000 *
    // 2 = 48000. Below that, reading goes on past 6 queued pictures, up to 16.
    const double soundAhead = kSoundAheadSeconds * sound_.rate * sound_.channels;
    return audio_ && static_cast<double>(buffered_) < soundAhead && frames_.size() < kMostFrames;
  }

  void DecodePictures(const AVPacket* packet) {
    if (avcodec_send_packet(video_.get(), packet) < 0 && packet) return;  // a damaged packet is skipped
    // One packet may give no picture or several, so the decoder is drained before the next packet
    // is sent.
    while (avcodec_receive_frame(video_.get(), frame_.get()) >= 0) {
      PushPicture(*frame_);
      av_frame_unref(frame_.get());
      if (Stopping()) return;
    }
  }

  void PushPicture(const AVFrame& decoded) {
    // format() takes the lock, so PushPicture must not be called with it held.
    const VideoFormat format = this->format();
    const double frameSeconds = 1.0 / format.frameRate;
    double time = decoded.best_effort_timestamp != AV_NOPTS_VALUE
                      ? static_cast<double>(decoded.best_effort_timestamp) * videoTimeBase_ - origin_
                      : lastTime_ + frameSeconds;
    // The first picture opens the video; later ones never go back in time.
    time = pictureCount_ == 0 ? 0.0 : std::max(time, lastTime_);
    // sws_getCachedContext either returns the context it was given or frees it and makes a new
    // one, so ownership is released first and taken back from the result. This also copes with a
    // size or pixel format that changes midway.
    scaler_.reset(sws_getCachedContext(scaler_.release(), decoded.width, decoded.height,
                                       static_cast<AVPixelFormat>(decoded.format), format.width, format.height,
                                       AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler_) return;
    std::vector<uint8_t> rgba;
    {
      std::unique_lock lock(mutex_);
      // Waits again although Decode already did, because a single packet or the final flush can
      // bring several pictures. The lock is dropped before the slow scaling.
      wake_.wait(lock, [this] { return stop_ || frames_.size() < kMostFrames; });
      if (stop_) return;
      if (!spare_.empty()) {
        rgba = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    // The scaler writes whole blocks, past the end of a row and of the last
    // one: it scales into a padded picture of its own, copied out row by row.
    const size_t row = static_cast<size_t>(format.width) * 4;
    // Rounds up to a multiple of 64: a width of 100 has rows of 400 bytes and a stride of 448. At
    // a height of 50 the buffer then holds 448 * 51 + 64 = 22912 bytes.
    const size_t stride = (row + kScaleAlign - 1) / kScaleAlign * kScaleAlign;
    scaled_.resize(stride * static_cast<size_t>(format.height + 1) + kScaleAlign);
    uint8_t* target[4] = {scaled_.data(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {static_cast<int>(stride), 0, 0, 0};
    sws_scale(scaler_.get(), decoded.data, decoded.linesize, 0, decoded.height, target, targetStride);
    rgba.resize(row * static_cast<size_t>(format.height));
    for (int y = 0; y < format.height; ++y) {
      std::memcpy(rgba.data() + row * static_cast<size_t>(y), scaled_.data() + stride * static_cast<size_t>(y), row);
    }
    lastTime_ = time;
    ++pictureCount_;
    // The queue and lastEnd_ change under one lock, since Ended reads them together.
    std::lock_guard lock(mutex_);
    frames_.push_back(Frame{time, std::move(rgba)});
    lastEnd_ = time + frameSeconds;
  }

  void DecodeSound(const AVPacket* packet) {
    if (avcodec_send_packet(audio_.get(), packet) < 0 && packet) return;
    while (avcodec_receive_frame(audio_.get(), frame_.get()) >= 0) {
      if (!soundStarted_) {
        soundStarted_ = true;
        if (frame_->best_effort_timestamp != AV_NOPTS_VALUE) {
          // With an origin of 1.4, sound starting at 1.9 gets half a second of silence in front,
          // which keeps it in step with the pictures.
          const double lead = static_cast<double>(frame_->best_effort_timestamp) * audioTimeBase_ - origin_;
          if (lead > 0.0) PushSilence(std::min(lead, kMostLeadingSilence));
        }
      }
      Resample(const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
      av_frame_unref(frame_.get());
    }
    if (!packet) Resample(nullptr, 0);  // what the resampler still holds
  }

  void Resample(const uint8_t** in, int inCount) {
    // An upper bound per channel, including what the resampler has buffered; swr_convert reports
    // how many were really made, and only those are pushed.
    const int most = swr_get_out_samples(resampler_.get(), inCount);
    if (most <= 0) return;
    converted_.resize(static_cast<size_t>(most) * static_cast<size_t>(sound_.channels));
    uint8_t* out = reinterpret_cast<uint8_t*>(converted_.data());
    const int made = swr_convert(resampler_.get(), &out, most, in, inCount);
    if (made > 0) PushSound(converted_.data(), static_cast<size_t>(made) * static_cast<size_t>(sound_.channels));
  }

  void PushSilence(double seconds) {
    converted_.assign(static_cast<size_t>(seconds * sound_.rate) * static_cast<size_t>(sound_.channels), 0);
    PushSound(converted_.data(), converted_.size());
  }

  // Never waits: with nobody listening the oldest sound goes.
  void PushSound(const int16_t* samples, size_t count) {
    std::lock_guard lock(mutex_);
    const size_t capacity = ring_.size();
    // A block larger than the ring keeps just its newest part. The capacity is not zero here,
    // since sound is opened only with a positive rate and channel count.
    if (count > capacity) {
      samples += count - capacity;
      count = capacity;
    }
    if (buffered_ + count > capacity) {
      // With capacity 8, readAt_ 6, buffered_ 6 and 4 new samples, 2 are dropped: readAt_ wraps to
      // 0, buffered_ becomes 4, and the new samples go to 4 through 7.
      const size_t drop = buffered_ + count - capacity;
      readAt_ = (readAt_ + drop) % capacity;
      buffered_ -= drop;
    }
    size_t writeAt = (readAt_ + buffered_) % capacity;
    for (size_t i = 0; i < count; ++i) {
      ring_[writeAt] = samples[i];
      writeAt = writeAt + 1 == capacity ? 0 : writeAt + 1;
    }
    buffered_ += count;
  }

  const std::filesystem::path file_;
  SoundFormat sound_;

  // Shared with the main thread and the sound device, under mutex_.
  mutable std::mutex mutex_;
  // Only the worker waits on this; TakeFrame, ReadSound and the destructor signal it.
  std::condition_variable wake_;
  bool stop_ = false;
  State state_ = State::Opening;
  std::string error_;
  VideoFormat format_;
  std::deque<Frame> frames_;
  std::vector<std::vector<uint8_t>> spare_;
  bool decodeDone_ = false;
  double lastEnd_ = 0.0;
  // Interleaved samples; the valid ones are the buffered_ samples from readAt_ on, wrapping at the
  // end.
  std::vector<int16_t> ring_;
  size_t readAt_ = 0;
  size_t buffered_ = 0;

  // The worker's own.
  int videoIndex_ = -1;
  int audioIndex_ = -1;
  CodecPtr video_;
  CodecPtr audio_;
  // Scratch shared by the picture and sound decoders, so it is unreferenced after each use.
  std::unique_ptr<AVFrame, FrameFreer> frame_;
  std::unique_ptr<SwsContext, ScalerFreer> scaler_;
  std::unique_ptr<SwrContext, ResamplerFreer> resampler_;
  std::vector<uint8_t> scaled_;
  std::vector<int16_t> converted_;
  double videoTimeBase_ = 0.0;
  double audioTimeBase_ = 0.0;
  double origin_ = 0.0;
  double lastTime_ = 0.0;
  int pictureCount_ = 0;
  bool soundStarted_ = false;

  std::thread worker_;
};

}  // namespace

// Returns without waiting for the file to open; a missing or broken file shows up later as the
// Failed state.
std::unique_ptr<VideoStream> OpenFfmpegVideo(const std::filesystem::path& file, SoundFormat sound) {
  // The libraries would print their complaints about a damaged file to the
  // terminal, from the worker; the stream's error() says what matters.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  return std::make_unique<FfmpegVideoStream>(file, sound);
}

}  // namespace leapgrid
