/*
 * Turns the table's current language into one of two events; Start subscribes and raises once, and
 * later changes come through the listener.
 */
#include "ui/widgets/location_action.h"

#include "platform/services/localization_table.h"

namespace leapgrid {

void LocationAction::Start() {
  if (table == nullptr) table = &LocalizationTable::Main();
  listener_ = table->AddLanguageChangedListener([this](const std::string&) { Raise(); });
  Raise();
}

void LocationAction::OnDestroy() {
  if (table != nullptr && listener_ != 0) table->RemoveLanguageChangedListener(listener_);
}

void LocationAction::Raise() {
  // Any language other than kChinese raises the English event.
  if (table->CurrentLanguage() == LocalizationTable::kChinese) {
    onChangeToChinese.Invoke();
  } else {
    onChangeToEnglish.Invoke();
  }
}

}  // namespace leapgrid
