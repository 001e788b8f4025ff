// A drop-down: shows the chosen option and, when clicked, a list of all
// options to choose from.
//
// The list is built as ordinary UI objects when it opens and destroyed when
// it closes, so it is drawn and clicked like everything else: under the
// root canvas, a full-screen transparent "Blocker" (a click on it closes the
// list) and above it a "Dropdown List" just below the drop-down, holding one
// toggle per option named "Item <index>: <text>" with a child text
// "Item Label". Choosing an item sets the value and closes the list.
//
// value is an index into options, kept in range (0 while there are none);
// onValueChanged runs when it changes. captionText shows the chosen
// option's text.
#pragma once

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/ui/color.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace leapgrid {

class Dropdown : public Selectable, public PointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    // Sprite name; empty for none.
    std::string image;
  };

  const std::vector<OptionData>& options() const { return options_; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& options);
  // Removes every option; value becomes 0.
  void ClearOptions();

  int value() const { return value_; }
  void SetValue(int value);
  void SetValueWithoutNotify(int value);

  Text* captionText() const { return captionText_.Get(); }
  void SetCaptionText(Text* text);
  // Shows the chosen option in captionText.
  void RefreshShownValue();

  // Height of one item of the open list, in canvas units.
  float itemHeight = 40.0f;
  // How the open list looks: its background colour, each item's face (a
  // sprite name; a plain white rectangle when empty), the items' text size
  // in canvas units and colour, and the mark of the chosen item when its
  // option has no picture of its own.
  Color listColor = Color::white();
  std::string itemSprite;
  int itemFontSize = 14;
  Color itemTextColor = Color::black();
  std::string checkSprite;

  UiEvent<int> onValueChanged;

  // Opens the list (when interactable and on a canvas); Hide closes it.
  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }
  GameObject* list() const { return list_.Get(); }

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Set(int value, bool notify);
  int Clamp(int value) const;

  std::vector<OptionData> options_;
  int value_ = 0;
  Handle<Text> captionText_;
  ObjectHandle list_;
  ObjectHandle blocker_;
};

}  // namespace leapgrid
