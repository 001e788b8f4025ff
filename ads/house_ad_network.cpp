/*
 * Fetches creatives over HTTP, keeps at most one ready per kind and placement, and shows them as
 * views on the UI manager's canvas. A load fills a slot and a show takes the creative out again,
 * so a new view needs a new load. One full-screen creative can be up at a time, held in showing_,
 * while banner views are kept per placement. Button presses and the started and shown reports go
 * through Post and run in a later Update, which also times the full-screen creative and grants its
 * reward.
 */
#include "ads/house_ad_network.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/core/scene.h"
#include "platform/net/http_client.h"
#include "platform/net/url_escape.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "ui/ui_manager.h"

namespace leapgrid {
namespace {

constexpr const char* kNoFill = "No Fill";

// The order must follow HouseAdNetwork::Kind, because Load casts the enum to this index; the name
// becomes the last part of the fill address.
const char* KindName(int kind) {
  static constexpr const char* kNames[] = {"rewarded", "banner", "interstitial"};
  return kNames[kind];
}

// Null without a UI manager or a canvas; the show methods then build no view.
GameObject* CanvasObject() {
  UiManager* ui = UiManager::Instance;
  Canvas* canvas = ui ? ui->canvasRoot.Get() : nullptr;
  return canvas ? &canvas->gameObject() : nullptr;
}

void DestroyView(const HouseAdView& view) {
  if (GameObject* root = view.root.Get()) root->scene().Destroy(root);
}

}  // namespace

HouseAdNetwork::HouseAdNetwork(Engine& engine, Options options) : engine_(engine), options_(std::move(options)) {
  system_ = engine_.AddSystem(FramePhase::Update, "HouseAdNetwork", [this] { Update(); });
}

HouseAdNetwork::~HouseAdNetwork() {
  engine_.RemoveSystem(system_);
  // The answer lambdas hold `this`, so requests still under way are aborted before the slots go.
  for (Slots* slots : {&rewarded_, &banners_, &interstitials_}) {
    for (auto& [placement, slot] : *slots) {
      if (slot.request) slot.request->Abort();
    }
  }
}

void HouseAdNetwork::Initialize(const std::string&, const std::string&, const std::string&,
                                std::function<void(bool ok, const std::string& error)> done) {
  // Nothing to start: each load asks the server itself.
  if (done) Post([done = std::move(done)] { done(true, ""); });
}

void HouseAdNetwork::AskUserLocation(std::function<void(bool inEu)> answer) {
  if (answer) Post([answer = std::move(answer)] { answer(false); });
}

HouseAdNetwork::Slots& HouseAdNetwork::SlotsOf(Kind kind) {
  switch (kind) {
    case Kind::Rewarded:
      return rewarded_;
    case Kind::Banner:
      return banners_;
    case Kind::Interstitial:
      break;
  }
  return interstitials_;
}

bool HouseAdNetwork::IsRewardedReady(const std::string& placement) const {
  const auto found = rewarded_.find(placement);
  return found != rewarded_.end() && found->second.creative.has_value();
}

bool HouseAdNetwork::IsInterstitialReady(const std::string& placement) const {
  const auto found = interstitials_.find(placement);
  return found != interstitials_.end() && found->second.creative.has_value();
}

void HouseAdNetwork::Load(Kind kind, const std::string& placement, std::function<void(const std::string&)> onLoaded,
                          std::function<void(const std::string&, const std::string&)> onLoadFailed) {
  Slot& slot = SlotsOf(kind)[placement];
  // A creative that is waiting to be shown, or a request under way, makes this load do nothing,
  // and it gets no report of its own.
  if (slot.creative || (slot.request && !slot.request->isDone())) return;
  HttpClient* http = HttpClient::Of(engine_);
  if (!http) {
    if (onLoadFailed) Post([onLoadFailed, placement] { onLoadFailed(placement, "no HTTP client"); });
    return;
  }
  // The placement is not sent: for app "Leapgrid", each rewarded placement asks for
  // /Ads/Fill/Leapgrid/rewarded.
  const std::string url = options_.serverUrl + "/Ads/Fill/" + EscapeQueryValue(options_.appId) + "/" +
                          KindName(static_cast<int>(kind));
  slot.request = http->Send(
      HttpRequest::Get(url, options_.timeoutSeconds),
      [this, kind, placement, onLoaded = std::move(onLoaded), onLoadFailed = std::move(onLoadFailed)](WebRequest& answer) {
        Slot& done = SlotsOf(kind)[placement];
        done.request.reset();
        std::string error;
        if (answer.result() != WebRequest::Result::Success) {
          error = answer.error().empty() ? "request failed" : answer.error();
        } else if (answer.text() == "No Data") {
          // "No Data" comes in a successful answer, so it is told apart here before the text is
          // parsed as a creative.
          error = kNoFill;
        } else if (std::optional<HouseAdCreative> creative = ParseHouseAdCreative(answer.text())) {
          done.creative = std::move(creative);
        } else {
          error = "bad creative";
        }
        // The slot is settled by now, so IsRewardedReady is already true inside onLoaded, and
        // onLoadFailed may ask for the same placement again.
        if (error.empty()) {
          if (onLoaded) onLoaded(placement);
        } else if (onLoadFailed) {
          onLoadFailed(placement, error);
        }
      });
}

std::optional<HouseAdCreative> HouseAdNetwork::Take(Kind kind, const std::string& placement) {
  Slot& slot = SlotsOf(kind)[placement];
  std::optional<HouseAdCreative> creative = std::move(slot.creative);
  // A moved-from optional still counts as holding a value; without the reset the slot would go on
  // looking ready.
  slot.creative.reset();
  return creative;
}

void HouseAdNetwork::LoadRewarded(const std::string& placement) {
  // The callbacks are copied into the load here, so SetRewardedCallbacks has to come first for its
  // outcome to be heard.
  Load(Kind::Rewarded, placement, rewardedCallbacks_.onLoaded, rewardedCallbacks_.onLoadFailed);
}

void HouseAdNetwork::LoadInterstitial(const std::string& placement) {
  Load(Kind::Interstitial, placement, interstitialCallbacks_.onLoaded, interstitialCallbacks_.onLoadFailed);
}

// The requested size is ignored.
void HouseAdNetwork::LoadBanner(const std::string& placement, BannerSize) {
  Load(Kind::Banner, placement, bannerCallbacks_.onLoaded, bannerCallbacks_.onLoadFailed);
}

void HouseAdNetwork::ShowRewarded(const std::string& placement) { ShowFullScreen(Kind::Rewarded, placement); }

void HouseAdNetwork::ShowInterstitial(const std::string& placement) { ShowFullScreen(Kind::Interstitial, placement); }

void HouseAdNetwork::ShowFullScreen(Kind kind, const std::string& placement) {
  GameObject* canvas = CanvasObject();
  // Checked before Take, so a creative that cannot be shown now stays in its slot for a later try.
  if (showing_ || !canvas) return;
  std::optional<HouseAdCreative> creative = Take(kind, placement);
  if (!creative) return;
  Showing showing{kind, placement, *creative, BuildFullScreenAdView(*canvas, *creative)};
  if (Button* close = showing.view.close.Get()) {
    // Closing destroys the view that owns this button, so it is posted instead of being done while
    // the button's own click event runs.
    close->onClick.Add([this] { Post([this] { CloseFullScreen(); }); });
  }
  if (Button* open = showing.view.open.Get()) {
    open->onClick.Add([this] {
      Post([this] {
        if (!showing_) return;
        // Copied because CloseFullScreen empties showing_, and the creative is still needed
        // afterwards.
        const HouseAdCreative promoted = showing_->creative;
        CloseFullScreen();
        OpenCreative(promoted);
      });
    });
  }
  showing_ = std::move(showing);
  Post([this, kind, placement] {
    if (kind == Kind::Rewarded && rewardedCallbacks_.onPlayStarted) rewardedCallbacks_.onPlayStarted(placement);
    if (kind == Kind::Interstitial && interstitialCallbacks_.onStarted) interstitialCallbacks_.onStarted(placement);
  });
}

// Never negative: 5 seconds with 5.5 elapsed gives 0. Also 0 when nothing is showing.
double HouseAdNetwork::secondsLeft() const {
  return showing_ ? std::max(0.0, showing_->creative.seconds - showing_->elapsed) : 0.0;
}

void HouseAdNetwork::CloseFullScreen() {
  if (!showing_) return;
  // Taken out and cleared before the callbacks run, so a callback may show the next creative; a
  // second close posted for the same view finds nothing and returns.
  Showing closed = std::move(*showing_);
  showing_.reset();
  DestroyView(closed.view);
  if (closed.kind == Kind::Rewarded) {
    if (rewardedCallbacks_.onPlayClosed) rewardedCallbacks_.onPlayClosed(closed.placement, closed.rewarded);
  } else if (interstitialCallbacks_.onClosed) {
    interstitialCallbacks_.onClosed(closed.placement);
  }
}

void HouseAdNetwork::ShowBanner(const std::string& placement) {
  if (auto shown = bannerViews_.find(placement); shown != bannerViews_.end()) {
    // A hidden or visible banner is reused with the creative it already has, without taking
    // another from the slot. If its object is gone, the entry is dropped and a new view is built
    // below.
    if (GameObject* root = shown->second.root.Get()) {
      root->SetActive(true);
      Post([this, placement] {
        if (bannerCallbacks_.onShown) bannerCallbacks_.onShown(placement);
      });
      return;
    }
    bannerViews_.erase(shown);
  }
  GameObject* canvas = CanvasObject();
  if (!canvas) return;
  std::optional<HouseAdCreative> creative = Take(Kind::Banner, placement);
  if (!creative) return;
  HouseAdView view = BuildBannerAdView(*canvas, *creative);
  if (Button* close = view.close.Get()) {
    close->onClick.Add([this, placement] { Post([this, placement] { CloseBanner(placement); }); });
  }
  if (Button* open = view.open.Get()) {
    // The handler carries its own copy, since Take has emptied the slot by the time of a press.
    // The banner stays up when opened.
    open->onClick.Add([this, shown = *creative] { Post([this, shown] { OpenCreative(shown); }); });
  }
  bannerViews_[placement] = view;
  Post([this, placement] {
    if (bannerCallbacks_.onShown) bannerCallbacks_.onShown(placement);
  });
}

void HouseAdNetwork::OpenCreative(const HouseAdCreative& creative) {
  log::Info("HouseAd: opened " + creative.id);
  if (options_.openCreative) options_.openCreative(creative);
}

void HouseAdNetwork::CloseBanner(const std::string& placement) {
  RemoveBanner(placement);
  if (bannerCallbacks_.onClosed) bannerCallbacks_.onClosed(placement);
}

// Keeps the view so that ShowBanner can bring it back; after RemoveBanner, showing again takes a
// newly loaded creative.
void HouseAdNetwork::HideBanner(const std::string& placement) {
  if (auto shown = bannerViews_.find(placement); shown != bannerViews_.end()) {
    if (GameObject* root = shown->second.root.Get()) root->SetActive(false);
  }
}

void HouseAdNetwork::RemoveBanner(const std::string& placement) {
  if (auto shown = bannerViews_.find(placement); shown != bannerViews_.end()) {
    DestroyView(shown->second);
    bannerViews_.erase(shown);
  }
}

void HouseAdNetwork::Post(std::function<void()> callback) { posted_.push_back(std::move(callback)); }

void HouseAdNetwork::Update() {
  // Callbacks may post more; those wait for the next frame.
  std::vector<std::function<void()>> due;
  // The swap also keeps the loop below from walking a vector that grows while a callback posts.
  due.swap(posted_);
  for (auto& callback : due) callback();

  if (!showing_) return;
  // Left set, showing_ would make ShowFullScreen refuse later creatives, and the close would go
  // unreported.
  if (!showing_->view.root.Get()) {
    // The scene went away under the creative.
    CloseFullScreen();
    return;
  }
  showing_->elapsed += engine_.time().unscaledDeltaTime();
  const double left = secondsLeft();
  // secondsLeft stops at exactly 0, which lets the reward through once; interstitials leave here
  // on each frame because they pay nothing.
  if (left > 0.0 || showing_->rewarded || showing_->kind != Kind::Rewarded) return;
  showing_->rewarded = true;
  if (HttpClient* http = HttpClient::Of(engine_)) {
    // The answer is not looked at: the player's reward below does not depend on the server having
    // counted it.
    http->Send(HttpRequest::Get(options_.serverUrl + "/Ads/Reward/" + EscapeQueryValue(options_.appId),
                                options_.timeoutSeconds));
  }
  log::Info("House ad reward earned: " + showing_->creative.id);
  if (rewardedCallbacks_.onReward) rewardedCallbacks_.onReward(showing_->placement);
}

}  // namespace leapgrid
