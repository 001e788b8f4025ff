/*
 * Keeps a chosen index into a list of options, mirrors its text in a caption, and builds a
 * temporary list of toggles under the root canvas to pick from. A click leads to Show, an item's
 * toggle leads to SetValue and then Hide, and a click elsewhere reaches the blocker, which only
 * hides. The handles to the list and the blocker are the whole open state: Show fills them, Hide
 * empties them, and disabling the component goes through Hide as well.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>
#include <array>

#include "platform/core/clone_map.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_object.h"

namespace leapgrid {

int Dropdown::Clamp(int value) const {
  if (options_.empty()) return 0;
  // With three options, 7 becomes 2 and -1 becomes 0. The empty case has to return earlier, since
  // the upper bound would be -1, below the lower one.
  return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Set(int value, bool notify) {
  int clamped = Clamp(value);
  if (clamped == value_) {
    // The caption is rewritten even when the index stays, but no event is sent.
    RefreshShownValue();
    return;
  }
  value_ = clamped;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  // Keeps the index where it still fits: going from three options to two turns 2 into 1. This path
  // does not invoke onValueChanged.
  value_ = Clamp(value_);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options_.push_back({t, {}});
  // Appending leaves existing indices alone, so the value needs no clamping. The refresh matters
  // when the list was empty, because option 0 then becomes the one shown.
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* text) {
  captionText_ = text;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText_.Get();
  if (!caption) return;
  // Indexing relies on value_ being in range, which holds because each change to options_ clamps
  // it, resets it or only appends.
  caption->SetText(options_.empty() ? std::string() : options_[static_cast<size_t>(value_)].text);
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  Show();
}

void Dropdown::Show() {
  if (isExpanded() || !IsInteractable()) return;
  Canvas* canvas = FindCanvas(gameObject());
  auto* own = GetComponent<RectTransform>();
  if (!canvas || !own) return;
  // Parenting to the root rather than a nested canvas puts the blocker and list after the root's
  // existing children, hence on top of them.
  canvas = canvas->rootCanvas();
  Transform& canvasTransform = canvas->transform();
  Scene& s = scene();

  // Created before the list, so that as the earlier sibling it lies beneath it and the items still
  // get their clicks.
  GameObject& blocker = CreateStretchedUiObject(s, "Blocker", &canvasTransform);
  blocker.AddComponent<Image>().SetColor(Color::clear());
  blocker.AddComponent<Button>().onClick.Add([this] { Hide(); });
  blocker_ = &blocker;

  // The list hangs from the drop-down's lower edge, as wide as it.
  std::array<Vector3, 4> corners = own->GetWorldCorners();
  // Corners 0 and 3 are the lower left and lower right in world space. Converting both to the root
  // canvas's space gives a width in its units, whatever scale lies between.
  Vector2 lowerLeft = canvasTransform.InverseTransformPoint(corners[0]).xy();
  Vector2 lowerRight = canvasTransform.InverseTransformPoint(corners[3]).xy();
  float width = Distance(lowerLeft, lowerRight);
  float count = static_cast<float>(options_.size());

  GameObject& list = CreateUiObject(s, "Dropdown List", &canvasTransform, {width, itemHeight * count});
  list.AddComponent<Image>().SetColor(listColor);
  RectTransform& listRect = RectOf(list);
  // With the pivot at the top left, the list extends down and to the right of the point it is
  // placed at. Three items of height 40 make it 120 tall.
  listRect.SetPivot({0.0f, 1.0f});
  listRect.SetAnchoredPosition(lowerLeft);
  list_ = &list;

  for (size_t i = 0; i < options_.size(); ++i) {
    const OptionData& option = options_[i];
    GameObject& item = CreateUiObject(s, "Item " + std::to_string(i) + ": " + option.text, &list.transform());
    RectTransform& itemRect = RectOf(item);
    // Anchored across the list's top edge, so a size delta of 0 in x means the full list width.
    // Item 2 at height 40 then sits at y -80.
    itemRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    itemRect.SetPivot({0.5f, 1.0f});
    itemRect.SetSizeDelta({0.0f, itemHeight});
    itemRect.SetAnchoredPosition({0.0f, -itemHeight * static_cast<float>(i)});
    item.AddComponent<Image>().SetSprite(itemSprite);
    auto& toggle = item.AddComponent<Toggle>();
    // Set before the listener below is added and without notifying, so opening the list never
    // counts as a choice.
    toggle.SetIsOnWithoutNotify(static_cast<int>(i) == value_);

    GameObject& check = CreateUiObject(s, "Item Checkmark", &item.transform(), {itemHeight * 0.5f, itemHeight * 0.5f});
    RectTransform& checkRect = RectOf(check);
    checkRect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    checkRect.SetAnchoredPosition({itemHeight * 0.5f, 0.0f});
    auto& checkImage = check.AddComponent<Image>();
    // Neither the mark nor the label takes the pointer, which leaves the click to the item's own
    // face.
    checkImage.SetRaycastTarget(false);
    checkImage.SetSprite(option.image.empty() ? checkSprite : option.image);
    toggle.SetGraphic(&checkImage);

    GameObject& label = CreateStretchedUiObject(s, "Item Label", &item.transform());
    // Leaves a square of one item height at the left for the mark.
    RectOf(label).SetOffsetMin({itemHeight, 0.0f});
    auto& text = label.AddComponent<Text>();
    text.SetText(option.text);
    text.fontSize = itemFontSize;
    text.SetColor(itemTextColor);
    text.alignment = TextAnchor::MiddleLeft;
    text.SetRaycastTarget(false);

    int index = static_cast<int>(i);
    // The toggle's new state is ignored: clicking the chosen item switches it off, yet that still
    // selects the same index, which sends no event, and closes the list. SetValue comes first, so
    // its listeners run while the list is still open.
    toggle.onValueChanged.Add([this, index](bool) {
      SetValue(index);
      Hide();
    });
  }
}

void Dropdown::Hide() {
  // Deactivated at once so the blocker stops catching the pointer in this
  // frame; freed at the frame's end.
  for (ObjectHandle* h : {&list_, &blocker_}) {
    if (GameObject* o = h->Get()) {
      o->SetActive(false);
      // Hide is often called from a click on one of these very objects, so they must outlive the
      // callback that is running.
      scene().Destroy(o);
    }
    // Emptying the handle makes isExpanded false right away, and a second Hide finds nothing to
    // do.
    h->Reset();
  }
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  captionText_ = map.Map(captionText_.Get());
  // An open list belongs to the original; the copy starts closed, so its Hide cannot close the
  // other's list.
  list_.Reset();
  blocker_.Reset();
}

}  // namespace leapgrid
