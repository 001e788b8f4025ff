/*
 * Runs two coroutines in sequence: the first asks the server for its refresh period until it gets
 * a positive whole number, then starts the second, which registers the player and reads the count
 * in an endless loop. Start settles the transport, the address and the ids before either runs. The
 * period passes between them through refreshSeconds, and listeners learn of results through the
 * two events.
 */
#include "app/online/get_online_player_count.h"

#include <charconv>
#include <optional>

#include "app/online/stats_server_address.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/net/url_escape.h"
#include "platform/services/application.h"
#include "platform/store/preferences.h"

namespace leapgrid {
namespace {

// A request left unanswered would stop the rhythm for good.
constexpr double kRequestTimeoutSeconds = 10.0;
constexpr float kRegisterShare = 0.85f;

// A wait on a request the caller keeps alive. The condition captures a plain
// pointer: GCC 12 destroys captured shared pointers of a co_await operand early.
WaitUntil Done(const WebRequest& request) {
  const WebRequest* waited = &request;
  return WaitUntil{[waited] { return waited->isDone(); }};
}

// Accepts only text that is an int32 from first to last character: "12" gives 12, while "", "12 ",
// "many" and numbers out of range give nullopt.
std::optional<int32_t> Integer(const std::string& text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

GetOnlinePlayerCount::GetOnlinePlayerCount() : appId(FileTimeNow()), url(StatsServerUrl()), testUrl(StatsTestServerUrl()) {}

void GetOnlinePlayerCount::Start() {
  if (!http) http = HttpClient::Of(engine());
  if (!preferences) preferences = &PreferenceStore::Shared();
  // Read once here, so isTest and testUrl take effect only when set before Start.
  if (isTest) url = testUrl;
  appId = std::string(Application::productName()) + "-" + appId;
  // A saved id wins over one set by the caller; a new one is made only when neither exists.
  if (preferences->HasKey(kPlayerIdKey)) {
    playerId = preferences->GetString(kPlayerIdKey);
  } else if (playerId.empty()) {
    playerId = FileTimeNow();
  }
  preferences->SetString(kPlayerIdKey, playerId);
  refreshRoutine_ = StartCoroutine(RefreshTime());
}

void GetOnlinePlayerCount::Stop() {
  StopCoroutine(refreshRoutine_);
  StopCoroutine(countRoutine_);
}

Routine GetOnlinePlayerCount::RefreshTime() {
  while (refreshSeconds <= 0) {
    if (!http) co_return;
    WebRequestPtr request =
        http->Send(HttpRequest::Get(url + "/PlayerCount/RefreshTime/" + EscapeQueryValue(appId), kRequestTimeoutSeconds));
    co_await Done(*request);
    if (request->result() == WebRequest::Result::Success) {
      // Zero and negative periods are refused too, since they would leave Count no wait between
      // its rounds.
      if (std::optional<int32_t> seconds = Integer(request->text()); seconds && *seconds > 0) {
        refreshSeconds = *seconds;
        log::Info("获取到刷新时间: " + std::to_string(refreshSeconds));
        countRoutine_ = StartCoroutine(Count());
        co_return;
      }
      log::Info("获取刷新时间错误");
      onGetDataError.Invoke();
    } else {
      log::Info("Error: " + request->error());
    }
    co_await WaitForSeconds(kRetrySeconds);
  }
}

Routine GetOnlinePlayerCount::Count() {
  // A period of 100 gives 85 s. The wait begins after the requests finish, so the actual interval
  // is longer by the time they took.
  const float wait = static_cast<float>(refreshSeconds) * kRegisterShare;
  for (;;) {
    WebRequestPtr add = http->Send(HttpRequest::Get(
        url + "/PlayerCount/Add/" + EscapeQueryValue(appId) + "/" + EscapeQueryValue(playerId), kRequestTimeoutSeconds));
    co_await Done(*add);
    if (add->result() != WebRequest::Result::Success) {
      log::Info("Error: " + add->error());
      onGetDataError.Invoke();
    } else {
      log::Info("玩家登记成功");
      WebRequestPtr count = http->Send(
          HttpRequest::Get(url + "/PlayerCount/GetCount/" + EscapeQueryValue(appId), kRequestTimeoutSeconds));
      co_await Done(*count);
      if (count->result() != WebRequest::Result::Success) {
        log::Info("Error: " + count->error());
      } else if (std::optional<int32_t> players = Integer(count->text())) {
        onlinePlayerCount = *players;
        log::Info("获取在线玩家数: " + std::to_string(onlinePlayerCount));
      } else {
        log::Info("获取在线玩家数错误");
        onGetDataError.Invoke();
      }
      // Raised after each successful registration, even when the count could not be read;
      // onlinePlayerCount then keeps its last value.
      onGetData.Invoke();
    }
    co_await WaitForSecondsRealtime(wait);
  }
}

}  // namespace leapgrid
