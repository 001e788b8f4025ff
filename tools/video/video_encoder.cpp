/*
 * Encodes RGBA pictures and interleaved stereo samples and muxes both into one MP4. Pictures are
 * converted to YUV 4:2:0 and sent to the encoder one at a time, while sound collects in a buffer
 * until it fills an encoder frame. Both paths end in the same drain loop, which writes packets
 * through one shared muxer context and packet. The output grows under a temporary name and takes
 * its final name only at the end of a successful finish, which must come after the last picture
 * and sample.
 */
#include "tools/video/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "platform/render/pixel_image.h"

namespace leapgrid::video {
namespace {

constexpr int kChannels = 2;
// Rows of the padded copy are rounded up to a multiple of this many bytes.
constexpr size_t kRowAlign = 64;

// The return value can be ignored: av_strerror fills in a generic text for a code it does not
// know.
std::string AvText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

void Check(int code, const char* what) {
  if (code < 0) throw VideoError(fmt::format("{}: {}", what, AvText(code)));
}

}  // namespace

struct VideoEncoder::State {
  VideoSettings settings;
  std::filesystem::path file;
  std::filesystem::path partial;
  AVFormatContext* format = nullptr;
  AVCodecContext* pictureCodec = nullptr;
  AVStream* pictureStream = nullptr;
  AVCodecContext* soundCodec = nullptr;
  AVStream* soundStream = nullptr;
  SwsContext* scale = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  int64_t pictures = 0;
  int64_t soundFrames = 0;
  std::vector<float> pending;   // interleaved samples not yet encoded
  std::vector<uint8_t> padded;  // the picture with rows of kRowAlign bytes
  bool finished = false;

  // Also runs when the VideoEncoder constructor throws, since state_ is already built by then;
  // whatever was not yet opened is still null. The file is closed before it is removed, and
  // `finished` keeps a completed video from being touched.
  ~State() {
    av_packet_free(&packet);
    av_frame_free(&picture);
    av_frame_free(&sound);
    sws_freeContext(scale);
    avcodec_free_context(&pictureCodec);
    avcodec_free_context(&soundCodec);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
    if (!finished) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
    }
  }

  // Sends one frame (null: the end) and writes every packet that comes out.
  void Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    // Each call drains the encoder until it wants more input, so the next send finds room. After a
    // null frame the loop ends with AVERROR_EOF instead, and that encoder takes no more frames.
    Check(avcodec_send_frame(codec, frame), "the encoder refused a frame");
    while (true) {
      const int received = avcodec_receive_packet(codec, packet);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      Check(received, "the encoder failed");
      // The muxer may replace the stream's time base when the header is written, so it is read
      // here for each packet. With a codec base of 1/30 and a stream base of 1/15360, timestamp 1
      // becomes 512.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // Takes over the packet's data and leaves the packet blank, so the one packet serves both
      // streams.
      Check(av_interleaved_write_frame(format, packet), "the video file cannot be written");
    }
  }

  void OpenPicture() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) throw VideoError("this libavcodec has no H.264 encoder (libx264)");
    pictureCodec = avcodec_alloc_context3(codec);
    pictureCodec->width = settings.width;
    pictureCodec->height = settings.height;
    pictureCodec->time_base = AVRational{1, settings.framesPerSecond};
    pictureCodec->framerate = AVRational{settings.framesPerSecond, 1};
    pictureCodec->pix_fmt = AV_PIX_FMT_YUV420P;
    // A key picture every two seconds, so a player can seek.
    pictureCodec->gop_size = 2 * settings.framesPerSecond;
    // These tags describe what swscale produces by default for YUV: BT.601 coefficients in limited
    // range. Without matching tags a player could show shifted colours.
    pictureCodec->color_range = AVCOL_RANGE_MPEG;
    pictureCodec->colorspace = AVCOL_SPC_SMPTE170M;
    // x264's output depends on how many threads share the work.
    pictureCodec->thread_count = 1;
    pictureCodec->flags |= AV_CODEC_FLAG_BITEXACT;
    // MP4 keeps the codec's setup data in its header, not in the packets. The flag must be set
    // before the encoder opens, because opening creates that data.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) pictureCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(pictureCodec->priv_data, "preset", "slow", 0);
    av_opt_set(pictureCodec->priv_data, "tune", "animation", 0);
    av_opt_set_int(pictureCodec->priv_data, "crf", settings.quality, 0);
    Check(avcodec_open2(pictureCodec, codec, nullptr), "the H.264 encoder cannot be opened");
    pictureStream = avformat_new_stream(format, nullptr);
    pictureStream->time_base = pictureCodec->time_base;
    pictureStream->avg_frame_rate = pictureCodec->framerate;
    // Copied after opening, so that the stream receives the setup data as well.
    Check(avcodec_parameters_from_context(pictureStream->codecpar, pictureCodec), "the picture stream");

    picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = settings.width;
    picture->height = settings.height;
    Check(av_frame_get_buffer(picture, 0), "no memory for a picture");
    scale = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width, settings.height,
                           AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr,
                           nullptr);
    if (!scale) throw VideoError("no colour conversion from RGBA to YUV 4:2:0");
  }

  void OpenSound() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) throw VideoError("this libavcodec has no AAC encoder");
    soundCodec = avcodec_alloc_context3(codec);
    soundCodec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    soundCodec->sample_rate = settings.sampleRate;
    av_channel_layout_default(&soundCodec->ch_layout, kChannels);
    soundCodec->bit_rate = settings.soundBitsPerSecond;
    soundCodec->time_base = AVRational{1, settings.sampleRate};
    soundCodec->flags |= AV_CODEC_FLAG_BITEXACT;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) soundCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Opening also sets frame_size, which sizes the sound frame below and the portions that
    // AddSound cuts.
    Check(avcodec_open2(soundCodec, codec, nullptr), "the AAC encoder cannot be opened");
    soundStream = avformat_new_stream(format, nullptr);
    soundStream->time_base = soundCodec->time_base;
    Check(avcodec_parameters_from_context(soundStream->codecpar, soundCodec), "the sound stream");
    sound = av_frame_alloc();
    sound->format = AV_SAMPLE_FMT_FLTP;
    sound->sample_rate = settings.sampleRate;
    Check(av_channel_layout_copy(&sound->ch_layout, &soundCodec->ch_layout), "the sound layout");
    // Must be set before av_frame_get_buffer, which allocates for this many samples per channel.
    sound->nb_samples = soundCodec->frame_size;
    Check(av_frame_get_buffer(sound, 0), "no memory for sound");
  }

  // Encodes `frames` sample frames from the front of `pending`.
  void EncodeSound(int frames) {
    // The encoder may still hold a reference to the last buffer; writing into it would change
    // sound already handed over.
    Check(av_frame_make_writable(sound), "no memory for sound");
    // `frames` must not exceed the encoder's frame_size, the room the buffer was allocated with.
    sound->nb_samples = frames;
    auto* left = reinterpret_cast<float*>(sound->data[0]);
    auto* right = reinterpret_cast<float*>(sound->data[1]);
    // Splits L0 R0 L1 R1 into one plane per channel, as the planar float format needs.
    for (int i = 0; i < frames; ++i) {
      left[i] = pending[static_cast<size_t>(i) * kChannels];
      right[i] = pending[static_cast<size_t>(i) * kChannels + 1];
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(frames) * kChannels);
    // Timestamps count sample frames, matching the time base of 1/sampleRate: with frames of 1024
    // they run 0, 1024, 2048.
    sound->pts = soundFrames;
    soundFrames += frames;
    Encode(soundCodec, soundStream, sound);
  }
};

VideoEncoder::VideoEncoder(const std::filesystem::path& file, const VideoSettings& settings)
    : state_(std::make_unique<State>()) {
  // Checked before anything is opened. 4:2:0 stores one colour sample for each 2x2 block, hence
  // the even sides.
  if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 != 0 || settings.height % 2 != 0) {
    throw VideoError(fmt::format("a video of {}x{} cannot be made: both sides must be even", settings.width,
                                 settings.height));
  }
  State& s = *state_;
  s.settings = settings;
  s.file = file;
  s.partial = file;
  s.partial += ".part";
  // The container is named outright because the ".part" ending tells libavformat nothing.
  Check(avformat_alloc_output_context2(&s.format, nullptr, "mp4", s.partial.c_str()), "no MP4 writer");
  s.format->flags |= AVFMT_FLAG_BITEXACT;
  s.packet = av_packet_alloc();
  s.OpenPicture();
  if (settings.sound) s.OpenSound();
  // Comes after both encoders have opened, so a missing encoder never creates a file.
  const int opened = avio_open(&s.format->pb, s.partial.c_str(), AVIO_FLAG_WRITE);
  if (opened < 0) throw VideoError(fmt::format("{} cannot be written: {}", file.string(), AvText(opened)));
  AVDictionary* options = nullptr;
  // The index goes first, so the video starts before it has fully arrived.
  av_dict_set(&options, "movflags", "+faststart", 0);
  const int written = avformat_write_header(s.format, &options);
  // Freed before the check, which may throw.
  av_dict_free(&options);
  Check(written, "the video file's header cannot be written");
}

VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::AddPicture(const PixelImage& picture) {
  State& s = *state_;
  if (picture.width != s.settings.width || picture.height != s.settings.height) {
    throw VideoError(fmt::format("a picture of {}x{} in a video of {}x{}", picture.width, picture.height,
                                 s.settings.width, s.settings.height));
  }
  Check(av_frame_make_writable(s.picture), "no memory for a picture");
  // The converter reads whole blocks, past the end of a row and of the last
  // one: it reads a padded copy.
  const size_t row = static_cast<size_t>(picture.width) * 4;
  // For a width of 360, a row is 1440 bytes and the stride (1440 + 63) / 64 * 64 = 1472.
  const size_t stride = (row + kRowAlign - 1) / kRowAlign * kRowAlign;
  s.padded.resize(stride * (static_cast<size_t>(picture.height) + 1) + kRowAlign);
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(s.padded.data() + stride * static_cast<size_t>(y), picture.At(0, y), row);
  }
  const uint8_t* source[1] = {s.padded.data()};
  const int sourceStride[1] = {static_cast<int>(stride)};
  sws_scale(s.scale, source, sourceStride, 0, picture.height, s.picture->data, s.picture->linesize);
  // The time base is one picture long, so the running count is the timestamp: picture 45 at 30 a
  // second shows at 1.5 s.
  s.picture->pts = s.pictures++;
  s.Encode(s.pictureCodec, s.pictureStream, s.picture);
}

// Blocks may have any length. Whole encoder frames are cut off the front, and less than one frame
// stays in `pending` for the next call or for Finish.
void VideoEncoder::AddSound(const std::vector<float>& samples) {
  State& s = *state_;
  if (!s.soundCodec) return;
  s.pending.insert(s.pending.end(), samples.begin(), samples.end());
  const int frameSize = s.soundCodec->frame_size;
  while (s.pending.size() >= static_cast<size_t>(frameSize) * kChannels) s.EncodeSound(frameSize);
}

// Call it once, after all input. The order matters: leftover sound, then the end of both encoders,
// then the trailer, which needs every packet written, then close and rename. A throw at any step
// leaves `finished` false, so the partial file is removed.
void VideoEncoder::Finish() {
  State& s = *state_;
  if (s.soundCodec) {
    const auto left = static_cast<int>(s.pending.size() / kChannels);
    if (left > 0) {
      // A short last frame, or silence up to a whole one where the encoder needs it.
      if (!(s.soundCodec->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME)) {
        // This only ever grows the buffer, as AddSound leaves less than a frame. One second at
        // 44100 Hz makes 43 frames of 1024 and leaves 68 sample frames, filled here with 956
        // silent ones.
        s.pending.resize(static_cast<size_t>(s.soundCodec->frame_size) * kChannels, 0.0f);
      }
      s.EncodeSound(static_cast<int>(s.pending.size() / kChannels));
    }
    s.Encode(s.soundCodec, s.soundStream, nullptr);
  }
  s.Encode(s.pictureCodec, s.pictureStream, nullptr);
  Check(av_write_trailer(s.format), "the video file cannot be completed");
  Check(avio_closep(&s.format->pb), "the video file cannot be closed");
  std::error_code error;
  // Both names are in the same folder, so this is a plain rename that replaces an older video.
  std::filesystem::rename(s.partial, s.file, error);
  if (error) throw VideoError(fmt::format("{} cannot be written: {}", s.file.string(), error.message()));
  s.finished = true;
}

int64_t VideoEncoder::pictures() const { return state_->pictures; }

}  // namespace leapgrid::video
