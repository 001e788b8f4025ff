// The backend's request bodies as the routes read them: the JSON object,
// every text field a route takes with its check (custom id, device key,
// address, display name), the data write and the "?keys=" list. Refusals are
// BackendError; anything else escaping, or a data write passed that breaks
// its own rules, is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/backend/backend_error.h"
#include "services/backend/backend_request.h"
#include "services/backend/backend_store.h"
#include "services/common/text_rules.h"

namespace {

using namespace leapgrid::services;
using namespace leapgrid::services::backend;

template <class Step>
void Refusable(Step step) {
  try {
    step();
  } catch (const BackendError&) {
  }
}

void CheckFields(const nlohmann::json& body) {
  Refusable([&] { IsPlayerId(TextField(body, "customId")); });
  Refusable([&] { IsDeviceKey(TextField(body, "deviceKey")); });
  Refusable([&] { IsDeviceKey(OptionalTextField(body, "deviceKey")); });
  Refusable([&] { IsEmailAddress(TextField(body, "email")); });
  Refusable([&] { CheckDisplayName(TextField(body, "displayName")); });
  Refusable([&] { TextField(body, "password"); });
  Refusable([&] { TextField(body, "titleId"); });
  const auto data = body.find("data");
  if (data == body.end()) return;
  Refusable([&] {
    CheckDataWrite(*data);
    if (!data->is_object() || data->empty() || data->size() > kMaxKeysPerWrite) std::abort();
    for (const auto& [key, value] : data->items()) {
      if (!IsDataKey(key) || !(value.is_null() || value.is_string())) std::abort();
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Refusable([&] { CheckFields(ParseBody(text)); });
  Refusable([&] {
    if (ParseKeyList(text).size() > kMaxKeysPerWrite) std::abort();
  });
  return 0;
}
