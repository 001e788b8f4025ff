/*
 * Resizes a background to a label plus margins that Start works out from the initial layout. After
 * that Follow compares the label's size with textWidth and textHeight, which SetBackground stores,
 * and resizes on a difference.
 */
#include "ui/widgets/text_background.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace leapgrid {

namespace {

RectTransform* RectOfText(const Handle<Text>& text) {
  Text* label = text.Get();
  return label ? label->GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void TextBackground::Start() {
  RectTransform* label = RectOfText(text);
  RectTransform* background = backgroundImage.Get();
  if (!label || !background) return;
  widthOffset = offset.x + (label->transform().position().x - background->transform().position().x);
  // For a label 50 high centred in a background 70 high, both with central pivots, rect().y is -25
  // and -35, so the margin is 10 plus offset.y.
  heigthOffset = offset.y + (label->rect().y - background->rect().y);
  SetBackground();
}

void TextBackground::SetBackground() {
  RectTransform* label = RectOfText(text);
  RectTransform* background = backgroundImage.Get();
  if (!label || !background) return;
  textWidth = label->rect().width;
  textHeight = label->rect().height;
  background->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, textWidth + widthOffset);
  background->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, textHeight + heigthOffset);
}

void TextBackground::Update() { Follow(); }

void TextBackground::Follow() {
  RectTransform* label = RectOfText(text);
  if (!label) return;
  if (label->rect().width != textWidth || label->rect().height != textHeight) SetBackground();
}

}  // namespace leapgrid
