// The errors the backend answers with: a kind the game maps to its tips, the
// kind's number, the HTTP status and a message a person can read.
#pragma once

#include <stdexcept>
#include <string>

namespace leapgrid::services::backend {

enum class ErrorKind {
  InvalidParams,             // 1000, 400
  AccountNotFound,           // 1001, 404
  InvalidEmailAddress,       // 1005, 400
  EmailAddressNotAvailable,  // 1006, 409
  InvalidPassword,           // 1008, 400
  UsernameNotAvailable,      // 1009, 409
  AccountAlreadyLinked,      // 1011, 409
  DeviceNotLinked,           // 1012, 403 (a custom-id login from a device the account does not know)
  NotAuthenticated,          // 1074, 401
  InvalidAccount,            // 1078, 400
  NotFound,                  // 1092, 404 (no such endpoint)
  ServiceUnavailable,        // 1123, 500
  InvalidEmailOrPassword,    // 1142, 401
  RequestTooLarge,           // 1161, 413
  TooManyRequests,           // 1199, 429
};

const char* KindName(ErrorKind kind);
int KindCode(ErrorKind kind);
int KindStatus(ErrorKind kind);

class BackendError : public std::runtime_error {
 public:
  BackendError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  ErrorKind kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

// The answer body of an error: {"error": {"code", "kind", "message"}}.
std::string ErrorBody(ErrorKind kind, const std::string& message);

}  // namespace leapgrid::services::backend
