// A one-line text input built by code for the panels: an InputField
// on an "InputField" face, with its text and a translated placeholder.
#pragma once

#include <string>

#include "platform/base/vector.h"

namespace leapgrid {

class GameObject;
class InputField;

InputField& TextInput(GameObject& parent, std::string name, Vector2 size, Vector2 position,
                      const std::string& placeholderTerm);

}  // namespace leapgrid
