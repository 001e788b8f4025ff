// The smallest widgets the scene attaches to UI objects: a colour switcher, a
// link opener, enable/disable hooks, a full-screen rectangle, an invisible
// touch area and a check for shaders the renderer cannot run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/color.h"
#include "platform/ui/graphic.h"

namespace leapgrid {

class Image;

// ImageChangeColor: gives `image` one of `colors` by index.
class ImageChangeColor : public Component {
 public:
  std::vector<Color> colors;
  Handle<Image> image;

  // Nothing happens for an index outside `colors` or without an image.
  void ChangeColor(int colorIndex);
};

// OpenUrl: opens `url` with the system (bound to a button).
class OpenUrl : public Component {
 public:
  std::string url;
  void Open();
};

// OnEnableAction: raises onEnable when shown and onDisable when hidden; with
// isFrameOnce each at most once per frame.
class OnEnableAction : public Component {
 public:
  Event<> onEnable;
  Event<> onDisable;
  bool isFrameOnce = true;
  int lastEnableFrame = -1;
  int lastDisableFrame = -1;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// RectFullScreen: each time it is shown, sizes its rectangle to the whole
// screen and centres it on the object tagged "CanvasRoot" (when there is one).
class RectFullScreen : public Component {
 public:
  static constexpr const char* kCanvasRootTag = "CanvasRoot";

 protected:
  void OnEnable() override;
};

// EmptyRaycast: a graphic that draws nothing but still receives touches.
class EmptyRaycast : public Graphic {};

// OnShaderNotSupported: when created, raises onShaderNotSupported (and logs
// "<shader> is Not Supported") if `material` names a shader the renderer
// cannot run. The renderer says which it can through isShaderSupported.
class OnShaderNotSupported : public Component {
 public:
  // The material's shader name; empty for none.
  std::string material;
  Event<> onShaderNotSupported;

  // Set by the renderer; until then no shader counts as supported (this
  // game's renderer draws sprites and text only).
  static inline std::function<bool(const std::string& shader)> isShaderSupported;

 protected:
  void Awake() override;
};

}  // namespace leapgrid
