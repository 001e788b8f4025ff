/*
 * Asks the statistics server about a redeem code and routes the answer to one of two callbacks.
 * Start must have run first: it picks the transport and the address and prefixes the application
 * id, all of which Check then reads. CheckCode stores the player id and goes through Check.
 */
#include "app/online/check_promocode.h"

#include "app/online/stats_server_address.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/net/url_escape.h"
#include "platform/services/application.h"

namespace leapgrid {
namespace {

constexpr double kRequestTimeoutSeconds = 10.0;

// Strips blanks at both ends, so "  A/B 1 " gives "A/B 1" (from index 2, 6 - 2 + 1 = 5
// characters). All-blank text returns early, since substr at npos would throw.
std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

}  // namespace

CheckPromocode::CheckPromocode() : appId(FileTimeNow()), url(StatsServerUrl()), testUrl(StatsTestServerUrl()) {}

void CheckPromocode::Start() {
  if (!http) http = HttpClient::Of(engine());
  if (isTest) url = testUrl;
  appId = Trimmed(std::string(Application::productName()) + "-" + appId);
}

void CheckPromocode::Check(const std::string& code, std::function<void(const std::string&)> onGetData,
                           std::function<void()> onError) {
  if (!http) {
    log::Info("Error: no connection to the statistics server");
    if (onError) onError();
    return;
  }
  HttpRequest request =
      HttpRequest::Get(url + "/Promocode/Check/" + EscapeQueryValue(appId) + "/" + EscapeQueryValue(Trimmed(code)),
                       kRequestTimeoutSeconds);
  if (!playerId.empty()) request.headers.emplace_back("Player-Id", playerId);
  // The callbacks move into the lambda and `this` is not captured, so handling the answer does not
  // depend on this component still existing.
  http->Send(std::move(request), [onGetData = std::move(onGetData), onError = std::move(onError)](WebRequest& answer) {
    // The server can refuse inside a successful reply, so the text is compared as well.
    const bool refused = answer.result() != WebRequest::Result::Success || answer.text() == "Error" ||
                         answer.text() == "No Data";
    if (refused) {
      log::Info("Error: " + answer.error());
      if (onError) onError();
      return;
    }
    log::Info("兑换码结果: " + answer.text());
    if (onGetData) onGetData(answer.text());
  });
}

void CheckPromocode::CheckCode(const std::string& forPlayer, const std::string& code,
                               std::function<void(const std::string& content)> onGetData, std::function<void()> onError) {
  // The id stays set for later direct calls of Check.
  playerId = forPlayer;
  Check(code, std::move(onGetData), std::move(onError));
}

}  // namespace leapgrid
