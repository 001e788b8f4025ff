// BackendClient: the game's client of the backend service (accounts, per-player
// data, publisher data, title data).
//
// Every operation is one request that answers later, on the main loop: exactly
// one of its two handlers runs (either may be empty), onSuccess with the
// result or onError with a BackendError whose kind the game's tips switch on.
// Nothing waits for the network.
//
// Logins: an installation logs in with its player id (the custom id) and its
// device key, 64 lowercase hex digits of randomness made once per
// installation. The player id is public, the key is the proof: the service
// lets a custom id in only from a device bound to its account
// (DeviceNotLinked otherwise). The first login of a new custom id binds the
// key; so does a sign-in by address and password that sends it. The key goes
// out in those two request bodies only and is never logged.
//
// The client keeps the login itself: a successful login (custom id or e-mail)
// makes IsClientLoggedIn() true and every later request goes out under that
// session. An answer saying the session is no longer valid (NotAuthenticated:
// expired, ended by a password reset, forged) forgets it, so the next login
// attempt goes through. The session ticket lives in memory only; it is never
// logged, shown or stored.
//
//   HttpBackendClient backend(http, "http://127.0.0.1:10002");
//   backend.LoginWithCustomId(playerId, deviceKey, [](const BackendLogin& login) { ... },
//                             [](const BackendError& error) { log(error.GenerateErrorReport()); });
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace leapgrid {

// The service's error kinds with their numbers. Unknown stands for a number
// this build does not know (shown with the service's message).
enum class BackendErrorKind {
  Unknown = 0,
  InvalidParams = 1000,
  AccountNotFound = 1001,
  InvalidEmailAddress = 1005,
  EmailAddressNotAvailable = 1006,
  InvalidPassword = 1008,
  UsernameNotAvailable = 1009,
  AccountAlreadyLinked = 1011,
  // A custom-id login from a device whose key the account does not know.
  DeviceNotLinked = 1012,
  NotAuthenticated = 1074,
  InvalidAccount = 1078,
  NotFound = 1092,
  // Also every transport failure: no connection, time-out, an answer that is
  // not the service's.
  ServiceUnavailable = 1123,
  InvalidEmailOrPassword = 1142,
  RequestTooLarge = 1161,
  TooManyRequests = 1199,
};

// "InvalidParams", ...; "Unknown" for Unknown.
const char* BackendErrorKindName(BackendErrorKind kind);
// The kind of a service error number; Unknown when the number is not one above.
BackendErrorKind BackendErrorKindOf(int code);

struct BackendError {
  BackendErrorKind kind = BackendErrorKind::Unknown;
  // The service's number (kept when the kind is Unknown).
  int code = 0;
  // For a person: the service's message, or what went wrong on the way.
  std::string errorMessage;
  // The HTTP status of the answer; 0 when none arrived.
  int httpCode = 0;

  // One line for the log: kind, number, status and message. Holds no ticket,
  // password or body of the request.
  std::string GenerateErrorReport() const;
};

// What a login gives the game.
struct BackendLogin {
  std::string accountId;
  bool newlyCreated = false;
};

// A key-value set (player data, publisher data, title data) in the order the
// service returned it.
using BackendData = std::vector<std::pair<std::string, std::string>>;
// Keys to write: a value stores the text, nullopt removes the key; keys not
// named stay as they are.
using BackendDataUpdate = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The value of `key` in `data`, or nullopt.
std::optional<std::string> FindBackendValue(const BackendData& data, const std::string& key);

class BackendClient {
 public:
  using ErrorHandler = std::function<void(const BackendError&)>;
  using LoginHandler = std::function<void(const BackendLogin&)>;
  using DoneHandler = std::function<void()>;
  using TextHandler = std::function<void(const std::string&)>;
  using DataHandler = std::function<void(const BackendData&)>;

  BackendClient() = default;
  virtual ~BackendClient() = default;
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  // True while the client holds a session the service has not refused.
  virtual bool IsClientLoggedIn() const = 0;
  // Forgets the session (nothing is sent).
  virtual void ForgetLogin() = 0;

  // Logs in with the player id and this device's key, making the account
  // (bound to the key) on the first login of the id.
  virtual void LoginWithCustomId(const std::string& customId, const std::string& deviceKey, LoginHandler onSuccess,
                                 ErrorHandler onError) = 0;
  // Logs in to the account that signs in with the address and password (makes
  // none) and binds `deviceKey` to it; an empty key binds nothing.
  virtual void LoginWithEmail(const std::string& email, const std::string& password, const std::string& deviceKey,
                              LoginHandler onSuccess, ErrorHandler onError) = 0;
  // Lets the address and password sign in to the logged-in account; onSuccess gets the user name.
  virtual void AddUsernamePassword(const std::string& username, const std::string& email, const std::string& password,
                                   TextHandler onSuccess, ErrorHandler onError) = 0;
  // Asks the service to mail a password-reset link to the address (no login needed).
  virtual void SendAccountRecoveryEmail(const std::string& email, const std::string& titleId, DoneHandler onSuccess,
                                        ErrorHandler onError) = 0;
  virtual void AddOrUpdateContactEmail(const std::string& email, DoneHandler onSuccess, ErrorHandler onError) = 0;
  // onSuccess gets the display name as stored.
  virtual void UpdateUserTitleDisplayName(const std::string& displayName, TextHandler onSuccess,
                                          ErrorHandler onError) = 0;

  // The logged-in account's data; `keys` empty: every key.
  virtual void GetUserData(const std::vector<std::string>& keys, DataHandler onSuccess, ErrorHandler onError) = 0;
  virtual void UpdateUserData(const BackendDataUpdate& data, DoneHandler onSuccess, ErrorHandler onError) = 0;
  // The per-player set the operator writes messages to.
  virtual void GetUserPublisherData(const std::vector<std::string>& keys, DataHandler onSuccess,
                                    ErrorHandler onError) = 0;
  virtual void UpdateUserPublisherData(const BackendDataUpdate& data, DoneHandler onSuccess, ErrorHandler onError) = 0;
  // The game's title data, shared by every player (needs a login).
  virtual void GetTitleData(DataHandler onSuccess, ErrorHandler onError) = 0;
};

}  // namespace leapgrid
