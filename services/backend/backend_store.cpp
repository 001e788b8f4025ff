/*
 * Keeps accounts, sessions, device keys, reset tokens and game data in the database and enforces
 * the rules on them. A typical call checks the form of its input, counts the attempt against a
 * throttle, and then does its work in one transaction; slow password hashing stays outside that
 * transaction. Both logins end in OpenSession, whose ticket AccountOfTicket later turns back into
 * an account id. Tickets, reset tokens and device keys are stored as SHA-256 hashes, so their
 * plain form exists only with the client or in the returned value. Refusals meant for the player
 * are thrown as BackendError.
 */
#include "services/backend/backend_store.h"

#include <algorithm>
#include <cctype>

#include "platform/base/secure_random.h"
#include "services/backend/backend_error.h"
#include "services/backend/backend_request.h"
#include "services/backend/password_hash.h"
#include "services/common/text_rules.h"
#include "services/common/throttle.h"

namespace leapgrid::services::backend {
namespace {

constexpr TimeSpan kTicketLifetime = TimeSpan(1, 0, 0, 0);
// Tickets and reset tokens are written in hexadecimal, so 32 bytes make the 64 digits that
// AccountOfTicket and ResetPassword insist on.
constexpr size_t kTicketBytes = 32;
constexpr size_t kAccountIdBytes = 8;
constexpr size_t kMinPasswordCharacters = 6;
constexpr size_t kMaxPasswordCharacters = 100;

constexpr ThrottleRule kCustomIdLoginsPerPeer{"backend_login_custom_peer", 120, 600};
constexpr ThrottleRule kEmailLoginsPerAddress{"backend_login_email", 10, 600};
constexpr ThrottleRule kEmailLoginsPerPeer{"backend_login_email_peer", 30, 600};
constexpr ThrottleRule kPasswordChanges{"backend_add_password", 10, 3600};
constexpr ThrottleRule kNameChanges{"backend_display_name", 30, 3600};
constexpr ThrottleRule kDataWrites{"backend_data_write", 120, 600};
constexpr ThrottleRule kResetMailsPerAddress{"backend_reset_mail", 3, 3600};
constexpr ThrottleRule kResetMailsPerPeer{"backend_reset_mail_peer", 10, 3600};
constexpr TimeSpan kResetTokenLifetime = TimeSpan(0, 30, 0);

// Throttle windows are counted in whole seconds, while times in the tables stay in ticks.
int64_t Seconds(DateTime now) { return now.Ticks() / TimeSpan::TicksPerSecond; }

std::string Lower(std::string text) {
  // The parameter is an unsigned char because std::tolower is undefined for negative values, which
  // bytes above 0x7F would be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Counts one attempt for each key in its own transaction, so that refused
// attempts (a wrong password) count too.
void Throttle(Database& database, DateTime now, std::initializer_list<std::pair<std::string, ThrottleRule>> keys) {
  database.Write([&](Session& session) {
    // Keys are counted in the order given and the first refusal ends the loop, so the keys after
    // it are not counted.
    for (const auto& [key, rule] : keys) {
      if (!ThrottleCount(session, key, rule, Seconds(now))) {
        throw BackendError(ErrorKind::TooManyRequests, "Too many attempts. Please wait a few minutes and try again.");
      }
    }
  });
}

void CheckDeviceKey(const std::string& deviceKey) {
  if (!IsDeviceKey(deviceKey)) {
    throw BackendError(ErrorKind::InvalidParams, "The device key must be 64 lowercase hexadecimal digits.");
  }
}

int64_t DeviceCount(Session& session, const std::string& accountId) {
  return session.Query("SELECT COUNT(*) FROM device_keys WHERE account_id = ?", {accountId}).Int(0, 0);
}

// Binds the key (or marks it used), then drops the least recently used keys
// over the cap; the key just bound is never the one dropped.
void BindDeviceKey(Session& session, const std::string& accountId, const std::string& keyHash, DateTime now) {
  // A key that is already bound keeps its created_at; only last_used_at moves.
  session.Execute(
      "INSERT INTO device_keys (account_id, key_hash, created_at, last_used_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (account_id, key_hash) DO UPDATE SET last_used_at = excluded.last_used_at",
      {accountId, keyHash, now.Ticks(), now.Ticks()});
  // The count is read once and then lowered by one for each key deleted, so with two keys over the
  // cap the loop runs twice.
  for (int64_t count = DeviceCount(session, accountId); count > kMaxDevicesPerAccount; --count) {
    // More keys than the cap means that another key besides the excluded one exists, so a row is
    // found. Created_at and key_hash break ties, which makes the choice definite when several keys
    // were last used at the same tick.
    const Rows oldest = session.Query(
        "SELECT key_hash FROM device_keys WHERE account_id = ? AND key_hash <> ? "
        "ORDER BY last_used_at, created_at, key_hash LIMIT 1",
        {accountId, keyHash});
    session.Execute("DELETE FROM device_keys WHERE account_id = ? AND key_hash = ?", {accountId, oldest.Text(0, 0)});
  }
}

// The four statements one data set needs. A table name cannot be a bound parameter, so each set
// has its own full texts, with the parameters in the same order in both.
struct DataTable {
  const char* select;
  const char* upsert;
  const char* remove;
  const char* count;
};

// Any set other than Player gets the publisher table, so a third set would need its own branch.
DataTable TableOf(DataSet set) {
  if (set == DataSet::Player) {
    return {"SELECT data_key, data_value FROM player_data WHERE account_id = ? ORDER BY data_key",
            "INSERT INTO player_data (account_id, data_key, data_value, updated_at) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (account_id, data_key) DO UPDATE SET data_value = excluded.data_value, "
            "updated_at = excluded.updated_at",
            "DELETE FROM player_data WHERE account_id = ? AND data_key = ?",
            "SELECT COUNT(*) FROM player_data WHERE account_id = ?"};
  }
  return {"SELECT data_key, data_value FROM publisher_data WHERE account_id = ? ORDER BY data_key",
          "INSERT INTO publisher_data (account_id, data_key, data_value, updated_at) VALUES (?, ?, ?, ?) "
          "ON CONFLICT (account_id, data_key) DO UPDATE SET data_value = excluded.data_value, "
          "updated_at = excluded.updated_at",
          "DELETE FROM publisher_data WHERE account_id = ? AND data_key = ?",
          "SELECT COUNT(*) FROM publisher_data WHERE account_id = ?"};
}

}  // namespace

bool IsEmailAddress(const std::string& email) {
  if (email.size() < 3 || email.size() > 254) return false;
  const size_t at = email.find('@');
  if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return false;
  const std::string domain = email.substr(at + 1);
  const size_t dot = domain.find('.');
  // The test for a missing dot comes first, so back() is not reached for the empty domain of "a@".
  if (dot == std::string::npos || dot == 0 || domain.back() == '.' || domain.find("..") != std::string::npos) {
    return false;
  }
  // Refuses spaces, control characters and DEL, and then has CheckText judge the text as a whole.
  return std::none_of(email.begin(), email.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; }) &&
         CheckText(email, 254) == TextCheck::Ok;
}

// Must run inside the caller's write transaction, so that the session appears together with the
// account or key changes made there. Only the hash of the ticket is stored, so the returned Login
// is the one chance to hand the ticket out.
Login BackendStore::OpenSession(Session& session, const std::string& accountId, DateTime now) {
  Login login;
  login.accountId = accountId;
  login.ticket = SecureRandomHex(kTicketBytes);
  // Removes only this account's expired sessions. Live ones stay, so a player can be logged in on
  // several devices at once.
  session.Execute("DELETE FROM sessions WHERE account_id = ? AND expires_at <= ?", {accountId, now.Ticks()});
  session.Execute("INSERT INTO sessions (ticket_hash, account_id, expires_at) VALUES (?, ?, ?)",
                  {Sha256Hex(login.ticket), accountId, (now + kTicketLifetime).Ticks()});
  return login;
}

// Finds or creates the account of a custom id. A new account, or one without any device key,
// accepts the key that comes; an account that has keys accepts only one of them.
Login BackendStore::LoginWithCustomId(const std::string& customId, const std::string& deviceKey,
                                      const std::string& peer, DateTime now) {
  if (!IsPlayerId(customId)) {
    throw BackendError(ErrorKind::InvalidParams, "The custom id must be 1 to 64 letters, digits, '-' or '_'.");
  }
  CheckDeviceKey(deviceKey);
  // Counted after the checks of form, so malformed requests use up no attempts, and before the
  // look-up, so refused devices do.
  Throttle(database_, now, {{"peer:" + peer, kCustomIdLoginsPerPeer}});
  const std::string keyHash = Sha256Hex(deviceKey);
  Login login;
  // Look-up, creation, key binding and session share one transaction, so a new account is not left
  // behind without its key.
  database_.Write([&](Session& session) {
    const Rows found = session.Query("SELECT account_id FROM accounts WHERE custom_id = ?", {customId});
    std::string accountId;
    bool created = false;
    if (found.empty()) {
      // Eight random bytes give an id of 16 hexadecimal digits, put in upper case below.
      accountId = SecureRandomHex(kAccountIdBytes);
      std::transform(accountId.begin(), accountId.end(), accountId.begin(), [](unsigned char c) { return std::toupper(c); });
      session.Execute("INSERT INTO accounts (account_id, custom_id, created_at) VALUES (?, ?, ?)",
                      {accountId, customId, now.Ticks()});
      created = true;
    } else {
      accountId = found.Text(0, 0);
      const bool bound =
          !session.Query("SELECT 1 FROM device_keys WHERE account_id = ? AND key_hash = ?", {accountId, keyHash}).empty();
      // An account from before device keys trusts the first key that comes.
      if (!bound && DeviceCount(session, accountId) > 0) {
        // The way out is LoginWithEmail, which binds the device's key without this test, so that
        // the next custom-id login from the device succeeds.
        throw BackendError(ErrorKind::DeviceNotLinked,
                           "This device is not linked to the account. Please sign in with the account's e-mail "
                           "address and password.");
      }
    }
    // Also runs for a key that is bound already: that refreshes last_used_at, which decides the
    // keys dropped at the cap.
    BindDeviceKey(session, accountId, keyHash, now);
    login = OpenSession(session, accountId, now);
    // OpenSession returns a fresh Login that knows nothing of the creation, so the flag is set
    // afterwards.
    login.newlyCreated = created;
  });
  return login;
}

Login BackendStore::LoginWithEmail(const std::string& email, const std::string& password, const std::string& deviceKey,
                                   const std::string& peer, DateTime now) {
  // The length here is in bytes: 100 characters of up to 4 UTF-8 bytes make 400. The bound keeps
  // huge texts away from the slow hashing, and the minimum length is left to CheckPassword, which
  // runs when a password is set.
  if (!IsEmailAddress(email) || password.empty() || password.size() > 4 * kMaxPasswordCharacters) {
    throw BackendError(ErrorKind::InvalidParams, "Please enter a valid e-mail address and password.");
  }
  if (!deviceKey.empty()) CheckDeviceKey(deviceKey);
  // Addresses are stored in lower case, so the look-up must use the same form. The throttle key
  // uses it too, so that changing the case does not open a new count.
  const std::string address = Lower(email);
  Throttle(database_, now, {{"email:" + address, kEmailLoginsPerAddress}, {"peer:" + peer, kEmailLoginsPerPeer}});
  std::string accountId;
  std::optional<std::string> hash;
  // Only the look-up is done in this transaction. Verifying the password is slow on purpose and
  // happens between the read and the later write, where it holds up no other database work.
  database_.Read([&](Session& session) {
    const Rows found = session.Query("SELECT account_id, password_hash FROM accounts WHERE email = ?", {address});
    if (!found.empty()) {
      accountId = found.Text(0, 0);
      hash = found.OptionalText(0, 1);
    }
  });
  // An unknown address and a wrong password answer alike, in about the same time.
  const bool matches = hash ? VerifyPassword(password, *hash) : (SpendVerificationTime(password), false);
  if (!matches) throw BackendError(ErrorKind::InvalidEmailOrPassword, "The e-mail address or the password is wrong.");
  Login login;
  database_.Write([&](Session& session) {
    // The password has proved the player, so the key is bound even if the account has other
    // devices. Without a key the login still works, but it links nothing.
    if (!deviceKey.empty()) BindDeviceKey(session, accountId, Sha256Hex(deviceKey), now);
    login = OpenSession(session, accountId, now);
  });
  return login;
}

std::string BackendStore::AccountOfTicket(const std::string& ticket, DateTime now) {
  // A ticket of the wrong shape cannot match a stored hash, so it is neither hashed nor looked up.
  // It ends in the same refusal as an unknown or expired one.
  const bool wellFormed = ticket.size() == 2 * kTicketBytes &&
                          ticket.find_first_not_of("0123456789abcdef") == std::string::npos;
  std::string accountId;
  if (wellFormed) {
    database_.Read([&](Session& session) {
      // A session whose expires_at equals the current tick has expired already, in line with the
      // "<=" by which OpenSession deletes. Using a ticket does not prolong it.
      const Rows found = session.Query("SELECT account_id FROM sessions WHERE ticket_hash = ? AND expires_at > ?",
                                       {Sha256Hex(ticket), now.Ticks()});
      if (!found.empty()) accountId = found.Text(0, 0);
    });
  }
  if (accountId.empty()) throw BackendError(ErrorKind::NotAuthenticated, "Your login has expired. Please log in again.");
  return accountId;
}

static void CheckPassword(const std::string& password) {
  // The upper limit is left to CheckText, and the lower one counts code points, so six accented
  // letters are enough.
  if (CheckText(password, kMaxPasswordCharacters) != TextCheck::Ok || Characters(password) < kMinPasswordCharacters) {
    throw BackendError(ErrorKind::InvalidPassword, "The password must be 6 to 100 characters long.");
  }
}

// Returns the plain token for the mail, or nullopt when no account has the address. That case is
// not an error, so that the caller can answer both alike.
std::optional<std::string> BackendStore::MakeResetToken(const std::string& email, const std::string& peer, DateTime now) {
  if (!IsEmailAddress(email)) throw BackendError(ErrorKind::InvalidEmailAddress, "This is not a valid e-mail address.");
  const std::string address = Lower(email);
  // Runs before the look-up, so requests for unknown addresses count just like those for known
  // ones.
  Throttle(database_, now, {{"email:" + address, kResetMailsPerAddress}, {"peer:" + peer, kResetMailsPerPeer}});
  std::optional<std::string> token;
  database_.Write([&](Session& session) {
    const Rows found = session.Query("SELECT account_id FROM accounts WHERE email = ?", {address});
    if (found.empty()) return;
    token = SecureRandomHex(kTicketBytes);
    // Clears expired tokens of all accounts, used ones included, which keeps the table from
    // growing without end.
    session.Execute("DELETE FROM reset_tokens WHERE expires_at <= ?", {now.Ticks()});
    session.Execute("INSERT INTO reset_tokens (token_hash, account_id, expires_at) VALUES (?, ?, ?)",
                    {Sha256Hex(*token), found.Text(0, 0), (now + kResetTokenLifetime).Ticks()});
  });
  return token;
}

// Throws InvalidPassword for an unfit password and returns false for a token that is malformed,
// unknown, used or expired. The caller tells the two apart that way.
bool BackendStore::ResetPassword(const std::string& token, const std::string& password, DateTime now) {
  CheckPassword(password);
  if (token.size() != 2 * kTicketBytes || token.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
  // Hashed before the transaction starts, so that the slow work does not hold it open.
  const std::string hash = HashPassword(password);
  bool reset = false;
  database_.Write([&](Session& session) {
    const Rows found = session.Query(
        "SELECT account_id FROM reset_tokens WHERE token_hash = ? AND used = 0 AND expires_at > ?",
        {Sha256Hex(token), now.Ticks()});
    if (found.empty()) return;
    const std::string accountId = found.Text(0, 0);
    // Marked in the same transaction that sets the password, so the token is spent only if the
    // change takes hold.
    session.Execute("UPDATE reset_tokens SET used = 1 WHERE token_hash = ?", {Sha256Hex(token)});
    session.Execute("UPDATE accounts SET password_hash = ? WHERE account_id = ?", {hash, accountId});
    // Ends every session of the account, so whoever was logged in must log in again. Device keys
    // are left alone, so linked installations can still use their custom id.
    session.Execute("DELETE FROM sessions WHERE account_id = ?", {accountId});
    reset = true;
  });
  return reset;
}

// Attaches a user name, sign-in address and password to an account that has no password yet. The
// checks run from the cheapest to the dearest: form, throttle, hashing, and then the questions
// only the database can answer.
void BackendStore::AddUsernamePassword(const std::string& accountId, const std::string& username,
                                       const std::string& email, const std::string& password) {
  if (!IsPlayerId(username)) {
    throw BackendError(ErrorKind::InvalidParams, "The user name must be 1 to 64 letters, digits, '-' or '_'.");
  }
  if (!IsEmailAddress(email)) throw BackendError(ErrorKind::InvalidEmailAddress, "This is not a valid e-mail address.");
  CheckPassword(password);
  const std::string address = Lower(email);
  Throttle(database_, DateTime::UtcNow(), {{"account:" + accountId, kPasswordChanges}});
  const std::string hash = HashPassword(password);
  try {
    database_.Write([&](Session& session) {
      const Rows account = session.Query("SELECT password_hash FROM accounts WHERE account_id = ?", {accountId});
      if (account.empty()) throw BackendError(ErrorKind::AccountNotFound, "This account does not exist.");
      // The password hash tells whether sign-in data was attached, since the update below sets all
      // three columns together. This method therefore cannot change an existing password.
      if (!account.IsNull(0, 0)) {
        throw BackendError(ErrorKind::AccountAlreadyLinked, "This account has an e-mail address and password already.");
      }
      // The address is tested before the user name, so when both are taken the player hears of the
      // address.
      if (!session.Query("SELECT 1 FROM accounts WHERE email = ?", {address}).empty()) {
        throw BackendError(ErrorKind::EmailAddressNotAvailable, "This e-mail address belongs to another account.");
      }
      if (!session.Query("SELECT 1 FROM accounts WHERE username = ?", {username}).empty()) {
        throw BackendError(ErrorKind::UsernameNotAvailable, "This user name is taken.");
      }
      session.Execute("UPDATE accounts SET username = ?, email = ?, password_hash = ? WHERE account_id = ?",
                      {username, address, hash, accountId});
    });
  } catch (const DatabaseError& e) {
    // Two accounts claiming one address at once: the unique index decides.
    if (e.constraint()) throw BackendError(ErrorKind::EmailAddressNotAvailable, "This e-mail address belongs to another account.");
    // Other database errors are no fault of the input and go on to the caller unchanged.
    throw;
  }
}

// The contact address is kept apart from the sign-in address: the column is not unique, so
// accounts may share one, and neither LoginWithEmail nor MakeResetToken looks at it.
void BackendStore::SetContactEmail(const std::string& accountId, const std::string& email) {
  if (!IsEmailAddress(email)) throw BackendError(ErrorKind::InvalidEmailAddress, "This is not a valid e-mail address.");
  database_.Write([&](Session& session) {
    session.Execute("UPDATE accounts SET contact_email = ? WHERE account_id = ?", {Lower(email), accountId});
  });
}

std::string BackendStore::SetDisplayName(const std::string& accountId, const std::string& displayName) {
  CheckDisplayName(displayName);
  const DateTime now = DateTime::UtcNow();
  database_.Write([&](Session& session) {
    // The count is made in the transaction of the update itself, so the two belong together,
    // unlike the separate transaction that Throttle uses for logins.
    if (!ThrottleCount(session, "account:" + accountId, kNameChanges, Seconds(now))) {
      throw BackendError(ErrorKind::TooManyRequests, "The name was changed too often. Please try again later.");
    }
    session.Execute("UPDATE accounts SET display_name = ? WHERE account_id = ?", {displayName, accountId});
  });
  return displayName;
}

nlohmann::ordered_json BackendStore::ReadData(DataSet set, const std::string& accountId,
                                              const std::vector<std::string>& keys) {
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  database_.Read([&](Session& session) {
    // Reads all rows of the account and picks the wanted ones here, so one fixed statement serves
    // any list of keys. The cap on keys per account in WriteData bounds the work.
    const Rows rows = session.Query(TableOf(set).select, {accountId});
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string key = rows.Text(i, 0);
      // An empty list means all keys. A wanted key that has no row is simply absent from the
      // answer.
      if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) data[key] = rows.Text(i, 1);
    }
  });
  return data;
}

// Applies all the changes of one request or none. This depends on Write rolling back when its
// function throws, since the cap is tested only after the rows have changed.
void BackendStore::WriteData(DataSet set, const std::string& accountId, const nlohmann::json& values, DateTime now) {
  CheckDataWrite(values);
  const DataTable table = TableOf(set);
  database_.Write([&](Session& session) {
    // One request counts once, however many keys it carries.
    if (!ThrottleCount(session, "account:" + accountId, kDataWrites, Seconds(now))) {
      throw BackendError(ErrorKind::TooManyRequests, "Too many writes. Please try again in a few minutes.");
    }
    for (const auto& [key, value] : values.items()) {
      // Null removes the key; removing one that does not exist changes nothing and is no error.
      if (value.is_null()) {
        session.Execute(table.remove, {accountId, key});
      } else {
        session.Execute(table.upsert, {accountId, key, value.get<std::string>(), now.Ticks()});
      }
    }
    // Counted after the changes, so that an account with 100 keys may remove one and add another
    // in the same request and still pass, while a plain addition makes 101 and is refused.
    if (session.Query(table.count, {accountId}).Int(0, 0) > kMaxKeysPerPlayer) {
      throw BackendError(ErrorKind::InvalidParams, "An account keeps at most 100 keys.");
    }
  });
}

nlohmann::ordered_json BackendStore::TitleData() {
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  database_.Read([&](Session& session) {
    const Rows rows = session.Query("SELECT data_key, data_value FROM title_data ORDER BY data_key");
    for (size_t i = 0; i < rows.size(); ++i) data[rows.Text(i, 0)] = rows.Text(i, 1);
  });
  return data;
}

// Refuses with std::invalid_argument and not BackendError, so the message carries no error kind
// for the game. An existing key is overwritten.
void BackendStore::SetTitleData(const std::string& key, const std::string& value, DateTime now) {
  if (!IsDataKey(key)) throw std::invalid_argument("a title data key must be 1 to 64 characters on one line");
  if (value.size() > kMaxTitleValueBytes) throw std::invalid_argument("a title data value must be at most 64 KiB");
  database_.Write([&](Session& session) {
    session.Execute(
        "INSERT INTO title_data (data_key, data_value, updated_at) VALUES (?, ?, ?) "
        "ON CONFLICT (data_key) DO UPDATE SET data_value = excluded.data_value, updated_at = excluded.updated_at",
        {key, value, now.Ticks()});
  });
}

bool BackendStore::RemoveTitleData(const std::string& key) {
  int64_t removed = 0;
  database_.Write([&](Session& session) { removed = session.Execute("DELETE FROM title_data WHERE data_key = ?", {key}); });
  // The number of deleted rows tells whether the key was there.
  return removed > 0;
}

// Looks for the text in five columns at once. Several accounts can match, for one because contact
// addresses are not unique; the one with the lowest account id is returned.
std::optional<Account> BackendStore::FindAccount(const std::string& anyId) {
  std::optional<Account> account;
  database_.Read([&](Session& session) {
    const Rows rows = session.Query(
        "SELECT account_id, custom_id, username, email, contact_email, display_name, password_hash FROM accounts "
        "WHERE account_id = ? OR custom_id = ? OR username = ? OR email = ? OR contact_email = ? ORDER BY account_id",
        {anyId, anyId, anyId, Lower(anyId), Lower(anyId)});
    if (rows.empty()) return;
    // The password hash itself is not handed out, only whether there is one. The values must
    // follow the order of the fields in Account.
    account = Account{rows.Text(0, 0), rows.Text(0, 1), rows.Text(0, 2), rows.Text(0, 3),
                      rows.Text(0, 4), rows.Text(0, 5), !rows.IsNull(0, 6), DeviceCount(session, rows.Text(0, 0))};
  });
  return account;
}

// Copies the device keys of one account to another, so that those installations can log in to the
// target by its custom id. The source account keeps its keys.
int64_t BackendStore::LinkDevices(const std::string& fromAccountId, const std::string& toAccountId, DateTime now) {
  if (fromAccountId == toAccountId) throw std::invalid_argument("the two accounts are the same");
  int64_t copied = 0;
  database_.Write([&](Session& session) {
    // Both accounts are looked up before any key is bound, so an unknown id is reported even when
    // the source has no keys to copy.
    for (const std::string& id : {fromAccountId, toAccountId}) {
      if (session.Query("SELECT 1 FROM accounts WHERE account_id = ?", {id}).empty()) {
        throw std::invalid_argument("no account " + id);
      }
    }
    // Bound as used now: these are the installations about to log in there,
    // so the cap drops the target's own old keys before any of them.
    const Rows keys = session.Query("SELECT key_hash FROM device_keys WHERE account_id = ?", {fromAccountId});
    for (size_t i = 0; i < keys.size(); ++i) BindDeviceKey(session, toAccountId, keys.Text(i, 0), now);
    // This is the number of keys the source has, including any that the target had already.
    copied = static_cast<int64_t>(keys.size());
  });
  return copied;
}

}  // namespace leapgrid::services::backend
