#include "services/backend/backend_schema.h"

namespace leapgrid::services::backend {
namespace {

// Times are DateTime ticks (UTC). An account made by its custom id has no
// user name, sign-in address or password until the player attaches them;
// addresses are kept in lower case. Sessions are stored by the SHA-256 of
// their ticket, never the ticket itself.
constexpr const char* kVersion1 = R"sql(
CREATE TABLE accounts (
  account_id TEXT PRIMARY KEY,
  custom_id TEXT UNIQUE,
  username TEXT UNIQUE,
  email TEXT UNIQUE,
  password_hash TEXT,
  contact_email TEXT,
  display_name TEXT,
  created_at BIGINT NOT NULL);
CREATE TABLE sessions (
  ticket_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  expires_at BIGINT NOT NULL);
CREATE INDEX sessions_by_account ON sessions (account_id);
CREATE TABLE player_data (
  account_id TEXT NOT NULL,
  data_key TEXT NOT NULL,
  data_value TEXT NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (account_id, data_key));
CREATE TABLE publisher_data (
  account_id TEXT NOT NULL,
  data_key TEXT NOT NULL,
  data_value TEXT NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (account_id, data_key));
CREATE TABLE title_data (
  data_key TEXT PRIMARY KEY,
  data_value TEXT NOT NULL,
  updated_at BIGINT NOT NULL)
)sql";

// Password-reset tokens, by the SHA-256 of the token the mail carries; used
// once, then kept until they expire.
constexpr const char* kVersion2 = R"sql(
CREATE TABLE reset_tokens (
  token_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  expires_at BIGINT NOT NULL,
  used BIGINT NOT NULL DEFAULT 0);
CREATE INDEX reset_tokens_by_account ON reset_tokens (account_id)
)sql";

// The installations an account trusts for custom-id logins, by the SHA-256
// of their device key (the key is 256 random bits, so a plain hash is
// enough). One device may be bound to several accounts: its own and those it
// signed in to by address and password.
constexpr const char* kVersion3 = R"sql(
CREATE TABLE device_keys (
  account_id TEXT NOT NULL,
  key_hash TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  last_used_at BIGINT NOT NULL,
  PRIMARY KEY (account_id, key_hash))
)sql";

}  // namespace

ServiceComponent BackendComponent() {
  return {"backend",
          {{1, kVersion1}, {2, kVersion2}, {3, kVersion3}},
          {"accounts", "sessions", "player_data", "publisher_data", "title_data", "reset_tokens", "device_keys"}};
}

}  // namespace leapgrid::services::backend
