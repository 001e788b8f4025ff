/*
 * Opens the window, chooses its renderer and tears both down again. The constructor's order
 * matters: hints come first, then SDL's subsystems, the window and the renderer, with the software
 * renderer as the common fallback. Sizes, the full-screen state and the renderer's name are asked
 * of SDL on each call and not stored, so they follow a resize at once.
 */
#include "platform/render/sdl/sdl_window.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace leapgrid {
namespace {

// True for an OpenGL renderer whose driver is Mesa's processor emulation.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
  // The comparison covers six characters, so it accepts "opengl" as well as "opengles2". Other
  // renderers, and failed queries, count as not emulated.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  // Looked up at run time, so no OpenGL header is needed. glGetString needs a current context,
  // which is why this runs right after the renderer is created.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string driver(reinterpret_cast<const char*>(name));
  return driver.find("llvmpipe") != std::string::npos || driver.find("softpipe") != std::string::npos ||
         driver.find("Software Rasterizer") != std::string::npos;
}

}  // namespace

SdlWindow::SdlWindow(const WindowSettings& settings) {
  // Selects linear filtering. SDL reads this hint when a texture is created, so it is set before
  // there is a renderer to make one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // A software renderer draws into the window's own memory; without this SDL
  // would show that memory through an OpenGL context it makes on the side.
  if (settings.softwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    throw DisplayError(std::string("no display can be opened: ") + SDL_GetError());
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) throw DisplayError(std::string("no window can be opened: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, 180, 320);
  if (!settings.softwareRenderer) {
    // A failure here is not an error yet: renderer_ stays null and the software renderer is tried
    // below.
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                       (settings.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u));
  }
  if (renderer_ && DrawsOnTheProcessor(renderer_)) {
    // OpenGL emulated on the processor (no graphics card) is slower and far
    // bigger than SDL's own software renderer.
    SDL_DestroyRenderer(renderer_);
    // Null sends control on to the software renderer below.
    renderer_ = nullptr;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // Reached with no renderer in three cases: software was asked for, no accelerated one could be
  // made, or the one made was emulated.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    // Copied before the window is destroyed, since later SDL calls may replace the error text.
    const std::string reason = SDL_GetError();
    // The destructor does not run for an object whose constructor throws, so the window has to be
    // released here.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    throw DisplayError("no renderer for the window: " + reason);
  }
  SDL_DisableScreenSaver();
}

// The renderer goes before the window it draws to. SDL counts the starts of each subsystem, so
// quitting here leaves those started elsewhere running.
SdlWindow::~SdlWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  // The last one out lets SDL free what it keeps per thread (error texts).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

unsigned SdlWindow::id() const { return SDL_GetWindowID(window_); }

int SdlWindow::width() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int SdlWindow::height() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

int SdlWindow::pixelWidth() const {
  int w = 0;
  // Asks the renderer, not the window, because on a high-DPI display the output has more pixels
  // than the window has points. If the query fails, the result is 0.
  SDL_GetRendererOutputSize(renderer_, &w, nullptr);
  return w;
}

int SdlWindow::pixelHeight() const {
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, nullptr, &h);
  return h;
}

// The desktop full-screen flag contains this bit, so the test holds for the mode SetFullScreen
// uses.
bool SdlWindow::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

// Desktop full screen keeps the display's own resolution and stretches the window over it; 0
// returns to a normal window.
void SdlWindow::SetFullScreen(bool fullScreen) {
  SDL_SetWindowFullscreen(window_, fullScreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
}

void SdlWindow::Present() { SDL_RenderPresent(renderer_); }

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
  return info.name;
}

}  // namespace leapgrid
