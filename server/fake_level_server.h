// A level server in memory for tests of the client and the panels: it reads
// requests in the wire form (query values, form-escaped packed JSON bodies)
// and answers packed envelopes, through a HeadlessHttpClient.
//
//   HeadlessHttpClient http(clock);
//   FakeLevelServer server(http);
//   server.Answer("get_random_levels", "0[...]");       // the envelope text
//   server.On("get_level_by_id", [](const FakeLevelServer::Call& c) { return "0" + LevelJson(c.query.at("id")); });
//   ... frames ...
//   EXPECT_EQ(server.Count("get_random_levels"), 1);
//
// An action with no answer gets HTTP 404; a reply of nullopt never answers.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/compress_string.h"
#include "platform/net/headless_http_client.h"
#include "platform/net/url_escape.h"

namespace leapgrid::test {

class FakeLevelServer {
 public:
  struct Call {
    std::string action;
    HttpMethod method = HttpMethod::Get;
    std::map<std::string, std::string> query;
    // The POST body unpacked: the JSON text the client sent.
    std::string json;
    std::string contentType;
    std::string playerId;  // the "Player-Id" header
  };
  using Reply = std::function<std::optional<std::string>(const Call&)>;

  static constexpr const char* kBaseUrl = "http://levels.test";

  explicit FakeLevelServer(HeadlessHttpClient& http) {
    http.SetResponder([this](const HttpRequest& request) { return Serve(request); });
  }

  // JSON as a server puts it into an envelope: every backslash doubled, so
  // the client's one unescaping pass over the envelope leaves the JSON intact.
  static std::string WireJson(std::string_view json) {
    std::string out;
    for (char c : json) {
      out += c;
      if (c == '\\') out += c;
    }
    return out;
  }

  void On(std::string action, Reply reply) { replies_[std::move(action)] = std::move(reply); }
  void Answer(std::string action, std::string envelope) {
    On(std::move(action), [envelope](const Call&) { return std::optional<std::string>(envelope); });
  }
  void Silence(std::string action) {
    On(std::move(action), [](const Call&) { return std::optional<std::string>(); });
  }
  void Forget(const std::string& action) { replies_.erase(action); }

  const std::vector<Call>& calls() const { return calls_; }
  int Count(std::string_view action) const {
    int n = 0;
    for (const Call& c : calls_) n += c.action == action ? 1 : 0;
    return n;
  }
  // The last call of `action`; requires one.
  const Call& Last(std::string_view action) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
      if (it->action == action) return *it;
    }
    static const Call none;
    return none;
  }
  void ClearCalls() { calls_.clear(); }

 private:
  std::optional<HttpAnswer> Serve(const HttpRequest& request) {
    Call call;
    call.method = request.method;
    call.contentType = request.Header("Content-Type");
    call.playerId = request.Header("Player-Id");
    std::string_view rest = request.url;
    const std::string_view base = kBaseUrl;
    // Other services of the scene (the backend) get no answer from this server.
    if (rest.find("://") != std::string_view::npos && !rest.starts_with(base)) return std::nullopt;
    if (rest.starts_with(base)) rest.remove_prefix(base.size() + 1);
    const size_t question = rest.find('?');
    call.action = std::string(rest.substr(0, question));
    if (question != std::string_view::npos) {
      std::string_view query = rest.substr(question + 1);
      while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const size_t eq = pair.find('=');
        const auto value = FormUnescape(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
        call.query[std::string(pair.substr(0, eq))] = value.value_or("");
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
      }
    }
    if (request.method == HttpMethod::Post) {
      call.json = CompressString::GetDatasetByString(FormUnescape(request.body).value_or(""), UnpackLimit::kServerMessage);
    }
    calls_.push_back(call);
    auto reply = replies_.find(call.action);
    if (reply == replies_.end()) return HttpAnswer{404, "unknown action"};
    std::optional<std::string> envelope = reply->second(call);
    if (!envelope) return std::nullopt;
    return HttpAnswer{200, CompressString::GetStringByDataset(*envelope)};
  }

  std::map<std::string, Reply> replies_;
  std::vector<Call> calls_;
};

}  // namespace leapgrid::test
