/*
 * Maps an error kind to its name, number and HTTP status, and builds the JSON body of an error
 * answer. One switch holds the three values of a kind side by side; the accessors and ErrorBody
 * take theirs from it, so the status and the body of one kind come from the same row.
 */
#include "services/backend/backend_error.h"

#include <nlohmann/json.hpp>

namespace leapgrid::services::backend {
namespace {

struct KindInfo {
  const char* name;
  int code;
  int status;
};

// A new kind needs a row here. The switch has no default, so that a compiler can warn when a kind
// is left out.
KindInfo Info(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::InvalidParams: return {"InvalidParams", 1000, 400};
    case ErrorKind::AccountNotFound: return {"AccountNotFound", 1001, 404};
    case ErrorKind::InvalidEmailAddress: return {"InvalidEmailAddress", 1005, 400};
    case ErrorKind::EmailAddressNotAvailable: return {"EmailAddressNotAvailable", 1006, 409};
    case ErrorKind::InvalidPassword: return {"InvalidPassword", 1008, 400};
    case ErrorKind::UsernameNotAvailable: return {"UsernameNotAvailable", 1009, 409};
    case ErrorKind::AccountAlreadyLinked: return {"AccountAlreadyLinked", 1011, 409};
    case ErrorKind::DeviceNotLinked: return {"DeviceNotLinked", 1012, 403};
    case ErrorKind::NotAuthenticated: return {"NotAuthenticated", 1074, 401};
    case ErrorKind::InvalidAccount: return {"InvalidAccount", 1078, 400};
    case ErrorKind::NotFound: return {"NotFound", 1092, 404};
    case ErrorKind::ServiceUnavailable: return {"ServiceUnavailable", 1123, 500};
    case ErrorKind::InvalidEmailOrPassword: return {"InvalidEmailOrPassword", 1142, 401};
    case ErrorKind::RequestTooLarge: return {"RequestTooLarge", 1161, 413};
    case ErrorKind::TooManyRequests: return {"TooManyRequests", 1199, 429};
  }
  // Reached only by a value outside the listed kinds.
  return {"ServiceUnavailable", 1123, 500};
}

}  // namespace

const char* KindName(ErrorKind kind) { return Info(kind).name; }
int KindCode(ErrorKind kind) { return Info(kind).code; }
int KindStatus(ErrorKind kind) { return Info(kind).status; }

std::string ErrorBody(ErrorKind kind, const std::string& message) {
  nlohmann::ordered_json body;
  // The list of pairs becomes a JSON object, and the ordered type keeps code, kind and message in
  // this order.
  body["error"] = {{"code", KindCode(kind)}, {"kind", KindName(kind)}, {"message", message}};
  return body.dump();
}

}  // namespace leapgrid::services::backend
