/*
 * Turns level server actions into coroutines that send an HTTP request, poll for the answer and
 * hand its payload to a handler. PostJson and the GetData overloads only build the request; Send
 * does the rest for all of them. It unpacks the answer, lets Response split it into type and
 * payload, and picks the handler by type. An InFlight object in Send's coroutine frame ties the
 * touch lock and the web request to the routine's lifetime. Start launches the presence ping,
 * which keeps onlineCount current.
 */
#include "server/server_request.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <utility>

#include "data/game_data_manager.h"
#include "level/compress_string.h"
#include "level/level_format_error.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/net/http_client.h"
#include "platform/net/url_escape.h"
#include "server/response.h"
#include "ui/ui_manager.h"

namespace leapgrid {

namespace {

// Holds the touch lock and the request for as long as the waiting routine
// lives, so a routine stopped early (its object destroyed) still releases
// both.
class InFlight {
 public:
  explicit InFlight(bool isStopTouch) : touch_(isStopTouch) {
    if (touch_ && UiManager::Instance) UiManager::Instance->StopTouch(ServerRequest::kTouchReason);
  }
  ~InFlight() {
    ReleaseTouch();
    if (web) web->Abort();
  }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

  // Clearing touch_ keeps the release to one per lock: Send calls this when polling ends, and the
  // destructor calls it again.
  void ReleaseTouch() {
    if (touch_ && UiManager::Instance) UiManager::Instance->ResumeTouch(ServerRequest::kTouchReason);
    touch_ = false;
  }

  WebRequestPtr web;

 private:
  bool touch_;
};

void Call(const std::function<void(const std::string&)>& handler, const std::string& payload) {
  if (handler) handler(payload);
}

}  // namespace

std::string ServerRequest::Url() const {
  // An unset or empty variable falls through to the configured address. It is read on each call,
  // so a change applies from the next request built.
  if (const char* overridden = std::getenv(kUrlEnvironment); overridden && *overridden) return overridden;
  return GameDataManager::overrideGameData.serverUrl;
}

std::string ServerRequest::ActionUrl(std::string_view action) const { return fmt::format("{}/{}", Url(), action); }

void ServerRequest::Run(Routine routine) { StartCoroutine(std::move(routine)); }

// The JSON is packed first and form-escaped second; the receiver has to undo the two in reverse
// order.
Routine ServerRequest::PostJson(const std::string& json, std::string action, ServerHandlers handlers,
                                bool isStopTouch, bool isGM) {
  HttpRequest request =
      HttpRequest::Post(ActionUrl(action), FormEscape(CompressString::GetStringByDataset(json)), kTimeoutSeconds);
  request.headers.emplace_back("Content-Type", kContentType);
  return Send(std::move(request), std::move(handlers), isStopTouch, isGM);
}

Routine ServerRequest::GetData(std::string action, ServerHandlers handlers, bool isStopTouch, bool isGM) {
  return GetData(QueryArgs{}, std::move(action), std::move(handlers), isStopTouch, isGM);
}

Routine ServerRequest::GetData(std::string argKey, std::string_view argValue, std::string action,
                               ServerHandlers handlers, bool isStopTouch, bool isGM) {
  const std::string url = fmt::format("{}/{}?{}={}", Url(), action, argKey, EscapeQueryValue(argValue));
  return Send(HttpRequest::Get(url, kTimeoutSeconds), std::move(handlers), isStopTouch, isGM);
}

// Values go into the address as given, unlike in the single-argument overload, so callers must
// escape them first. The pairs a, 1 and b, 2 append "?a=1&b=2"; an empty list appends nothing.
Routine ServerRequest::GetData(const QueryArgs& args, std::string action, ServerHandlers handlers,
                               bool isStopTouch, bool isGM) {
  std::string url = ActionUrl(action);
  for (size_t i = 0; i < args.size(); ++i) {
    url += fmt::format("{}{}={}", i == 0 ? "?" : "&", args[i].first, args[i].second);
  }
  return Send(HttpRequest::Get(url, kTimeoutSeconds), std::move(handlers), isStopTouch, isGM);
}

// The parameters are taken by value because the coroutine frame must own them across suspensions.
// The builders above may take references, as they finish reading them before they return.
Routine ServerRequest::Send(HttpRequest request, ServerHandlers handlers, bool isStopTouch, bool isGM) {
  if (request.method == HttpMethod::Get) log::Info(request.url);
  request.maxAnswerBytes = kMaxAnswerTextBytes;
  request.headers.emplace_back(kPlayerIdHeader, GameDataManager::playerData.playerId.value_or(""));
  HttpClient* http = HttpClient::Of(engine());
  InFlight inFlight(isStopTouch);
  if (http) inFlight.web = http->Send(std::move(request));
  // Without a client web stays null and the loop is skipped. Otherwise it waits at most kMaxPolls
  // times kPollSeconds, plus the frames' own delay.
  for (int polls = 0; inFlight.web && !inFlight.web->isDone() && polls < kMaxPolls; ++polls) {
    co_await WaitForSecondsRealtime(kPollSeconds);
  }
  // The lock goes before any handler runs, so a handler finds touch no longer held by this
  // request.
  inFlight.ReleaseTouch();
  WebRequestPtr web = std::move(inFlight.web);
  // Also reached when the polls ran out, so a request still running is stopped here.
  if (web) web->Abort();

  if (!web || web->result() != WebRequest::Result::Success) {
    log::Error("Error: " + (web ? web->error() : std::string("no HTTP client")));
    // A failed transfer gives onError an empty payload; an error from the server carries its own
    // text.
    Call(handlers.onError, {});
    co_return;
  }
  // With isGM the raw answer is logged, neither unpacked nor passed to a handler.
  if (isGM) {
    log::Info(web->text());
    co_return;
  }
  std::optional<Response> response;
  // An answer that cannot be unpacked, or has no type digit, is logged and ends the routine
  // without calling a handler.
  try {
    response = Response::FromString(CompressString::GetDatasetByString(web->text(), kMaxAnswerTextBytes));
  } catch (const LevelFormatError& e) {
    log::Error(fmt::format("Error: the answer of {} cannot be unpacked: {}", web->request().url, e.what()));
    co_return;
  }
  if (!response) {
    log::Error(fmt::format("Error: the answer of {} has no type digit", web->request().url));
    co_return;
  }
  switch (response->responseType) {
    case ResponseType::Success:
      if (!response->jsonData) co_return;
      if (!response->jsonData->empty()) log::Info(*response->jsonData);
      Call(handlers.onData, *response->jsonData);
      break;
    case ResponseType::NoData:
      Call(handlers.onNoData, response->jsonData.value_or(""));
      break;
    // Types 2 to 9 land here, as does a blank answer, whose null payload becomes an empty string.
    default:
      Call(handlers.onError, response->jsonData.value_or(""));
      break;
  }
}

void ServerRequest::Start() { Run(PresencePing()); }

// Each ping is started without waiting for its answer, so a slow server does not stretch the
// interval.
Routine ServerRequest::PresencePing() {
  for (;;) {
    AddPlayerOnline(ServerHandlers{[this](const std::string& payload) {
                                     int32_t count = 0;
                                     const auto [end, error] =
                                         std::from_chars(payload.data(), payload.data() + payload.size(), count);
                                     // The whole payload must be one number: "12" sets 12, while
                                     // "12a", empty text or a value too big for int32_t leaves
                                     // onlineCount as it was.
                                     if (error == std::errc() && end == payload.data() + payload.size()) {
                                       onlineCount = count;
                                     }
                                   },
                                   {}, {}});
    co_await WaitForSecondsRealtime(kPresenceSeconds);
  }
}

}  // namespace leapgrid
