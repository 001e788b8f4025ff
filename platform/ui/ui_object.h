// Making UI objects: every one starts as an object with a RectTransform.
#pragma once

#include <string>

#include "platform/base/vector.h"

namespace leapgrid {

class Canvas;
class GameObject;
class RectTransform;
class Scene;
class Transform;

// A new active object with a RectTransform under `parent` (a root when null),
// `size` big, centred on the parent's rectangle.
GameObject& CreateUiObject(Scene& scene, std::string name, Transform* parent = nullptr,
                           Vector2 size = {100.0f, 100.0f});
// The same, filling its parent (anchors at the parent's corners).
GameObject& CreateStretchedUiObject(Scene& scene, std::string name, Transform* parent);
// A root object with a RectTransform and an overlay Canvas.
Canvas& CreateCanvas(Scene& scene, std::string name = "Canvas");

RectTransform& RectOf(GameObject& object);

}  // namespace leapgrid
