/*
 * Edits a line or block of text held as UTF-8, converting to code points to insert, erase or
 * filter. Focus opens an edit and remembers the text; key input then goes through Insert, Erase or
 * caret moves, while text set from code goes through Set. Each of these updates the text and caret
 * first, then the label, and runs onValueChanged last, so a listener sees a consistent field and
 * may change it again. DeactivateInputField is the one place where an edit closes.
 */
#include "platform/ui/input_field.h"

#include <algorithm>

#include "platform/base/utf8.h"
#include "platform/core/clone_map.h"
#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"

namespace leapgrid {
namespace {

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }
bool IsDigit(char32_t c) { return utf8::IsAsciiDigit(c); }
bool IsAsciiLower(char32_t c) { return c >= U'a' && c <= U'z'; }
bool IsAsciiUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }
// Letters for names: ASCII letters and any character beyond ASCII that is
// not white space (the other scripts' letters).
bool IsNameLetter(char32_t c) { return utf8::IsAsciiLetter(c) || (c >= 0x80 && !utf8::IsWhiteSpace(c)); }
constexpr std::u32string_view kEmailSpecials = U"!#$%&'*+-/=?^_`{|}~";

}  // namespace

// `text` is the content before `c` goes in. A position past the end counts as the end, and a
// missing neighbour reads as 0, which matches no character tested below.
char32_t InputField::Validate(ContentType type, std::u32string_view text, size_t position, char32_t c) {
  position = std::min(position, text.size());
  char32_t before = position > 0 ? text[position - 1] : 0;
  char32_t after = position < text.size() ? text[position] : 0;
  switch (type) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
      return c;
    case ContentType::IntegerNumber:
    case ContentType::DecimalNumber: {
      // Nothing goes in front of a leading minus sign.
      if (position == 0 && !text.empty() && text[0] == U'-') return 0;
      if (IsDigit(c)) return c;
      if (c == U'-' && position == 0) return c;
      if (c == U'.' && type == ContentType::DecimalNumber && text.find(U'.') == std::u32string_view::npos) return c;
      return 0;
    }
    case ContentType::Pin:
      return IsDigit(c) ? c : 0;
    case ContentType::Alphanumeric:
      return utf8::IsAsciiLetter(c) || IsDigit(c) ? c : 0;
    case ContentType::Name:
      if (IsNameLetter(c)) {
        // Case depends on the character before: "jOHN" typed in order becomes "John", with j
        // raised at the word start and the rest lowered.
        bool wordStart = position == 0 || before == U' ';
        if (wordStart && IsAsciiLower(c)) return c - U'a' + U'A';
        if (!wordStart && IsAsciiUpper(c)) return c - U'A' + U'a';
        return c;
      }
      // The check on `after` matters when the caret is inside the text: a space typed just before
      // an existing one is refused too.
      if (c == U' ' && position > 0 && before != U' ' && after != U' ') return c;
      return 0;
    case ContentType::EmailAddress:
      if (utf8::IsAsciiLetter(c) || IsDigit(c)) return c;
      if (c == U'@') return text.find(U'@') == std::u32string_view::npos ? c : 0;
      if (kEmailSpecials.find(c) != std::u32string_view::npos) return c;
      if (c == U'.') return before != U'.' && after != U'.' ? c : 0;
      return 0;
  }
  return 0;
}

bool InputField::validates() const {
  return contentType_ != ContentType::Standard && contentType_ != ContentType::Autocorrected &&
         contentType_ != ContentType::Password;
}

void InputField::SetText(std::string_view text) { Set(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Set(text, false); }

void InputField::Set(std::string_view text, bool notify) {
  std::u32string in = utf8::ToUtf32(text);
  std::u32string out;
  // The limit counts characters kept, not characters read, so refused ones use up none of it.
  size_t limit = characterLimit_ > 0 ? static_cast<size_t>(characterLimit_) : in.size();
  for (char32_t c : in) {
    if (out.size() >= limit) break;
    if (c == 0) continue;
    if (lineType_ == LineType::SingleLine && (c == U'\n' || c == U'\r' || c == U'\t')) continue;
    if (validates()) {
      // Each character is checked against what has been kept so far, as if it were typed at the
      // end.
      c = Validate(contentType_, out, out.size(), c);
      if (c == 0) continue;
    }
    out.push_back(c);
  }
  std::string result = utf8::FromUtf32(out);
  caret_ = static_cast<int>(out.size());
  // Unchanged text moves the caret to the end but does not notify. This also ends the recursion
  // when a listener calls SetText with its corrected text: the nested call notifies once, and the
  // next one finds nothing to change.
  if (result == text_) {
    UpdateLabel();
    return;
  }
  text_ = std::move(result);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  if (characterLimit_ > 0 && utf8::Length(text_) > static_cast<size_t>(characterLimit_)) {
    // Going through Set also moves the caret to the end and reports the cut to onValueChanged.
    Set(utf8::Left(text_, static_cast<size_t>(characterLimit_)), true);
  }
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  UpdateLabel();
}

void InputField::SetLineType(LineType type) { lineType_ = type; }

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, static_cast<int>(utf8::Length(text_)));
}

std::string InputField::displayText() const {
  if (contentType_ != ContentType::Password && contentType_ != ContentType::Pin) return text_;
  std::string masked;
  size_t n = utf8::Length(text_);
  // One mask character per code point keeps caret positions valid in the masked text as well.
  for (size_t i = 0; i < n; ++i) utf8::Append(masked, asteriskChar);
  return masked;
}

void InputField::UpdateLabel() {
  std::string shown = displayText();
  if (!composition_.empty()) {
    // The caret counts characters while substr counts bytes, so the prefix's byte size is what
    // splits the string. With "ab", the caret at 1 and "ni" being composed, the label shows
    // "anib".
    const std::string_view before = utf8::Left(shown, static_cast<size_t>(caret_));
    shown = std::string(before) + composition_ + shown.substr(before.size());
  }
  if (Text* label = textComponent_.Get()) label->SetText(shown);
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty() && composition_.empty());
}

void InputField::ActivateInputField() {
  // Selecting and then clicking both lead here. Without the focus check the second call would
  // replace the text that Escape restores and move the caret.
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  originalText_ = text_;
  caret_ = static_cast<int>(utf8::Length(text_));
}

void InputField::DeactivateInputField() {
  // Keeps onEndEdit to one run per edit, as several paths can close the same one. The flag drops
  // before the listeners run, so a listener calling back in does nothing.
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  UpdateLabel();
  onEndEdit.Invoke(text_);
}

void InputField::Finish() {
  // The edit closes before the selection is cleared, so an OnDeselect that follows finds nothing
  // left to end.
  DeactivateInputField();
  EventSystem* system = EventSystem::current();
  if (system && system->currentSelectedGameObject() == &gameObject()) system->SetSelectedGameObject(nullptr);
}

void InputField::Insert(char32_t c) {
  bool lineBreak = c == U'\n' && lineType_ == LineType::MultiLineNewline;
  if (readOnly || (IsControl(c) && !lineBreak)) return;
  std::u32string text = utf8::ToUtf32(text_);
  if (characterLimit_ > 0 && text.size() >= static_cast<size_t>(characterLimit_)) return;
  // The caret is clamped here because the insertion below needs an index within the text.
  size_t at = std::min(static_cast<size_t>(std::max(caret_, 0)), text.size());
  if (validates()) {
    c = Validate(contentType_, text, at, c);
    if (c == 0) return;
  }
  text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
  text_ = utf8::FromUtf32(text);
  caret_ = static_cast<int>(at + 1);
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

// Backspace passes caret - 1 and Delete the caret itself; in both cases the caret ends up at
// `position`. At the end of the text Delete finds nothing to remove and no listener runs.
void InputField::Erase(size_t position) {
  std::u32string text = utf8::ToUtf32(text_);
  if (readOnly || position >= text.size()) return;
  text.erase(text.begin() + static_cast<std::ptrdiff_t>(position));
  text_ = utf8::FromUtf32(text);
  caret_ = static_cast<int>(position);
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::OnKeyInput(const InputEvent& e) {
  if (!focused_) return;
  if (e.type == InputEvent::Type::Composition) {
    if (readOnly) return;
    // Each event carries the whole composition, so it replaces the previous one.
    composition_ = e.text;
    UpdateLabel();
    return;
  }
  if (e.type == InputEvent::Type::Text) {
    // Cleared before inserting, or the label would show the composition beside the committed text.
    composition_.clear();
    for (char32_t c : utf8::ToUtf32(e.text)) {
      // A listener run by Insert may end the edit; the rest of the typed text is then dropped.
      if (!focused_) return;
      Insert(c);
    }
    return;
  }
  if (e.type != InputEvent::Type::KeyDown) return;
  int length = static_cast<int>(utf8::Length(text_));
  switch (e.key) {
    case KeyCode::Backspace:
      if (caret_ > 0) Erase(static_cast<size_t>(caret_ - 1));
      return;
    case KeyCode::Delete:
      Erase(static_cast<size_t>(caret_));
      return;
    case KeyCode::LeftArrow:
      caret_ = std::max(0, caret_ - 1);
      return;
    case KeyCode::RightArrow:
      caret_ = std::min(length, caret_ + 1);
      return;
    case KeyCode::Home:
      caret_ = 0;
      return;
    case KeyCode::End:
      caret_ = length;
      return;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      if (lineType_ == LineType::MultiLineNewline) {
        Insert(U'\n');
      } else {
        Finish();
      }
      return;
    case KeyCode::Escape:
      // Restored while the edit is still open, so onValueChanged comes first and onEndEdit
      // receives the restored text.
      Set(originalText_, true);
      Finish();
      return;
    default:
      return;
  }
}

void InputField::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
  DeactivateInputField();
  Selectable::OnDeselect(eventData);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  ActivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Disabling the field in the middle of an edit still reports onEndEdit.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  textComponent_ = map.Map(textComponent_.Get());
  placeholder_ = map.Map(placeholder_.Get());
  // A copy made during an edit starts unfocused, so it never reports the end of an edit it did not
  // begin.
  focused_ = false;
}

}  // namespace leapgrid
