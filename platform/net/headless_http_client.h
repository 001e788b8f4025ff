// HeadlessHttpClient: an HttpClient that answers from a function in memory.
//
// For unit tests of code above the transport. Every request sent is recorded
// (sent()); at the next Poll the responder is asked for its answer. A request
// the responder leaves unanswered (nullopt: a server that never replies) stays
// in flight until its time-out passes on `clock`, then fails as TimedOut, or
// until it is aborted. Statuses of 400 and above fail as ProtocolError the way
// the real client reports them; `connectionError` fails as ConnectionError.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/net/http_client.h"

namespace leapgrid {

struct HttpAnswer {
  int32_t status = 200;
  std::string body;
  // Fails the request as if the connection broke (status and body ignored).
  bool connectionError = false;
};

class HeadlessHttpClient final : public HttpClient {
 public:
  using Responder = std::function<std::optional<HttpAnswer>(const HttpRequest&)>;

  // `clock` (which must outlive the client) measures the requests' time-outs.
  explicit HeadlessHttpClient(const Clock& clock);
  ~HeadlessHttpClient() override;

  // Without a responder every request is left unanswered.
  void SetResponder(Responder responder) { responder_ = std::move(responder); }

  WebRequestPtr Send(HttpRequest request, WebRequestDone onDone = {}) override;
  void Poll() override;
  size_t inFlight() const override;

  // Every request sent, in order.
  const std::vector<HttpRequest>& sent() const { return sent_; }
  void ClearSent() { sent_.clear(); }

 private:
  struct Pending;
  const Clock* clock_;
  Responder responder_;
  std::vector<std::shared_ptr<Pending>> pending_;
  std::vector<HttpRequest> sent_;
};

}  // namespace leapgrid
