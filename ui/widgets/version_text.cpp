/*
 * Builds the version string once in Start and writes it to each label whose handle resolves.
 */
#include "ui/widgets/version_text.h"

#include "platform/services/application.h"
#include "platform/ui/text.h"

namespace leapgrid {

void VersonText::Start() {
  const std::string shown = head + "V" + std::string(Application::version());
  if (Text* label = text.Get()) label->SetText(shown);
  if (Text* label = tmp.Get()) label->SetText(shown);
}

}  // namespace leapgrid
