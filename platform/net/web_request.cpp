/*
 * Builds requests, looks up their headers and records how a transfer ended. Finish stores the
 * outcome, and any result other than InProgress makes isDone() true, after which Abort does
 * nothing.
 */
#include "platform/net/web_request.h"

#include <algorithm>
#include <cctype>

namespace leapgrid {

HttpRequest HttpRequest::Get(std::string url, double timeoutSeconds) {
  HttpRequest request;
  request.url = std::move(url);
  request.timeoutSeconds = timeoutSeconds;
  return request;
}

HttpRequest HttpRequest::Post(std::string url, std::string body, double timeoutSeconds) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = std::move(url);
  request.body = std::move(body);
  request.timeoutSeconds = timeoutSeconds;
  return request;
}

// The first match wins when a header is listed twice.
std::string HttpRequest::Header(std::string_view name) const {
  const auto same = [](std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      // std::tolower is undefined for negative values other than EOF, hence the casts.
      return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
  };
  for (const auto& [key, value] : headers) {
    if (same(key, name)) return value;
  }
  return {};
}

void WebRequest::Abort() {
  if (isDone()) return;
  // The transfer stops while the request still counts as in flight; only then is the outcome
  // recorded.
  StopTransfer();
  Finish(Result::Aborted, "Request aborted", 0, {});
}

void WebRequest::Finish(Result result, std::string error, int32_t responseCode, std::string text) {
  result_ = result;
  error_ = std::move(error);
  responseCode_ = responseCode;
  text_ = std::move(text);
}

}  // namespace leapgrid
