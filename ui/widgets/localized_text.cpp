/*
 * Keeps one label in step with the current language: Refresh writes the text, and SetTerm,
 * OnEnable and the language listener registered in Awake all lead to it.
 */
#include "ui/widgets/localized_text.h"

#include "app/shared/game_tools.h"
#include "platform/core/game_object.h"
#include "platform/services/localization_table.h"
#include "platform/ui/text.h"

namespace leapgrid {

void LocalizedText::SetTerm(std::string newTerm) {
  term = std::move(newTerm);
  Refresh();
}

void LocalizedText::Refresh() {
  Text* text = GetComponent<Text>();
  if (!text) return;
  // format wins over term, so a term set alongside it is not shown.
  if (format) {
    text->SetText(format());
  } else {
    text->SetText(term.empty() ? std::string() : GameTools::GetTranslation(term));
  }
}

LocalizedText& LocalizedText::Attach(Text& text, std::string term) {
  auto& localized = text.gameObject().AddComponent<LocalizedText>();
  localized.SetTerm(std::move(term));
  return localized;
}

void LocalizedText::Awake() {
  listener_ = LocalizationTable::Main().AddLanguageChangedListener([this](const std::string&) { Refresh(); });
}

void LocalizedText::OnEnable() { Refresh(); }

void LocalizedText::OnDestroy() {
  // listener_ is still 0 if Awake did not run, and then there is nothing to remove.
  if (listener_ != 0) LocalizationTable::Main().RemoveLanguageChangedListener(listener_);
}

}  // namespace leapgrid
