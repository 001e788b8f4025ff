// Password hashes (Argon2id, the encoded form with its own salt and costs)
// and the digest tickets are stored as; the secrets themselves come from
// platform/base/secure_random.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace leapgrid::services::backend {

// A fresh Argon2id hash of `password` in the encoded "$argon2id$..." form.
std::string HashPassword(std::string_view password);
// True when `password` matches `encoded`; libargon2 compares in constant time.
// A malformed hash never matches.
bool VerifyPassword(std::string_view password, const std::string& encoded);
// Runs one verification against a fixed hash so that a login for an unknown
// address costs as long as one with a wrong password.
void SpendVerificationTime(std::string_view password);

// SHA-256 of `text` as lower-case hex (how tickets are stored).
std::string Sha256Hex(std::string_view text);

}  // namespace leapgrid::services::backend
