/*
 * Encodes one RGBA picture as PNG and writes the packet's bytes out as the whole file. Pixels go
 * from the picture into a libavcodec frame, and from there into a packet. The output is opened
 * only after encoding succeeds, so a failed encode leaves an existing file untouched.
 */
#include "tools/video/still_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>
#include <fstream>

#include "platform/render/pixel_image.h"
#include "tools/video/video_encoder.h"

namespace leapgrid::video {

void WriteStill(const PixelImage& picture, const std::filesystem::path& file) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PNG);
  if (!codec) throw VideoError("this libavcodec has no PNG encoder");
  struct Owners {
    AVCodecContext* context = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // Runs on every throw below too; the libav free functions accept pointers that are still null.
    ~Owners() {
      av_packet_free(&packet);
      av_frame_free(&frame);
      avcodec_free_context(&context);
    }
  } owners;
  owners.context = avcodec_alloc_context3(codec);
  owners.context->width = picture.width;
  owners.context->height = picture.height;
  owners.context->pix_fmt = AV_PIX_FMT_RGBA;
  // A still has no timing, but libavcodec refuses to open an encoder without a time base.
  owners.context->time_base = AVRational{1, 1};
  AVFrame* frame = owners.frame;
  frame->format = AV_PIX_FMT_RGBA;
  frame->width = picture.width;
  frame->height = picture.height;
  if (avcodec_open2(owners.context, codec, nullptr) < 0 || av_frame_get_buffer(frame, 0) < 0) {
    throw VideoError("the PNG encoder cannot be opened");
  }
  // Copied row by row because the frame's linesize may be longer than width * 4 bytes.
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0], picture.At(0, y),
                static_cast<size_t>(picture.width) * 4);
  }
  if (avcodec_send_frame(owners.context, frame) < 0 || avcodec_receive_packet(owners.context, owners.packet) < 0) {
    throw VideoError("a picture cannot be encoded as PNG");
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(owners.packet->data), owners.packet->size);
  if (!out) throw VideoError(file.string() + " cannot be written");
}

}  // namespace leapgrid::video
