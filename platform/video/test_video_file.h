// Tests' small video files, encoded here with libavcodec: MPEG-4 pictures and
// 16-bit PCM sound in Matroska. Picture i is filled with colours[i % size],
// the sound is a steady tone.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace leapgrid::testing {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// colours must not be empty and frameRate not zero, as both serve as divisors. Even sizes let the
// halved chroma loops fill their whole planes, and a soundRate that is a multiple of frameRate
// makes the sound as long as the pictures.
struct TestVideo {
  int width = 32;
  int height = 24;
  int frameRate = 10;
  int frames = 10;
  std::vector<Rgb> colours = {{255, 0, 0}};
  int soundRate = 8000;  // 0: no sound track
};

namespace detail {

inline void Check(int rc, const char* what) {
  if (rc < 0) throw std::runtime_error(std::string("test video: ") + what + " failed");
}

// Writes out the packets the encoder has ready. Any negative result ends the loop, whether the
// encoder wants more input or is fully flushed.
inline void Drain(AVCodecContext* codec, AVStream* stream, AVFormatContext* out) {
  AVPacket* packet = av_packet_alloc();
  while (avcodec_receive_packet(codec, packet) >= 0) {
    // Writing the header may change the stream's time base, so timestamps are converted: 5 in
    // tenths of a second becomes 500 in milliseconds.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    // The call takes over the packet's data and leaves the packet blank, so the same one serves
    // the next round.
    Check(av_interleaved_write_frame(out, packet), "write");
  }
  av_packet_free(&packet);
}

inline AVCodecContext* Open(const AVCodec* codec, AVFormatContext* out, AVStream* stream, AVCodecContext* context) {
  // The flag must be set before the encoder opens, so that its headers land in the context, from
  // where they are copied to the stream's parameters.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Check(avcodec_open2(context, codec, nullptr), "open encoder");
  Check(avcodec_parameters_from_context(stream->codecpar, context), "parameters");
  stream->time_base = context->time_base;
  return context;
}

}  // namespace detail

inline void WriteTestVideo(const std::filesystem::path& file, const TestVideo& video) {
  using detail::Check;
  AVFormatContext* out = nullptr;
  Check(avformat_alloc_output_context2(&out, nullptr, "matroska", file.c_str()), "container");

  const AVCodec* pictureCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  AVStream* pictureStream = avformat_new_stream(out, nullptr);
  AVCodecContext* pictures = avcodec_alloc_context3(pictureCodec);
  pictures->width = video.width;
  pictures->height = video.height;
  pictures->pix_fmt = AV_PIX_FMT_YUV420P;
  pictures->time_base = AVRational{1, video.frameRate};
  pictures->framerate = AVRational{video.frameRate, 1};
  pictures->gop_size = 4;
  pictures->bit_rate = 2000000;
  detail::Open(pictureCodec, out, pictureStream, pictures);

  AVCodecContext* sound = nullptr;
  AVStream* soundStream = nullptr;
  if (video.soundRate > 0) {
    const AVCodec* soundCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    soundStream = avformat_new_stream(out, nullptr);
    sound = avcodec_alloc_context3(soundCodec);
    sound->sample_fmt = AV_SAMPLE_FMT_S16;
    sound->sample_rate = video.soundRate;
    av_channel_layout_default(&sound->ch_layout, 1);
    sound->time_base = AVRational{1, video.soundRate};
    detail::Open(soundCodec, out, soundStream, sound);
  }

  Check(avio_open(&out->pb, file.c_str(), AVIO_FLAG_WRITE), "create file");
  // Comes after both encoders have filled in their streams and before the first packet is written.
  Check(avformat_write_header(out, nullptr), "header");
  AVFrame* picture = av_frame_alloc();
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = video.width;
  picture->height = video.height;
  Check(av_frame_get_buffer(picture, 0), "picture buffer");
  const int samplesPerFrame = video.soundRate / video.frameRate;
  for (int i = 0; i < video.frames; ++i) {
    // The encoder may still hold a reference to the last picture; in that case this makes a copy,
    // so that its data is not overwritten.
    Check(av_frame_make_writable(picture), "writable");
    const Rgb c = video.colours[static_cast<size_t>(i) % video.colours.size()];
    // RGB to limited-range YUV: red (255, 0, 0) gives y 82, u 90 and v 240.
    const auto y = static_cast<uint8_t>(std::lround(0.257 * c.r + 0.504 * c.g + 0.098 * c.b + 16));
    const auto u = static_cast<uint8_t>(std::lround(-0.148 * c.r - 0.291 * c.g + 0.439 * c.b + 128));
    const auto v = static_cast<uint8_t>(std::lround(0.439 * c.r - 0.368 * c.g - 0.071 * c.b + 128));
    for (int row = 0; row < video.height; ++row) {
      // Rows are linesize apart, which can be more than the width because of alignment padding.
      for (int x = 0; x < video.width; ++x) picture->data[0][row * picture->linesize[0] + x] = y;
    }
    // 4:2:0 keeps one u and one v for each 2 x 2 block, so a 32 x 24 picture has 16 x 12 of each.
    for (int row = 0; row < video.height / 2; ++row) {
      for (int x = 0; x < video.width / 2; ++x) {
        picture->data[1][row * picture->linesize[1] + x] = u;
        picture->data[2][row * picture->linesize[2] + x] = v;
      }
    }
    picture->pts = i;
    Check(avcodec_send_frame(pictures, picture), "encode picture");
    // Emptied after each frame, since an encoder whose output is full refuses more input and Check
    // would then throw.
    detail::Drain(pictures, pictureStream, out);
    if (sound) {
      AVFrame* samples = av_frame_alloc();
      samples->format = AV_SAMPLE_FMT_S16;
      samples->sample_rate = video.soundRate;
      samples->nb_samples = samplesPerFrame;
      av_channel_layout_default(&samples->ch_layout, 1);
      Check(av_frame_get_buffer(samples, 0), "sound buffer");
      auto* data = reinterpret_cast<int16_t*>(samples->data[0]);
      for (int s = 0; s < samplesPerFrame; ++s) {
        // Counted from the start of the file, so the wave runs on unbroken across frames: at the
        // default rates frame 1 starts at sample 800, t = 0.1 s.
        const double t = static_cast<double>(i * samplesPerFrame + s) / video.soundRate;
        data[s] = static_cast<int16_t>(std::lround(8000.0 * std::sin(2.0 * M_PI * 440.0 * t)));
      }
      samples->pts = static_cast<int64_t>(i) * samplesPerFrame;
      Check(avcodec_send_frame(sound, samples), "encode sound");
      detail::Drain(sound, soundStream, out);
      av_frame_free(&samples);
    }
  }
  // A null frame tells the encoder that the input is over; packets it held back must be written
  // before the trailer.
  avcodec_send_frame(pictures, nullptr);
  detail::Drain(pictures, pictureStream, out);
  if (sound) {
    avcodec_send_frame(sound, nullptr);
    detail::Drain(sound, soundStream, out);
  }
  Check(av_write_trailer(out), "trailer");
  av_frame_free(&picture);
  avcodec_free_context(&pictures);
  if (sound) avcodec_free_context(&sound);
  // Closed before the context is freed, because freeing the context does not close the file.
  avio_closep(&out->pb);
  avformat_free_context(out);
}

}  // namespace leapgrid::testing
