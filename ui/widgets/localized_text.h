// LocalizedText: a label whose text is a translated UI text. It keeps the
// Chinese source text and shows its translation when it is shown and
// whenever the language changes, so panels built once follow a language
// switch made in the settings.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"

namespace leapgrid {

class LocalizationTable;
class Text;

class LocalizedText : public Component {
 public:
  // The Chinese text, as given to GameTools::GetTranslation.
  std::string term;
  // When set, builds the text instead (a text made of several translated
  // parts); it runs at the same moments.
  std::function<std::string()> format;

  // Sets the term and shows it at once.
  void SetTerm(std::string newTerm);
  // Shows the translation of `term` (or what `format` builds) on the object's Text.
  void Refresh();

  // Adds a LocalizedText for `term` to the object of `text` and shows it.
  static LocalizedText& Attach(Text& text, std::string term);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};

}  // namespace leapgrid
