/*
 * Makes a key from 32 random bytes in hex and recognises text of that exact form, refusing
 * uppercase digits.
 */
#include "data/device_key.h"

#include "platform/base/secure_random.h"

namespace leapgrid {
namespace {

constexpr size_t kDeviceKeyBytes = 32;

}  // namespace

std::string NewDeviceKey() { return SecureRandomHex(kDeviceKeyBytes); }

bool IsDeviceKey(std::string_view text) {
  return text.size() == 2 * kDeviceKeyBytes && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace leapgrid
