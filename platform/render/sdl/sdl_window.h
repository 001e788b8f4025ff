// The game's window and its SDL_Renderer.
//
// Portrait by default, resizable, high-DPI aware (drawing happens at the
// drawable size in pixels, which may exceed the window's size in points).
// The renderer is accelerated with vsync when the system has a graphics
// card, and SDL's software renderer otherwise (OpenGL emulated on the
// processor is refused as slower and bigger) or when asked, as the
// screenshot mode does.
// If no display can be opened, creating the window throws DisplayError
// with SDL's reason, for the program to report.
#pragma once

#include <stdexcept>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace leapgrid {

class DisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowSettings {
  std::string title = "Leapgrid";
  int width = 540;  // points
  int height = 960;
  bool fullScreen = false;
  bool softwareRenderer = false;
  bool vsync = true;
  bool hidden = false;
};

class SdlWindow {
 public:
  explicit SdlWindow(const WindowSettings& settings);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  unsigned id() const;

  int width() const;  // points
  int height() const;
  int pixelWidth() const;  // drawable pixels
  int pixelHeight() const;

  bool fullScreen() const;
  void SetFullScreen(bool fullScreen);
  void Present();
  // The name of the renderer in use ("software", "opengl", ...).
  std::string rendererName() const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace leapgrid
