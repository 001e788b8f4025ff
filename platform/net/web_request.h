// One HTTP request and, once it is done, its answer.
//
// A WebRequest is made by an HttpClient (http_client.h) and shared between the
// client and its caller. It is only ever touched on the main thread: the
// client's Poll, run once per frame by the engine, moves it from in flight to
// done; the caller either asks isDone() each frame (or from a routine's wait)
// or is called back by the client when it ends.
//
//   auto request = client.Send(HttpRequest::Get("http://127.0.0.1:10001/get_time"));
//   ... later frames ...
//   if (request->isDone() && request->result() == WebRequest::Result::Success) use(request->text());
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace leapgrid {

enum class HttpMethod { Get, Post };

// What to send. Fill it directly or start from Get/Post.
struct HttpRequest {
  // Answers larger than this fail with "answer too large" (a level answer is a
  // few kilobytes; a list of levels well under a megabyte).
  static constexpr size_t kDefaultMaxAnswerBytes = 8u << 20;

  HttpMethod method = HttpMethod::Get;
  std::string url;
  // Sent as is for a POST (see FormEscape in url_escape.h for form bodies).
  std::string body;
  // Extra header lines as name and value; a POST without "Content-Type"
  // goes out as "application/x-www-form-urlencoded".
  std::vector<std::pair<std::string, std::string>> headers;
  // Seconds from sending until the request fails as timed out; 0: never.
  double timeoutSeconds = 0.0;
  size_t maxAnswerBytes = kDefaultMaxAnswerBytes;

  static HttpRequest Get(std::string url, double timeoutSeconds = 0.0);
  static HttpRequest Post(std::string url, std::string body, double timeoutSeconds = 0.0);
  // The value of header `name` (compared without case), or empty.
  std::string Header(std::string_view name) const;
};

class WebRequest {
 public:
  enum class Result {
    InProgress,
    Success,          // an answer with a status below 400
    ConnectionError,  // no connection, DNS failure, broken transfer, answer too large
    ProtocolError,    // the server answered with status 400 or above
    TimedOut,         // no complete answer within timeoutSeconds
    Aborted,          // Abort() before it ended, or its client went away
  };

  explicit WebRequest(HttpRequest request) : request_(std::move(request)) {}
  virtual ~WebRequest() = default;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const HttpRequest& request() const { return request_; }
  bool isDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  // Why it failed, for the log ("" on success): the transport's own message,
  // "HTTP 404" for an error status, "Request timeout", "Request aborted".
  const std::string& error() const { return error_; }
  // The HTTP status of the answer; 0 when none arrived.
  int32_t responseCode() const { return responseCode_; }
  // The answer body (also kept for error statuses).
  const std::string& text() const { return text_; }

  // Ends a request still in flight as Aborted; its done handler is not called.
  // Does nothing to a request that is done.
  void Abort();

 protected:
  // Called by the client when the request ends; runs nothing.
  void Finish(Result result, std::string error, int32_t responseCode, std::string text);
  // The client's part of Abort: stop the transfer.
  virtual void StopTransfer() {}

 private:
  HttpRequest request_;
  Result result_ = Result::InProgress;
  std::string error_;
  int32_t responseCode_ = 0;
  std::string text_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;
// Runs on the main thread, inside the client's Poll, when a request ends by
// itself (success, failure, time-out), never for Abort.
using WebRequestDone = std::function<void(WebRequest&)>;

}  // namespace leapgrid
