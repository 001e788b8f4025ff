#include "data/device_key.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

#include "data/player_data.h"

namespace leapgrid {
namespace {

constexpr size_t kDeviceKeyBytes = 32;

}  // namespace

std::string NewDeviceKey() {
  std::array<unsigned char, kDeviceKeyBytes> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for a device key");
  }
  return LowerHex(bytes.data(), bytes.size());
}

bool IsDeviceKey(std::string_view text) {
  return text.size() == 2 * kDeviceKeyBytes && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace leapgrid
