/*
 * Builds one fixed ServiceUnavailable error and hands it to the caller's handler before the
 * request method returns.
 */
#include "platform/backend/unreachable_backend_client.h"

namespace leapgrid {

void UnreachableBackendClient::Fail(const ErrorHandler& onError) {
  if (!onError) return;
  BackendError error;
  error.kind = BackendErrorKind::ServiceUnavailable;
  error.code = static_cast<int>(error.kind);
  error.errorMessage = "There is no network client.";
  onError(error);
}

}  // namespace leapgrid
