// LocationAction: raises one of two events for the current language, when
// first active and whenever the language changes, so objects can switch
// their artwork (a Chinese or an English title) without knowing the table.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace leapgrid {

class LocalizationTable;

class LocationAction : public Component {
 public:
  Event<> onChangeToChinese;
  Event<> onChangeToEnglish;

  // The table listened to; the game's own when none is set before Start.
  LocalizationTable* table = nullptr;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Raise();

  int listener_ = 0;
};

}  // namespace leapgrid
