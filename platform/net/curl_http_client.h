// CurlHttpClient: HttpClient over libcurl's multi interface.
//
// Poll() calls curl_multi_perform once (it never waits for sockets) and reads
// the finished transfers. Name lookups run in libcurl's resolver thread, so
// they do not hold up the frame either. Only http and https are spoken;
// redirects are not followed; the request's time-out covers the whole
// transfer, connection included. Destroying the client aborts what is still
// in flight.
#pragma once

#include <memory>

#include "platform/net/http_client.h"

namespace leapgrid {

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;

  WebRequestPtr Send(HttpRequest request, WebRequestDone onDone = {}) override;
  void Poll() override;
  size_t inFlight() const override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace leapgrid
