// BackendStore: accounts, sessions and the key-value data of the backend,
// over the services' Database. Every refusal is a BackendError and changes
// nothing.
//
// Accounts: each installation logs in with its device key (custom id), which
// makes the account the first time. A user name, sign-in address and
// password can be attached once; the address and password then sign in to
// that account from any device. Sessions: a login hands out a ticket of 256
// random bits that is valid for 24 hours; only its SHA-256 is stored.
// Logins are throttled per account key and per peer address; a wrong
// password counts like any attempt.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "services/storage/database.h"

namespace leapgrid::services::backend {

struct Login {
  std::string accountId;
  std::string ticket;
  bool newlyCreated = false;
};

struct Account {
  std::string accountId;
  std::string customId;
  std::string username;
  std::string email;
  std::string contactEmail;
  std::string displayName;
  bool hasPassword = false;
};

// Which per-player key-value set: the player's own data (cloud saves) or the
// publisher data the operator writes to (messages).
enum class DataSet { Player, Publisher };

// Limits of the key-value sets.
inline constexpr size_t kMaxKeyCharacters = 64;
inline constexpr size_t kMaxValueBytes = 512 * 1024;
inline constexpr size_t kMaxKeysPerWrite = 20;
inline constexpr int64_t kMaxKeysPerPlayer = 100;
inline constexpr size_t kMaxTitleValueBytes = 64 * 1024;

class BackendStore {
 public:
  explicit BackendStore(Database& database) : database_(database) {}

  Login LoginWithCustomId(const std::string& customId, const std::string& peer, DateTime now);
  Login LoginWithEmail(const std::string& email, const std::string& password, const std::string& peer, DateTime now);
  // The account a ticket stands for; NotAuthenticated when it is unknown or expired.
  std::string AccountOfTicket(const std::string& ticket, DateTime now);

  void AddUsernamePassword(const std::string& accountId, const std::string& username, const std::string& email,
                           const std::string& password);
  void SetContactEmail(const std::string& accountId, const std::string& email);
  // Returns the stored name.
  std::string SetDisplayName(const std::string& accountId, const std::string& displayName);

  // Every key of the set in key order, or only `keys` when given.
  nlohmann::ordered_json ReadData(DataSet set, const std::string& accountId, const std::vector<std::string>& keys);
  // Writes each key; a null value removes the key. Values are texts.
  void WriteData(DataSet set, const std::string& accountId, const nlohmann::json& values, DateTime now);

  // Title data in key order.
  nlohmann::ordered_json TitleData();
  void SetTitleData(const std::string& key, const std::string& value, DateTime now);
  // False when there was no such key.
  bool RemoveTitleData(const std::string& key);

  // A password-reset token (valid 30 minutes, once) for the account that
  // signs in with `email`; nullopt when no account does. Throttled per address
  // and per peer alike whether or not the address has an account.
  std::optional<std::string> MakeResetToken(const std::string& email, const std::string& peer, DateTime now);
  // Sets a new password with a token from MakeResetToken and ends every
  // session of the account. False (nothing changed) for an unknown, used or
  // expired token; InvalidPassword for a password outside the rules.
  bool ResetPassword(const std::string& token, const std::string& password, DateTime now);

  // By account id, device key, user name, sign-in or contact address (operator look-up).
  std::optional<Account> FindAccount(const std::string& anyId);

 private:
  Login OpenSession(Session& session, const std::string& accountId, DateTime now);
  Database& database_;
};

// Address syntax: one '@', a dotted domain, no blanks, at most 254 characters.
bool IsEmailAddress(const std::string& email);

}  // namespace leapgrid::services::backend
