// VersonText: shows "head", "V" and the application's version on whichever
// of its two labels exist, when first active.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Text;

class VersonText : public Component {
 public:
  Handle<Text> text;
  Handle<Text> tmp;
  std::string head;

 protected:
  void Start() override;
};

}  // namespace leapgrid
