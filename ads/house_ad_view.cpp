/*
 * Reads a house ad creative from JSON and builds its two views from UI objects on a given canvas.
 * Parsing either fills the whole creative or returns nothing, so the builders work with complete
 * data. Each builder returns handles to the root and to the open and close buttons; no press
 * handler is attached here, so the caller has to connect the buttons and remove the root.
 */
#include "ads/house_ad_view.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/widgets/animated_button.h"
#include "ui/widgets/button_enable_delay.h"
#include "ui/ui_builder.h"

namespace leapgrid {

using namespace ui_build;

namespace {

// The strip keeps the banner's 320 x 50 shape across the reference width.
constexpr float kBannerHeight = kReferenceResolution.x * 50.0f / 320.0f;
constexpr const char* kOpenTerm = "去看看";

std::string Headline(const HouseAdCreative& creative) {
  return creative.kind == "collection" ? "推荐合集" : "推荐关卡";
}

// Collections get a fixed hint. For a level the author part is left out when empty: author A with
// 12 likes and id 42 gives "A 的关卡  12 个赞  关卡号 42".
std::string Details(const HouseAdCreative& creative) {
  if (creative.kind == "collection") return "在关卡浏览器的合集里找到它";
  std::string details = creative.creator.empty() ? std::string() : creative.creator + " 的关卡  ";
  return details + std::to_string(creative.likes) + " 个赞  关卡号 " + std::to_string(creative.targetId);
}

}  // namespace

std::optional<HouseAdCreative> ParseHouseAdCreative(const std::string& text) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends in nullopt below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  try {
    HouseAdCreative creative;
    // at() throws when a field is missing and get() when its type is wrong; both end in the catch.
    // Creator and Likes may be missing, but a wrong type there rejects the creative too.
    creative.id = json.at("Id").get<std::string>();
    creative.kind = json.at("Kind").get<std::string>();
    creative.targetId = json.at("TargetId").get<int64_t>();
    creative.title = json.at("Title").get<std::string>();
    creative.creator = json.value("Creator", std::string());
    creative.likes = json.value("Likes", int64_t{0});
    creative.seconds = json.at("Seconds").get<double>();
    if (creative.id.empty() || creative.seconds < 0.0) return std::nullopt;
    return creative;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

HouseAdView BuildFullScreenAdView(GameObject& canvas, const HouseAdCreative& creative) {
  GameObject& root = Stretched(canvas, "HouseAd");
  Picture(root, "Panel");  // catches every press behind the creative
  Label(root, "Headline", {900.0f, 120.0f}, {0.0f, 520.0f}, kTitleFont).SetText(Headline(creative));
  Label(root, "Title", {960.0f, 200.0f}, {0.0f, 300.0f}, 80).SetText(creative.title);
  Label(root, "Details", {960.0f, 120.0f}, {0.0f, 120.0f}, kBodyFont).SetText(Details(creative));
  Text& countdown = Label(root, "Countdown", {400.0f, 120.0f}, {0.0f, -200.0f}, kTitleFont);
  HouseAdView view;
  view.close = Handle<Button>(&ImageButton(root, "CloseButton", {130.0f, 130.0f}, {430.0f, 840.0f}, "TipButtonClose"));
  AnimatedButton& open = TextButton(root, "OpenButton", kOpenTerm, {420.0f, 130.0f}, {0.0f, -420.0f});
  // Opening closes the creative: only once it has paid.
  open.gameObject().SetActive(false);
  // The object stays switched off until the delay has its button, time and text, so it never runs
  // half set up.
  auto& delay = open.gameObject().AddComponent<ButtonEnableDelay>();
  delay.button = &open;
  // Rounds up so that whole seconds never unlock the button early: 14.2 seconds become 15.
  delay.delayTime = static_cast<int>(std::ceil(creative.seconds));
  delay.delayText = &countdown;
  open.gameObject().SetActive(true);
  view.open = Handle<Button>(&open);
  view.root = root.handle();
  return view;
}

HouseAdView BuildBannerAdView(GameObject& canvas, const HouseAdCreative& creative) {
  // Positions count from the canvas centre. A strip 160 high on a canvas 1920 high sits at y -880,
  // which puts its lower edge at -960, the bottom of the canvas.
  GameObject& root =
      Child(canvas, "HouseAdBanner", {kReferenceResolution.x, kBannerHeight},
            {0.0f, (kBannerHeight - kReferenceResolution.y) / 2.0f});
  // The whole strip is the creative's button; the close button lies on top.
  AnimatedButton& open = ImageButton(root, "OpenButton", {kReferenceResolution.x, kBannerHeight}, {}, "PanelBox");
  open.isAnim = false;
  // The label spans x -440 to 320, which keeps it clear of the close button at 410 to 510.
  Label(root, "Title", {760.0f, kBannerHeight}, {-60.0f, 0.0f}, kSmallFont)
      .SetText(Headline(creative) + "  " + creative.title);
  HouseAdView view;
  view.open = Handle<Button>(&open);
  view.close = Handle<Button>(&ImageButton(root, "CloseButton", {100.0f, 100.0f}, {460.0f, 0.0f}, "TipButtonClose"));
  view.root = root.handle();
  return view;
}

}  // namespace leapgrid
