/*
 * Checks text fields through simulated clicks, typing and key presses, and the character filter by
 * direct calls. The fixture records each onValueChanged and onEndEdit text in `changes` and
 * `ends`, so tests can compare the order and number of notifications as well as the resulting
 * text. Tests that set up text from code clear `changes` afterwards where they go on to check it.
 */
#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/ui/ui_test_fixture.h"

namespace leapgrid {
namespace {

// Builds one field with a stretched label under the canvas. The two recording listeners are added
// first, so they run ahead of any a test adds.
class InputFieldTest : public testing::UiFixture {
 protected:
  InputFieldTest() {
    GameObject& o = Box("Input", {100, 100}, {300, 40});
    field = &o.AddComponent<InputField>();
    GameObject& label = CreateStretchedUiObject(scene, "Text", &o.transform());
    auto& text = label.AddComponent<Text>();
    text.SetRaycastTarget(false);
    field->SetTextComponent(&text);
    field->onValueChanged.Add([this](std::string t) { changes.push_back(std::move(t)); });
    field->onEndEdit.Add([this](std::string t) { ends.push_back(std::move(t)); });
  }
  // The engine outlives these members and ends the edit when it tears the
  // scene down, so the listeners must go first.
  ~InputFieldTest() override {
    field->onValueChanged.RemoveAll();
    field->onEndEdit.RemoveAll();
  }
  InputField* field = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TheCharacterLimitCountsCodePoints) {
  struct Case {
    int limit;
    const char* typed;
    const char* kept;
  };
  // The kept texts are longer in bytes than the limit: "ab中" is 3 characters but 5 bytes, and each
  // emoji is 4 bytes.
  const Case cases[] = {
      {3, "ab中文", "ab中"},
      {4, "日本語テキスト", "日本語テ"},
      {2, "😀😀😀", "😀😀"},
      {0, "no limit at all", "no limit at all"},
  };
  for (const Case& c : cases) {
    field->SetText("");
    field->SetCharacterLimit(c.limit);
    ASSERT_TRUE(ui.Click("Canvas/Input"));
    ui.Type(c.typed);
    EXPECT_EQ(field->text(), c.kept) << c.typed;
    // Ends the edit, so that the next case's click starts a new one with the caret at the end.
    ui.KeyPress(KeyCode::Return);

    field->SetText(c.typed);  // set from code, the same limit applies
    EXPECT_EQ(field->text(), c.kept) << c.typed;
  }
  field->SetText("abcdef");
  // Lifts the limit first, so the next call goes from no limit to 2 and has to cut existing text.
  field->SetCharacterLimit(0);
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->text(), "ab") << "lowering the limit cuts the text";
}

TEST_F(InputFieldTest, EditingRunsValueChangesAndOneEndOfEdit) {
  field->SetText("名字");
  changes.clear();
  ASSERT_TRUE(ui.Click("Canvas/Input"));
  EXPECT_TRUE(field->isFocused());
  ui.Type("x");
  // The caret stands at 3 after the "x"; two steps left put it at 1, just behind the first
  // character, which Backspace then removes.
  ui.KeyPress(KeyCode::LeftArrow);
  ui.KeyPress(KeyCode::LeftArrow);
  ui.KeyPress(KeyCode::Backspace);  // removes the whole first character
  EXPECT_EQ(field->text(), "字x");
  EXPECT_EQ(field->caretPosition(), 0);
  ui.KeyPress(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(changes, (std::vector<std::string>{"名字x", "字x"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"字x"}));

  // Escape puts back the text the edit began with; pressing elsewhere ends too.
  ui.Click("Canvas/Input");
  ui.Type("yz");
  ui.KeyPress(KeyCode::Escape);
  EXPECT_EQ(field->text(), "字x");
  ui.Click("Canvas/Input");
  ui.Type("!");
  ui.PointerDownAt({700, 500});
  ui.PointerUpAt({700, 500});
  // One entry for each way of ending: Return, Escape with the restored text, and the press
  // elsewhere with the "!" kept.
  EXPECT_EQ(ends, (std::vector<std::string>{"字x", "字x", "字x!"}));
  ui.Type("?");
  EXPECT_EQ(field->text(), "字x!") << "typing after the edit ended changes nothing";
}

TEST_F(InputFieldTest, AListenerMayRewriteTheTextAsItIsTyped) {
  // Typing "a " makes the listener set "a", which notifies once more; that nested call sets the
  // same text and the chain stops. Each SetText leaves the caret at the end, so the next character
  // lands in the right place.
  field->onValueChanged.Add([this](std::string t) {
    std::erase(t, ' ');
    field->SetText(t);
  });
  ui.Click("Canvas/Input");
  ui.Type("a b");
  ui.Type(" c");
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(field->caretPosition(), 3);
}

TEST_F(InputFieldTest, TextIsOnlyEnteredWhileInteractable) {
  field->SetInteractable(false);
  ui.Click("Canvas/Input");
  ui.Type("abc");
  EXPECT_EQ(field->text(), "");
  // The click never opened an edit, so there is no end to report either.
  EXPECT_TRUE(ends.empty());
}

TEST(InputFieldValidationTest, ContentTypesFilterWhatIsTyped) {
  using T = InputField::ContentType;
  struct Case {
    T type;
    const char* typed;
    const char* kept;
  };
  // In the number cases the later "-" is refused for not being at the front, and the second "."
  // because one is already there. The name loses its second space, and the address its doubled "."
  // and "@" and the space.
  const Case cases[] = {
      {T::Standard, "Hello 世界!", "Hello 世界!"},
      {T::IntegerNumber, "-12-3.4a", "-1234"},
      {T::DecimalNumber, "-1.2.3", "-1.23"},
      {T::Pin, "12-34", "1234"},
      {T::Alphanumeric, "ab_12 中", "ab12"},
      {T::Name, "jOHN  smith", "John Smith"},
      {T::EmailAddress, "a..b@@c.d e", "a.b@c.de"},
      {T::Password, "p@ss word", "p@ss word"},
  };
  for (const Case& c : cases) {
    std::u32string text;
    // Feeds characters one at a time against the text accepted so far, as typing at the end does.
    for (char32_t ch : utf8::ToUtf32(c.typed)) {
      char32_t accepted = InputField::Validate(c.type, text, text.size(), ch);
      if (accepted) text.push_back(accepted);
    }
    EXPECT_EQ(utf8::FromUtf32(text), c.kept) << c.typed;
  }
  EXPECT_EQ(InputField::Validate(T::IntegerNumber, U"-5", 0, U'3'), 0u) << "nothing before a leading minus";
}

TEST_F(InputFieldTest, PasswordsAreShownMasked) {
  field->SetContentType(InputField::ContentType::Password);
  field->SetText("秘密ab");
  // Four characters give four asterisks, although the text is 8 bytes long.
  EXPECT_EQ(field->displayText(), "****");
  EXPECT_EQ(field->textComponent()->text(), "****");
  EXPECT_EQ(field->text(), "秘密ab");
}

}  // namespace
}  // namespace leapgrid

namespace leapgrid {
namespace {

TEST_F(InputFieldTest, AnInputMethodsCompositionShowsAtTheCaretUntilItIsCommitted) {
  field->SetText("ab");
  ASSERT_TRUE(ui.Click("Canvas/Input"));
  // Puts the caret between "a" and "b", so the composition has text on both sides.
  ui.KeyPress(KeyCode::LeftArrow);
  changes.clear();
  const Text* label = field->textComponent();
  auto compose = [this](const char* text) {
    backend.Push(InputEvent::Composition(text));
    Frame();
  };
  compose("n");
  compose("ni");
  // "ni" has replaced the earlier "n" instead of following it.
  EXPECT_EQ(label->text(), "anib");
  EXPECT_EQ(field->text(), "ab");  // nothing typed yet
  EXPECT_TRUE(changes.empty());
  compose("");  // the input method's candidate chosen:
  ui.Type("你");
  EXPECT_EQ(field->text(), "a你b");
  EXPECT_EQ(label->text(), "a你b");
  EXPECT_TRUE(field->composition().empty());
  // A composition left open when the field loses the focus goes with it.
  compose("hao");
  ui.KeyPress(KeyCode::Return);
  // Return clears the open "hao" before the label is refreshed, and the single onEndEdit text does
  // not contain it.
  EXPECT_EQ(label->text(), "a你b");
  EXPECT_EQ(ends, std::vector<std::string>{"a你b"});
}

}  // namespace
}  // namespace leapgrid
