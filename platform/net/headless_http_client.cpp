/*
 * Requests wait in a list until Poll asks the responder about each one, once, or finds its
 * time-out passed. Poll works through a copy of the list, drops the finished requests and only
 * then calls handlers, so both responder and handlers may send more. Time comes from the given
 * clock alone.
 */
#include "platform/net/headless_http_client.h"

#include <algorithm>
#include <utility>

namespace leapgrid {

namespace {

// Makes Finish public so the client can end the request from outside.
class HeadlessWebRequest final : public WebRequest {
 public:
  using WebRequest::Finish;
  using WebRequest::WebRequest;
};

}  // namespace

struct HeadlessHttpClient::Pending {
  std::shared_ptr<HeadlessWebRequest> request;
  WebRequestDone onDone;
  double sentAt = 0.0;
  // Asked once; an unanswered request then only waits for its time-out.
  bool asked = false;
};

HeadlessHttpClient::HeadlessHttpClient(const Clock& clock) : clock_(&clock) {}

HeadlessHttpClient::~HeadlessHttpClient() {
  Detach();
  for (auto& pending : pending_) pending->request->Abort();
}

WebRequestPtr HeadlessHttpClient::Send(HttpRequest request, WebRequestDone onDone) {
  // Recorded by copy before the request is moved away below.
  sent_.push_back(request);
  auto pending = std::make_shared<Pending>();
  pending->request = std::make_shared<HeadlessWebRequest>(std::move(request));
  pending->onDone = std::move(onDone);
  pending->sentAt = clock_->Now();
  pending_.push_back(pending);
  return pending->request;
}

void HeadlessHttpClient::Poll() {
  std::vector<std::shared_ptr<Pending>> finished;
  // The responder may send more requests; they wait for the next poll.
  const std::vector<std::shared_ptr<Pending>> round = pending_;
  for (const auto& pending : round) {
    HeadlessWebRequest& request = *pending->request;
    // Already ended, for example by an abort since it was sent; it is neither asked about nor
    // handed to its handler.
    if (request.isDone()) continue;
    if (!pending->asked) {
      pending->asked = true;
      std::optional<HttpAnswer> answer = responder_ ? responder_(request.request()) : std::nullopt;
      if (answer) {
        // The order decides the kind: a broken connection wins over everything, and a body over
        // the limit is a connection error even when the status is 500.
        if (answer->connectionError) {
          request.Finish(WebRequest::Result::ConnectionError, "Cannot connect to destination host", 0, {});
        } else if (answer->body.size() > request.request().maxAnswerBytes) {
          request.Finish(WebRequest::Result::ConnectionError, "answer too large", answer->status, {});
        } else if (answer->status >= 400) {
          request.Finish(WebRequest::Result::ProtocolError, "HTTP " + std::to_string(answer->status), answer->status,
                         std::move(answer->body));
        } else {
          request.Finish(WebRequest::Result::Success, {}, answer->status, std::move(answer->body));
        }
        finished.push_back(pending);
        continue;
      }
    }
    const double timeout = request.request().timeoutSeconds;
    // Sent at 2.0 with a limit of 5.0, a request fails at the first poll at 7.0 or later. A limit
    // of zero or less never runs out.
    if (timeout > 0.0 && clock_->Now() - pending->sentAt >= timeout) {
      request.Finish(WebRequest::Result::TimedOut, "Request timeout", 0, {});
      finished.push_back(pending);
    }
  }
  pending_.erase(
      std::remove_if(pending_.begin(), pending_.end(), [](const auto& p) { return p->request->isDone(); }),
      pending_.end());
  for (auto& pending : finished) {
    if (pending->onDone) {
      WebRequestDone done = std::move(pending->onDone);
      done(*pending->request);
    }
  }
}

size_t HeadlessHttpClient::inFlight() const {
  return static_cast<size_t>(
      std::count_if(pending_.begin(), pending_.end(), [](const auto& p) { return !p->request->isDone(); }));
}

}  // namespace leapgrid
