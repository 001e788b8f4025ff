// A one- or multi-line text input.
//
// Editing starts when the field is selected (pressed) and ends when it loses
// the selection, on Return (unless lineType is MultiLineNewline, where
// Return adds a line break) or on Escape, which first puts back the text the
// edit began with. Each end of an edit runs onEndEdit once with the text.
// While editing, typed text is inserted at the caret (which starts at the
// end), Backspace and Delete remove one character, the arrows, Home and End
// move the caret. onValueChanged runs after every change, typed or set.
//
// An input method's composition (InputEvent::Composition) shows at the
// caret while it lasts, without changing the text; the committed text
// arrives as typed text.
//
// Characters are code points: characterLimit (0 = none) counts them, the
// caret moves by them and Backspace removes one whole character, whatever
// its length in UTF-8 bytes. The content type filters what may be entered
// (typed or set through SetText):
//   Standard, Autocorrected, Password: anything but control characters;
//   IntegerNumber: digits, and "-" at the front; DecimalNumber: the same and
//   one "."; Pin: digits; Alphanumeric: ASCII letters and digits;
//   Name: letters and single spaces between words, each word capitalised;
//   EmailAddress: ASCII letters, digits, one "@", the specials
//   !#$%&'*+-/=?^_`{|}~ and "." (never two in a row).
// Password and Pin are shown masked with asteriskChar. A single-line field
// drops line breaks and tabs. Changing the content type or lowering the
// limit applies to the text from then on; a lower limit cuts the text now.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace leapgrid {

class InputField : public Selectable, public PointerClickHandler, public KeyInputHandler {
 public:
  enum class ContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
  };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);
  LineType lineType() const { return lineType_; }
  void SetLineType(LineType type);
  bool readOnly = false;
  char32_t asteriskChar = U'*';

  // The label that shows the text, and what is shown while it is empty.
  Text* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);

  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  bool isFocused() const { return focused_; }
  // In characters from the start.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  // The text as the label shows it (masked for Password and Pin).
  std::string displayText() const;
  // What an input method is composing now; empty when nothing.
  const std::string& composition() const { return composition_; }

  // Starts editing (when interactable); Deactivate ends it with onEndEdit.
  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnKeyInput(const InputEvent& event) override;

  // The character to enter for `c` typed at `position` of `text` under `type`
  // (Name may change its case), or 0 when it is refused.
  static char32_t Validate(ContentType type, std::u32string_view text, size_t position, char32_t c);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Set(std::string_view text, bool notify);
  void Insert(char32_t c);
  void Erase(size_t position);
  void Finish();
  void UpdateLabel();
  bool validates() const;

  std::string text_;
  std::string originalText_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  LineType lineType_ = LineType::SingleLine;
  Handle<Text> textComponent_;
  Handle<Graphic> placeholder_;
  bool focused_ = false;
  int caret_ = 0;
  std::string composition_;
};

}  // namespace leapgrid
