// BackendStore: accounts, sessions and the key-value data of the backend,
// over the services' Database. Every refusal is a BackendError and changes
// nothing.
//
// Accounts: each installation logs in with its player id (the custom id) and
// its device key, 256 random bits the installation made once and never shows.
// The first login with a custom id makes the account and binds the key
// (trust on first use). The player id is public (levels show it as their
// creator), so only a bound key logs in to a known custom id; any other key is
// refused with DeviceNotLinked. An account made before keys existed binds the
// first key that comes. A user name, sign-in address and password can be
// attached once; the address and password then sign in to that account from
// any device and bind that device's key, so it keeps its custom-id login. An
// account keeps its 16 most recently used keys, stored only as SHA-256.
//
// Sessions: a login hands out a ticket of 256 random bits that is valid for
// 24 hours; only its SHA-256 is stored. Logins are throttled per account key
// and per peer address; a wrong password or device key counts like any
// attempt.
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
  // Installations whose device key is bound to the account.
  int64_t devices = 0;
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
// Device keys an account keeps; binding one more drops the least recently used.
inline constexpr int64_t kMaxDevicesPerAccount = 16;

class BackendStore {
 public:
  explicit BackendStore(Database& database) : database_(database) {}

  // Makes the account of a new custom id with `deviceKey` bound; a known one
  // logs in only with a bound key (DeviceNotLinked otherwise).
  Login LoginWithCustomId(const std::string& customId, const std::string& deviceKey, const std::string& peer,
                          DateTime now);
  // A successful sign-in binds `deviceKey` to the account, unless it is empty.
  Login LoginWithEmail(const std::string& email, const std::string& password, const std::string& deviceKey,
                       const std::string& peer, DateTime now);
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

  // By account id, player id (custom id), user name, sign-in or contact
  // address (operator look-up).
  std::optional<Account> FindAccount(const std::string& anyId);
  // Binds every device key of account `from` to account `to` as well (the
  // operator's step before moving a player onto another account's player
  // id); the number of keys copied. std::invalid_argument when either account
  // is missing or they are the same.
  int64_t LinkDevices(const std::string& fromAccountId, const std::string& toAccountId, DateTime now);

 private:
  Login OpenSession(Session& session, const std::string& accountId, DateTime now);
  Database& database_;
};

// Address syntax: one '@', a dotted domain, no blanks, at most 254 characters.
bool IsEmailAddress(const std::string& email);

}  // namespace leapgrid::services::backend
