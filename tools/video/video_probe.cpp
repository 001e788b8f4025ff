/*
 * Decodes a whole video file and gathers facts about its pictures and sound. The constructor opens
 * the file, picks the best picture and sound streams and records what their headers say; the read
 * loop then sends each packet to its stream's decoder. Decoded frames add to the counts, the
 * brightness list and the sound peak. Any libav error on the way becomes a VideoError, so facts
 * are returned only for a file that was read to its end.
 */
#include "tools/video/video_probe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "tools/video/video_encoder.h"

namespace leapgrid::video {
namespace {

std::string AvText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Owners, so that a constructor that throws half-way frees what it opened.
struct Decoder {
  AVCodecContext* codec = nullptr;
  ~Decoder() { avcodec_free_context(&codec); }
};
struct Input {
  AVFormatContext* format = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  ~Input() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    // Accepts null, which is what a failed avformat_open_input leaves behind.
    avformat_close_input(&format);
  }
};

class Probe {
 public:
  explicit Probe(const std::filesystem::path& file) : file_(file) {
    const int opened = avformat_open_input(&input_.format, file.c_str(), nullptr, nullptr);
    if (opened < 0) throw VideoError(fmt::format("{} cannot be read as a video: {}", file.string(), AvText(opened)));
    // Reads ahead to fill in what the header lacks. The packets it reads are buffered, so Run
    // still receives them.
    Check(avformat_find_stream_info(format_, nullptr));
    picture_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (picture_ < 0) throw VideoError(file.string() + " has no pictures");
    // A negative result is not an error here: it means the file has no sound.
    sound_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    OpenDecoder(picture_, pictureDecoder_);
    const AVStream* stream = format_->streams[picture_];
    facts_.pictureCodec = avcodec_get_name(stream->codecpar->codec_id);
    facts_.width = stream->codecpar->width;
    facts_.height = stream->codecpar->height;
    facts_.framesPerSecond = av_q2d(stream->avg_frame_rate);
    if (sound_ >= 0) {
      OpenDecoder(sound_, soundDecoder_);
      const AVCodecParameters* sound = format_->streams[sound_]->codecpar;
      facts_.soundCodec = avcodec_get_name(sound->codec_id);
      facts_.sampleRate = sound->sample_rate;
      facts_.channels = sound->ch_layout.nb_channels;
    }
    if (!input_.packet || !input_.frame) throw VideoError("no memory to decode " + file.string());
  }
  // A copy's references would still point into the other object's input_.
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  VideoFacts Run() {
    while (true) {
      const int read = av_read_frame(format_, packet_);
      if (read == AVERROR_EOF) break;
      Check(read);
      if (packet_->stream_index == picture_) Decode(pictureDecoder_, packet_);
      // Packet indexes are never negative, so without sound this never matches and the unopened
      // decoder is not used. Packets of other streams are dropped.
      if (packet_->stream_index == sound_) Decode(soundDecoder_, packet_);
      av_packet_unref(packet_);
    }
    // A null packet makes the decoder give up the pictures it still holds back for reordering;
    // without it the last ones would be missing from the count.
    Decode(pictureDecoder_, nullptr);
    if (sound_ >= 0) Decode(soundDecoder_, nullptr);
    if (facts_.pictures == 0) throw VideoError(file_.string() + " has no pictures");
    return facts_;
  }

 private:
  void Check(int code) const {
    if (code < 0) throw VideoError(fmt::format("{} is damaged: {}", file_.string(), AvText(code)));
  }
  void OpenDecoder(int index, Decoder& decoder) {
    const AVCodecParameters* parameters = format_->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) throw VideoError(fmt::format("{}: no decoder for {}", file_.string(), avcodec_get_name(parameters->codec_id)));
    decoder.codec = avcodec_alloc_context3(codec);
    // Must come before opening: the parameters carry the setup data that MP4 keeps outside the
    // packets.
    Check(avcodec_parameters_to_context(decoder.codec, parameters));
    Check(avcodec_open2(decoder.codec, codec, nullptr));
  }
  // Takes out every frame that is ready before returning, so the decoder has room for the next
  // packet. The shared frame_ is emptied after each use.
  void Decode(Decoder& decoder, const AVPacket* packet) {
    Check(avcodec_send_packet(decoder.codec, packet));
    while (true) {
      const int received = avcodec_receive_frame(decoder.codec, frame_);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      Check(received);
      // Compares addresses: which decoder was passed in decides how the frame is counted.
      if (&decoder == &pictureDecoder_) {
        TakePicture();
      } else {
        TakeSound();
      }
      av_frame_unref(frame_);
    }
  }
  void TakePicture() {
    if (frame_->width != facts_.width || frame_->height != facts_.height) {
      throw VideoError(fmt::format("{}: picture {} is {}x{} in a {}x{} video", file_.string(), facts_.pictures,
                                   frame_->width, frame_->height, facts_.width, facts_.height));
    }
    // The luma plane of any 8-bit YUV picture.
    double sum = 0.0;
    for (int y = 0; y < frame_->height; ++y) {
      // Steps by linesize, since rows may carry padding after the visible width.
      const uint8_t* row = frame_->data[0] + static_cast<ptrdiff_t>(y) * frame_->linesize[0];
      for (int x = 0; x < frame_->width; ++x) sum += row[x];
    }
    // The mean of the stored values, unscaled: limited-range black counts as 16, not 0. Four
    // pixels of 16, 16, 235 and 235 give 502 / 4 = 125.5. One entry is added per picture, so the
    // list stays as long as `pictures`.
    facts_.brightness.push_back(sum / (static_cast<double>(frame_->width) * frame_->height));
    ++facts_.pictures;
  }
  void TakeSound() {
    facts_.soundFrames += frame_->nb_samples;
    // Samples in other formats are counted, but do not change the peak.
    if (frame_->format != AV_SAMPLE_FMT_FLTP) return;
    for (int c = 0; c < frame_->ch_layout.nb_channels; ++c) {
      // Planar sound has one pointer per channel; extended_data covers all of them, while `data`
      // has room for only eight.
      const auto* samples = reinterpret_cast<const float*>(frame_->extended_data[c]);
      for (int i = 0; i < frame_->nb_samples; ++i) facts_.soundPeak = std::max(facts_.soundPeak, std::fabs(samples[i]));
    }
  }

  std::filesystem::path file_;
  Input input_;
  // Short names for the members of input_, which must be declared before them. The decoders are
  // declared later still, so they are freed before the input closes.
  AVFormatContext*& format_ = input_.format;
  AVPacket*& packet_ = input_.packet;
  AVFrame*& frame_ = input_.frame;
  int picture_ = -1;
  int sound_ = -1;
  Decoder pictureDecoder_;
  Decoder soundDecoder_;
  VideoFacts facts_;
};

}  // namespace

VideoFacts ProbeVideo(const std::filesystem::path& file) { return Probe(file).Run(); }

}  // namespace leapgrid::video
