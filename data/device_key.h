// The installation's device key: 256 random bits as 64 lowercase hex digits,
// made once per installation and kept in the save file under "DeviceKey"
// (GameDataManager::deviceKey).
//
// The player id is public (levels show it as their creator), so the backend
// lets a login by player id in only from a device whose key is bound to that
// account. The key is therefore a secret of this device: it goes out only in
// the backend's login requests, never in the cloud save package, a log or the
// save tool's dump, and resets of the records and cloud downloads keep it.
#pragma once

#include <string>
#include <string_view>

namespace leapgrid {

// A fresh key from OpenSSL's generator.
std::string NewDeviceKey();
// 64 lowercase hexadecimal digits.
bool IsDeviceKey(std::string_view text);

}  // namespace leapgrid
