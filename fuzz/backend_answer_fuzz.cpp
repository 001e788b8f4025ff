// The backend's answers as the game's client reads them: any bytes, with any
// status, to every kind of request. Exactly one handler runs for each, and a
// session is kept only from a login that succeeded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/backend/http_backend_client.h"
#include "platform/core/clock.h"
#include "platform/net/headless_http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace leapgrid;
  if (size == 0) return 0;
  // The first byte picks the status: 200, 401, 429, 500 and others.
  constexpr int kStatuses[] = {200, 200, 400, 401, 404, 409, 413, 429, 500, 502};
  const int status = kStatuses[data[0] % (sizeof kStatuses / sizeof kStatuses[0])];
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);

  ManualClock clock;
  HeadlessHttpClient http(clock);
  http.SetResponder([&](const HttpRequest&) { return HttpAnswer{status, body}; });
  HttpBackendClient backend(http, "http://backend.test");
  int handled = 0;
  int logins = 0;
  auto fail = [&](const BackendError&) { ++handled; };
  backend.LoginWithCustomId("device", std::string(64, 'a'), [&](const BackendLogin&) {
    ++handled;
    ++logins;
  }, fail);
  backend.GetTitleData([&](const BackendData&) { ++handled; }, fail);
  backend.GetUserData({}, [&](const BackendData&) { ++handled; }, fail);
  backend.UpdateUserTitleDisplayName("name", [&](const std::string&) { ++handled; }, fail);
  backend.UpdateUserPublisherData({{"Tip_1", "{}"}}, [&] { ++handled; }, fail);
  http.Poll();
  if (handled != 5) std::abort();
  if (backend.IsClientLoggedIn() && logins == 0) std::abort();
  return 0;
}
