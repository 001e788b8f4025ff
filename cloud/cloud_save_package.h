// The layout of the cloud copies of the save in the backend account's player
// data, and the packing of one copy.
//
// Three slots "0", "1" and "2" each hold one packed UploadGameData (its JSON,
// then UTF-8, gzip, Base64); the slot is the local day of the month modulo 3,
// so every upload of one day overwrites the same copy and the copies of the
// two days before survive. "Last" names the slot written most recently: the
// newest upload of any device signed in to the account wins. Keys "3" to "6"
// are written empty by every upload (older builds kept copies there).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/upload_game_data.h"
#include "platform/base/date_time.h"

namespace leapgrid::cloud_save {

inline constexpr const char* kLastKey = "Last";
inline constexpr const char* kEmptiedKeys[] = {"3", "4", "5", "6"};

// "0", "1" or "2" for the local date of `now`.
std::string SlotKey(const DateTime& now);

// The keys one upload writes: the slot, "Last" naming it, "3" to "6" empty.
std::map<std::string, std::string> UploadWrite(const std::string& slotKey, std::string packedCopy);

// The package's JSON, packed.
std::string PackCopy(const UploadGameData& package);

// Reads a stored copy back, inflating at most UnpackLimit::kCloudPackage
// bytes. Throws std::invalid_argument when it is not a package.
UploadGameData UnpackCopy(std::string_view packedCopy);

// What "Last" leads to in an account's player data.
struct LastCopy {
  enum class Kind {
    NeverUploaded,  // no "Last": the account has no copy yet
    Missing,        // "Last" names a key that is not there
    Found,
  };
  Kind kind = Kind::NeverUploaded;
  std::string slotKey;
  std::string packedCopy;
};
LastCopy FindLastCopy(const std::map<std::string, std::string>& playerData);

}  // namespace leapgrid::cloud_save
