/*
 * Translates between error kinds, their names and their service numbers, and holds the small
 * helpers for error reports and key-value sets. One table serves both lookups, so name and number
 * cannot drift apart.
 */
#include "platform/backend/backend_client.h"

#include <array>

#include <fmt/format.h>

namespace leapgrid {
namespace {

struct KindEntry {
  BackendErrorKind kind;
  const char* name;
};

// Unknown has no row, because both lookups fall back to it. A new kind needs a row here, or its
// number is read as Unknown.
constexpr std::array kKinds{
    KindEntry{BackendErrorKind::InvalidParams, "InvalidParams"},
    KindEntry{BackendErrorKind::AccountNotFound, "AccountNotFound"},
    KindEntry{BackendErrorKind::InvalidEmailAddress, "InvalidEmailAddress"},
    KindEntry{BackendErrorKind::EmailAddressNotAvailable, "EmailAddressNotAvailable"},
    KindEntry{BackendErrorKind::InvalidPassword, "InvalidPassword"},
    KindEntry{BackendErrorKind::UsernameNotAvailable, "UsernameNotAvailable"},
    KindEntry{BackendErrorKind::AccountAlreadyLinked, "AccountAlreadyLinked"},
    KindEntry{BackendErrorKind::DeviceNotLinked, "DeviceNotLinked"},
    KindEntry{BackendErrorKind::NotAuthenticated, "NotAuthenticated"},
    KindEntry{BackendErrorKind::InvalidAccount, "InvalidAccount"},
    KindEntry{BackendErrorKind::NotFound, "NotFound"},
    KindEntry{BackendErrorKind::ServiceUnavailable, "ServiceUnavailable"},
    KindEntry{BackendErrorKind::InvalidEmailOrPassword, "InvalidEmailOrPassword"},
    KindEntry{BackendErrorKind::RequestTooLarge, "RequestTooLarge"},
    KindEntry{BackendErrorKind::TooManyRequests, "TooManyRequests"},
};

}  // namespace

const char* BackendErrorKindName(BackendErrorKind kind) {
  for (const KindEntry& entry : kKinds) {
    if (entry.kind == kind) return entry.name;
  }
  return "Unknown";
}

// Compares instead of casting, so the result is always a named kind: 1012 gives DeviceNotLinked,
// 1013 gives Unknown.
BackendErrorKind BackendErrorKindOf(int code) {
  for (const KindEntry& entry : kKinds) {
    if (static_cast<int>(entry.kind) == code) return entry.kind;
  }
  return BackendErrorKind::Unknown;
}

// Prints the stored code, not the kind's number, so an unlisted 1300 still shows as "Unknown
// (1300)".
std::string BackendError::GenerateErrorReport() const {
  return fmt::format("{} ({}), HTTP {}: {}", BackendErrorKindName(kind), code, httpCode, errorMessage);
}

// The first match wins. A key with empty text returns an empty string, which differs from nullopt
// for a missing key.
std::optional<std::string> FindBackendValue(const BackendData& data, const std::string& key) {
  for (const auto& [name, value] : data) {
    if (name == key) return value;
  }
  return std::nullopt;
}

}  // namespace leapgrid
