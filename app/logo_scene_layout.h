// The logo scene's objects, built by code: a full-screen canvas with its
// canvas group (what fades), a dark backdrop, the "Logo" picture, a bar that
// fills with the main scene's load progress, and the LogoScene controller.
#pragma once

namespace leapgrid {

class LogoScene;
class Scene;

LogoScene& BuildLogoScene(Scene& scene);

}  // namespace leapgrid
