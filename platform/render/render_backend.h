// What turns a described frame into pixels: the SDL renderer on the desktop,
// the recording renderer in tests.
#pragma once

#include "platform/render/draw_list.h"

namespace leapgrid {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // The screen's size in pixels now (a window's drawable size).
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  // Draws every pass of `frame` in order; the screen pass shows.
  virtual void Draw(const RenderFrame& frame) = 0;
};

// Keeps the last frame for tests to read; draws nothing.
class RecordingRenderer final : public RenderBackend {
 public:
  RecordingRenderer(int width, int height) : width_(width), height_(height) {}
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  void Draw(const RenderFrame& frame) override {
    last_ = frame;
    ++frames_;
  }
  const RenderFrame& last() const { return last_; }
  int frames() const { return frames_; }

 private:
  int width_;
  int height_;
  RenderFrame last_;
  int frames_ = 0;
};

}  // namespace leapgrid
