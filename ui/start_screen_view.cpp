/*
 * Builds the start screen and the bar of lives and coins above it, storing in UiManager the parts
 * that other code needs. Click handlers fetch UiManager::Instance when they run instead of keeping
 * the reference used for building, and do nothing if it is null. Panels are also looked up at the
 * click, so they may be plugged in or replaced after the build. Some buttons are just stored here
 * and get no handler in this code.
 */
#include "ui/start_screen_view.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/coming_soon.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "ui/widgets/location_action.h"
#include "ui/widgets/scale_animation.h"
#include "ui/widgets/version_text.h"

namespace leapgrid {

namespace {

using namespace ui_build;

constexpr Vector2 kSourceButtonSize{640.0f, 130.0f};
constexpr float kSourceButtonTop = 320.0f;
// Buttons are 130 high, so this step leaves a gap of 30. The four sources sit at 320, 160, 0 and
// -160, and the favourites button follows at -320.
constexpr float kSourceButtonStep = 160.0f;
constexpr Vector2 kIconButtonSize{160.0f, 160.0f};
// Clear of the character standing on the background's ground.
constexpr float kIconRowY = -520.0f;
// The four icons stand at -1.5, -0.5, 0.5 and 1.5 steps, that is x = -330, -110, 110 and 330,
// centred on the screen.
constexpr float kIconStep = 220.0f;

// The member pointer names the UiManager field that receives the button, so one loop can build and
// store them all.
struct Source {
  const char* name;
  const char* term;
  Handle<Button> UiManager::*field;
};

// Listed from top to bottom as they appear on the screen.
constexpr Source kSources[] = {
    {"DefaultLevelButton", "初始关卡", &UiManager::defaultLevelButton},
    {"NetLevelButton", "随机关卡", &UiManager::netLevelButton},
    {"CreatorLevelButton", "自制关卡", &UiManager::creatorLevelButton},
    {"CollectionButton", "关卡合集", &UiManager::collectionButton},
};

// An icon button with its name under it.
Button& IconButton(GameObject& parent, const std::string& name, const char* term, float x) {
  Button& button = ImageButton(parent, name, kIconButtonSize, {x, kIconRowY});
  LocalizedLabel(button.gameObject(), "Label", term, {240.0f, 60.0f}, {0.0f, -115.0f}, kSmallFont);
  return button;
}

// Opens the panel the UI manager holds in `field` when one is plugged in.
void OpensPanel(Button& button, ObjectHandle UiManager::*field) {
  // Captures which field to read, not the handle in it, so a panel set after the build is still
  // found.
  button.onClick.Add([field] {
    if (UiManager* ui = UiManager::Instance) ShowPanelOrComingSoon(ui->*field);
  });
}

}  // namespace

void BuildStartScreen(GameObject& canvas, UiManager& ui) {
  GameObject& start = Stretched(canvas, "StartPanel");
  Picture(start, "StartPanel");
  ui.startPanel = start.handle();
  Music(start, "Bgm");
  // The title artwork follows the language.
  auto& language = start.AddComponent<LocationAction>();
  // One handler serves both languages, because ChangeTitle is not told which one was chosen.
  auto changeTitle = [] {
    if (UiManager* manager = UiManager::Instance) manager->ChangeTitle();
  };
  language.onChangeToChinese.Add(changeTitle);
  language.onChangeToEnglish.Add(changeTitle);

  GameObject& content = Stretched(start, "StartPanelDefault");
  ui.startPanelDefault = content.handle();
  // Both titles lie in the same place, and the Chinese one is shown until ChangeTitle is called.
  for (const char* name : {"ChineseTitle", "EnglishTitle"}) {
    GameObject& title = Child(content, name, {900.0f, 300.0f}, {0.0f, 610.0f});
    Picture(title, name).preserveAspect = true;
    title.SetActive(std::string(name) == "ChineseTitle");
    (std::string(name) == "ChineseTitle" ? ui.chineseTitle : ui.englishTitle) = title.handle();
  }

  float y = kSourceButtonTop;
  for (const Source& source : kSources) {
    ui.*source.field = &TextButton(content, source.name, source.term, kSourceButtonSize, {0.0f, y});
    y -= kSourceButtonStep;
  }

  Button& shop = IconButton(content, "ShopButton", "商店", -1.5f * kIconStep);
  OpensPanel(shop, &UiManager::shopPanel);
  Button& ranking = IconButton(content, "LeaderboardButton", "排行榜", -0.5f * kIconStep);
  OpensPanel(ranking, &UiManager::leaderboardPanel);
  Button& settings = IconButton(content, "SettingsButton", "设置", 0.5f * kIconStep);
  settings.onClick.Add([] {
    if (UiManager* manager = UiManager::Instance) manager->gameSettingPanel->Show();
  });
  // Only stored: no click handler is added here.
  ui.accountPanelButton = &IconButton(content, "AccountPanelButton", "账号", 1.5f * kIconStep);

  // The favourite lists open like a level source: the start screen and the bar make way.
  Button& favourites = TextButton(content, "FavoriteLevelButton", "收藏夹", kSourceButtonSize, {0.0f, y});
  favourites.onClick.Add([] {
    UiManager* manager = UiManager::Instance;
    if (!manager) return;
    // Leaving a favourite level also shows the lists, so their stand-in lives here, not in the port.
    if (dynamic_cast<NullFavoritePanel*>(manager->chooseFavoritePanel)) {
      ShowComingSoon();
      return;
    }
    if (GameObject* panel = manager->startPanel.Get()) panel->SetActive(false);
    if (GameObject* bar = manager->playerTopData.Get()) bar->SetActive(false);
    manager->chooseFavoritePanel->Show();
  });

  // The main scene wires it to the tutorial video's panel.
  Button& video = ImageButton(content, "VideoButton", {140.0f, 140.0f}, {-440.0f, 760.0f});
  // Hidden until something activates it, as the start screen test does in place of remote
  // settings.
  video.gameObject().SetActive(false);
  ui.videoButton = &video;

  GameObject& message = Child(content, "CollectMessagePanel", {800.0f, 100.0f}, {0.0f, -730.0f});
  Picture(message, "CollectMessagePanel");
  message.SetActive(false);
  ui.collectMessagePanel = message.handle();

  Text& version = Label(content, "VersionText", {500.0f, 50.0f}, {0.0f, -910.0f}, kSmallFont);
  version.SetColor(kHintColor);
  version.gameObject().AddComponent<VersonText>().text = &version;
}

// Builds both counters from one table, so a change to the loop affects lives and coins alike. The
// member pointers tell it which UiManager fields to fill.
void BuildTopBar(GameObject& canvas, UiManager& ui) {
  GameObject& bar = Child(canvas, "PlayerTopData", {1080.0f, 140.0f}, {0.0f, 880.0f});
  ui.playerTopData = bar.handle();
  struct Counter {
    const char* name;
    float x;
    Handle<Button> UiManager::*button;
    Handle<Text> UiManager::*text;
    // Played when the number changes; none for the lives, which a death changes too.
    const char* sound;
  };
  const Counter counters[] = {{"Health", -200.0f, &UiManager::healthButton, &UiManager::healthText, nullptr},
                              {"Coin", 200.0f, &UiManager::coinButton, &UiManager::coinText, "Coin"}};
  for (const Counter& counter : counters) {
    const std::string name = counter.name;
    GameObject& group = Child(bar, name, {300.0f, 120.0f}, {counter.x, 0.0f});
    ui.*counter.button = &ImageButton(group, name + "Button", {110.0f, 110.0f}, {-90.0f, 0.0f});
    GameObject& marker = Child(group, UiManager::kGuideTipName, {36.0f, 36.0f}, {-45.0f, 42.0f});
    // The marker overlaps the button's upper right corner: it spans x from -63 to -27, while the
    // button reaches -35. Without this it could catch clicks meant for the button.
    Picture(marker, "GuideTip").SetRaycastTarget(false);
    auto& pulse = marker.AddComponent<ScaleAnimation>();
    pulse.minScale = 0.85f;
    pulse.maxScale = 1.15f;
    Text& number = Label(group, name + "Text", {180.0f, 100.0f}, {60.0f, 0.0f}, kButtonFont);
    number.alignment = TextAnchor::MiddleLeft;
    Pulse(number.gameObject());
    // Bound to the number's own object, next to its pulse. The lives have no sound name and skip
    // this.
    if (counter.sound) EventSound(number.gameObject(), counter.sound);
    ui.*counter.text = &number;
  }
}

}  // namespace leapgrid
