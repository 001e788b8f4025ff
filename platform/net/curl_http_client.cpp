/*
 * Send gives each request its own easy handle, joins it to the client's shared multi handle and
 * lists the request as active. Poll moves the transfers along, finds the request behind each
 * finished one through the private pointer set in Send, and completes it. Done handlers run only
 * after the list has been tidied. The easy handle belongs to the request and the multi handle to
 * the client, so requests must let go of their handles before the multi handle is cleaned up.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/assert.h"

namespace leapgrid {
namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl keeps raw pointers to this object and its error buffer while a transfer is open, so the
// object must stay alive and in place until Release. The shared pointer in the active list sees to
// that.
class CurlWebRequest final : public WebRequest {
 public:
  CurlWebRequest(HttpRequest request, WebRequestDone done, CURLM* multi)
      : WebRequest(std::move(request)), onDone(std::move(done)), multi_(multi) {
    errorBuffer[0] = '\0';
  }
  ~CurlWebRequest() override { Release(); }

  // Detaches the transfer from the multi handle and frees it.
  void Release() {
    // A handle must leave the multi handle before it is cleaned up. Nulling it makes later calls
    // do nothing: completion, abort and the destructor all come here, and the last may run after
    // the client is gone.
    if (easy) {
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
      easy = nullptr;
    }
    if (headerList) {
      curl_slist_free_all(headerList);
      headerList = nullptr;
    }
  }

  void Complete(CURLcode code) {
    long status = 0;
    // Read before Release, which frees the handle. A transfer that never started has no handle and
    // keeps status 0.
    if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const std::string transportError = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    Release();
    // Tested first because the refused write also ends the transfer with an error code, which
    // would otherwise be reported as a transport error.
    if (tooLarge) {
      Finish(Result::ConnectionError, "answer too large", static_cast<int32_t>(status), {});
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      Finish(Result::TimedOut, "Request timeout", 0, {});
    } else if (code != CURLE_OK) {
      Finish(Result::ConnectionError, transportError, 0, {});
    } else if (status >= 400) {
      Finish(Result::ProtocolError, "HTTP " + std::to_string(status), static_cast<int32_t>(status), std::move(body));
    } else {
      Finish(Result::Success, {}, static_cast<int32_t>(status), std::move(body));
    }
  }

  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string body;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE];
  WebRequestDone onDone;
  // False when the transfer could not join the multi handle; it fails at the next poll.
  bool started = true;

 private:
  // The client drops aborted requests from its list at its next poll.
  void StopTransfer() override { Release(); }

  CURLM* multi_;
};

// libcurl calls this for each piece of the answer as it arrives. With a limit of 1000 and 900
// bytes held, a piece of 200 makes 1100 and is refused whole; a total of exactly 1000 passes.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<CurlWebRequest*>(user);
  const size_t bytes = size * count;
  if (request->body.size() + bytes > request->request().maxAnswerBytes) {
    request->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  request->body.append(data, bytes);
  return bytes;
}

}  // namespace

struct CurlHttpClient::Impl {
  CURLM* multi = nullptr;
  std::vector<std::shared_ptr<CurlWebRequest>> active;
};

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {
  InitCurlOnce();
  impl_->multi = curl_multi_init();
  LEAPGRID_ASSERT(impl_->multi != nullptr, "curl_multi_init failed");
}

CurlHttpClient::~CurlHttpClient() {
  Detach();
  std::vector<std::shared_ptr<CurlWebRequest>> open = std::move(impl_->active);
  // Aborting takes each handle out of the multi handle while that still exists. Callers may hold
  // their requests for longer.
  for (auto& request : open) request->Abort();
  open.clear();
  curl_multi_cleanup(impl_->multi);
}

WebRequestPtr CurlHttpClient::Send(HttpRequest description, WebRequestDone onDone) {
  auto request = std::make_shared<CurlWebRequest>(std::move(description), std::move(onDone), impl_->multi);
  const HttpRequest& r = request->request();
  CURL* easy = curl_easy_init();
  LEAPGRID_ASSERT(easy != nullptr, "curl_easy_init failed");
  request->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  if (r.timeoutSeconds > 0.0) {
    // Rounded up so that a tiny limit such as 0.0004 s becomes 1 ms, not 0, which libcurl takes as
    // no time-out.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(r.timeoutSeconds * 1000.0)));
  }
  if (r.method == HttpMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The size must be set before the copy: libcurl then copies that many bytes, where it would
    // otherwise stop at the first zero byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
  }
  // No "Expect: 100-continue" round trip before a body.
  request->headerList = curl_slist_append(request->headerList, "Expect:");
  for (const auto& [name, value] : r.headers) {
    const std::string line = name + ": " + value;
    request->headerList = curl_slist_append(request->headerList, line.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headerList);

  if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    // Reported at the next poll like any other failure, so handlers never run inside Send.
    request->Release();
    request->started = false;
  }
  impl_->active.push_back(request);
  return request;
}

void CurlHttpClient::Poll() {
  auto& active = impl_->active;
  // Aborted requests leave the list here, never inside Abort (the caller may be using it).
  active.erase(std::remove_if(active.begin(), active.end(), [](const auto& r) { return r->isDone(); }), active.end());
  if (active.empty()) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);

  std::vector<std::shared_ptr<CurlWebRequest>> finished;
  int left = 0;
  // Completing a request frees its easy handle and with it the message, so the result is passed by
  // value and nothing is read from the message afterwards.
  while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    char* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    auto it = std::find_if(active.begin(), active.end(),
                           [owner](const auto& r) { return r.get() == reinterpret_cast<CurlWebRequest*>(owner); });
    if (it == active.end()) continue;
    (*it)->Complete(message->data.result);
    finished.push_back(*it);
  }
  for (const auto& request : active) {
    if (!request->started && !request->isDone()) {
      request->Complete(CURLE_FAILED_INIT);
      finished.push_back(request);
    }
  }
  active.erase(std::remove_if(active.begin(), active.end(), [](const auto& r) { return r->isDone(); }), active.end());

  // Handlers last: they may send or abort other requests.
  for (auto& request : finished) {
    if (request->onDone) {
      // Moved out first so the handler and what it captured are released after the call.
      WebRequestDone done = std::move(request->onDone);
      done(*request);
    }
  }
}

size_t CurlHttpClient::inFlight() const {
  return static_cast<size_t>(std::count_if(impl_->active.begin(), impl_->active.end(),
                                           [](const auto& r) { return !r->isDone(); }));
}

}  // namespace leapgrid
