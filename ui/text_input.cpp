/*
 * Gathers one object's parts: its face is the field's target graphic, while two child labels of
 * equal size become the typed text and the hint.
 */
#include "ui/text_input.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/ui_builder.h"

namespace leapgrid {

InputField& TextInput(GameObject& parent, std::string name, Vector2 size, Vector2 position,
                      const std::string& placeholderTerm) {
  using namespace ui_build;
  GameObject& object = Child(parent, std::move(name), size, position);
  Image& face = Picture(object, "InputField");
  InputField& input = object.AddComponent<InputField>();
  input.SetTargetGraphic(&face);
  // Leaves 20 units free at the left and right and 8 above and below: a 600 x 80 field gets 560 x
  // 64 labels.
  const Vector2 inner{size.x - 40.0f, size.y - 16.0f};
  Text& text = Label(object, "Text", inner, {}, kBodyFont);
  text.alignment = TextAnchor::MiddleLeft;
  input.SetTextComponent(&text);
  Text& placeholder = LocalizedLabel(object, "Placeholder", placeholderTerm, inner, {}, kBodyFont);
  placeholder.alignment = TextAnchor::MiddleLeft;
  placeholder.SetColor(kHintColor);
  input.SetPlaceholder(&placeholder);
  return input;
}

}  // namespace leapgrid
