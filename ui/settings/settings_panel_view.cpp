/*
 * Assembles the settings panel as a tree of objects under the canvas: a stretched root, a modal
 * box, and the rows inside it from top to bottom. The GameSettingPanel component is added first
 * and its handles are filled as the widgets are made, so that its Start finds them to bind. The
 * child names double as lookup paths. The panel is left inactive until its Show is called.
 */
#include "ui/settings/settings_panel_view.h"

#include <fmt/format.h>

#include "app/shared/game_tools.h"
#include "build_settings.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui/settings/game_setting_panel.h"
#include "ui/settings/redeem_code.h"
#include "ui/ui_builder.h"
#include "ui/widgets/frame_rate_text.h"
#include "ui/widgets/localized_text.h"
#include "ui/widgets/small_widgets.h"
#include "ui/widgets/version_text.h"

namespace leapgrid {

namespace {

using namespace ui_build;

constexpr Vector2 kBoxSize{960.0f, 1560.0f};
// A label 380 wide centred at -250 starts at -440, the same left edge as the 880 wide bindings
// text; the box itself starts at -480.
constexpr float kLabelX = -250.0f;
constexpr float kSwitchX = 320.0f;
constexpr Vector2 kRowLabelSize{380.0f, 90.0f};
constexpr Vector2 kSliderSize{760.0f, 44.0f};
constexpr Vector2 kLanguageButtonSize{240.0f, 100.0f};

// Each action and its keys are texts of the translation table.
struct Binding {
  const char* action;
  const char* keys;
};

// A string changed here needs the same change in the translation table, since GetTranslation is
// given this exact text.
constexpr Binding kBindings[] = {
    {"跳跃和开始", "空格键 / 上方向键 / W键 / 手柄A键"},
    {"确认", "回车键 / 手柄A键"},
    {"返回", "Esc键 / 手柄B键"},
    {"切换按钮", "Tab键 / 方向键 / 手柄十字键"},
    {"全屏", "F11键"},
};

void Row(GameObject& box, const std::string& name, const char* term, float y) {
  Text& label = LocalizedLabel(box, name + "Label", term, kRowLabelSize, {kLabelX, y}, kBodyFont);
  label.alignment = TextAnchor::MiddleLeft;
}

}  // namespace

std::string KeyBindingsText() {
  std::string text;
  for (const Binding& binding : kBindings) {
    // The break goes before an entry unless it is the first, so five bindings give four breaks and
    // no empty last line.
    if (!text.empty()) text += '\n';
    text += fmt::format("{}: {}", GameTools::GetTranslation(binding.action), GameTools::GetTranslation(binding.keys));
  }
  return text;
}

GameSettingPanel& BuildSettingsPanel(GameObject& canvas, PreferenceStore* preferences) {
  GameObject& panelObject = Stretched(canvas, "GameSettingPanel");
  GameObject& box = ModalBox(panelObject, kBoxSize);
  GameSettingPanel& panel = panelObject.AddComponent<GameSettingPanel>();
  panel.preferences = preferences;

  LocalizedLabel(box, "Title", "设置", {600.0f, 110.0f}, {0.0f, 690.0f}, kTitleFont);

  Row(box, "Music", "背景音乐", 560.0f);
  panel.musicToggle = &Switch(box, "MusicToggle", {kSwitchX, 560.0f});
  panel.musicVolumeSlider = &VolumeSlider(box, "MusicVolumeSlider", kSliderSize, {0.0f, 450.0f});
  Row(box, "Sound", "音效", 330.0f);
  panel.soundToggle = &Switch(box, "SoundToggle", {kSwitchX, 330.0f});
  panel.effectVolumeSlider = &VolumeSlider(box, "EffectVolumeSlider", kSliderSize, {0.0f, 220.0f});

  Row(box, "Language", "语言", 90.0f);
  // The two buttons are 240 wide and centred at 70 and 320, so they cover -50 to 190 and 200 to
  // 440, clear of the row label that ends at -60.
  panel.chineseButton = &TextButton(box, "ChineseButton", "中文", kLanguageButtonSize, {70.0f, 90.0f},
                                    GameSettingPanel::kNormalFace, kBodyFont);
  panel.englishButton = &TextButton(box, "EnglishButton", "英文", kLanguageButtonSize, {kSwitchX, 90.0f},
                                    GameSettingPanel::kNormalFace, kBodyFont);
  Row(box, "FullScreen", "全屏", -40.0f);
  panel.fullScreenToggle = &Switch(box, "FullScreenToggle", {kSwitchX, -40.0f});

  Row(box, "Controls", "按键", -160.0f);
  Text& bindings = Label(box, "KeyBindingsText", {880.0f, 300.0f}, {0.0f, -340.0f}, kSmallFont);
  bindings.alignment = TextAnchor::UpperLeft;
  bindings.SetColor(kHintColor);
  bindings.lineSpacing = 1.3f;
  // Given as a function, not as a finished string, so the list can be composed again when the
  // language changes.
  bindings.gameObject().AddComponent<LocalizedText>().format = KeyBindingsText;

  BuildRedeemCodeRow(box, -455.0f);

  Text& version = Label(box, "VersionText", {400.0f, 60.0f}, {-220.0f, -560.0f}, kSmallFont);
  version.SetColor(kHintColor);
  version.gameObject().AddComponent<VersonText>().text = &version;
  Text& frames = Label(box, "FPSText", {400.0f, 60.0f}, {220.0f, -560.0f}, kSmallFont);
  frames.SetColor(kHintColor);
  auto& counter = frames.gameObject().AddComponent<FPSText>();
  counter.text = &frames;
  counter.headText = "FPS ";

  panel.closeButton = &TextButton(box, "CloseButton", "关闭", {360.0f, 120.0f}, {0.0f, -680.0f});
  AnimatedButton& feedback = TextButton(box, "FeedbackButton", "反馈", {220.0f, 100.0f}, {340.0f, -680.0f},
                                        "ButtonLong", kBodyFont);
  auto& link = feedback.gameObject().AddComponent<OpenUrl>();
  link.url = std::string("mailto:") + build::kMailReceiver;
  Handle<OpenUrl> opener(&link);
  feedback.onClick.Add([opener] {
    if (OpenUrl* o = opener.Get()) o->Open();
  });
  // Hidden once its parts are in place. GameSettingPanel::Init can still run on it, because it is
  // an ordinary call and does not need the panel to be active.
  panelObject.SetActive(false);
  return panel;
}

}  // namespace leapgrid
