// HttpClient: the game's HTTP requests, driven from the frame loop.
//
// Nothing here blocks or starts a thread. Send() only queues the transfer;
// Poll() moves every transfer along as far as it can without waiting and
// finishes the ones that ended, calling their done handlers. Bound to an
// engine (Attach), the client is polled once per frame at the start of the
// frame's input stage, so a routine waiting on WebRequest::isDone() sees an
// answer in the frame it arrived in.
//
//   CurlHttpClient http;          // or HeadlessHttpClient in tests
//   http.Attach(engine);          // polled every frame; HttpClient::Of(engine) finds it
//   http.Send(HttpRequest::Post(url, FormEscape(body), 5.0), [](WebRequest& r) { ... });
//
// Two implementations: CurlHttpClient (real sockets, libcurl's multi
// interface) and HeadlessHttpClient (answers from a function in memory, for
// tests). Everything runs on the main thread; nothing is guarded.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/web_request.h"

namespace leapgrid {

class HttpClient {
 public:
  HttpClient() = default;
  virtual ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts `request`; `onDone` (may be empty) runs when it ends by itself.
  virtual WebRequestPtr Send(HttpRequest request, WebRequestDone onDone = {}) = 0;
  // Advances every transfer without waiting and finishes those that ended.
  virtual void Poll() = 0;
  // Transfers not yet done.
  virtual size_t inFlight() const = 0;

  // Polls this client every frame of `engine` (one client per engine) until
  // Detach or destruction; the engine must outlive the binding.
  void Attach(Engine& engine);
  void Detach();
  // The client attached to `engine`, or null.
  static HttpClient* Of(const Engine& engine);

 private:
  Engine* engine_ = nullptr;
  Engine::SystemId system_{};
};

// Order of the polling system in FramePhase::Input: before the input devices,
// so answers and input of a frame are both seen by its update.
inline constexpr int kHttpPollOrder = -200;

}  // namespace leapgrid
