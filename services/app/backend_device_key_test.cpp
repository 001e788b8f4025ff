// Device keys end to end: which installations may log in to an account by
// its (public) player id, on fresh storage (SQLite, or PostgreSQL under
// with_postgres.sh).
#include <string>

#include "services/app/backend_server_fixture.h"

namespace leapgrid::services::testing {
namespace {

// Pins down which device key may open which account, using HTTP logins and the operator's account
// commands. A custom-id login binds its key when the account is new or has no keys; further keys
// come in through a sign-in by address or an operator's link. The tests look at a binding from two
// sides: a login that succeeds or is refused, and the device count in the output of "account
// show". Their steps depend on order, because logins bind keys and renew how recently a key was
// used.
class DeviceKeyTest : public BackendServerTest {
 protected:
  // The facts "account show" prints for `id`.
  std::string Show(const std::string& id) {
    std::string shown;
    EXPECT_EQ(Command({"account", "show", id}, &shown), 0) << id;
    return shown;
  }
  // A refusal must have no data member at all, so it gives away neither account id nor ticket.
  // Each call also adds to the throttle table.
  void ExpectNotLinked(const std::string& customId, const std::string& deviceKey) {
    const Answer refused = CustomIdLogin(customId, deviceKey);
    EXPECT_EQ(refused.status, 403) << refused.body;
    EXPECT_EQ(refused.code(), 1012) << refused.body;
    EXPECT_EQ(refused.kind(), "DeviceNotLinked") << refused.body;
    EXPECT_FALSE(refused.body.contains("data"));
  }
};

TEST_F(DeviceKeyTest, AKnownPlayerIdLogsInOnlyFromADeviceBoundToItsAccount) {
  const Answer first = CustomIdLogin("phone", KeyOf("phone"));
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_TRUE(first.data()["newlyCreated"].get<bool>());
  const std::string accountId = first.data()["accountId"];
  const std::string ticket = first.data()["sessionTicket"];
  ASSERT_EQ(Post("/v1/player-data", {{"data", {{"0", "the phone's save"}}}}, ticket).status, 200);
  // The line break belongs to the search: without it "devices 1" would also match "devices 16".
  EXPECT_NE(Show("phone").find("devices 1\n"), std::string::npos) << "the first login binds its key";
  EXPECT_EQ(LogIn("phone").accountId, accountId) << "and that key logs in again";

  // Someone who read the player id off a level tries it with another key.
  const nlohmann::ordered_json throttleBefore = Snapshot()["tables"]["throttle"];
  // Accounts() leaves out the throttle table, which the refusals do change; that table is
  // therefore captured on its own above.
  const std::string before = Accounts();
  ExpectNotLinked("phone", KeyOf("thief"));
  // The refusal is repeated because ExpectNotLinked does not hand back its answer, and the message
  // has to point the player to the other way in.
  const Answer refused = CustomIdLogin("phone", KeyOf("thief"));
  EXPECT_NE(refused.body["error"].value("message", "").find("e-mail address and password"), std::string::npos)
      << refused.body;
  EXPECT_EQ(Accounts(), before) << "a refusal makes no session and binds nothing";
  EXPECT_NE(Snapshot()["tables"]["throttle"], throttleBefore) << "refusals count against the login throttle";
  EXPECT_EQ(Get("/v1/player-data", ticket).data(), (Json{{"0", "the phone's save"}}));

  const std::string stored = Snapshot().dump();
  EXPECT_EQ(stored.find(KeyOf("phone")), std::string::npos) << "keys are stored hashed";
  // Shows that the key is found by its plain SHA-256 in hex. Another way of hashing would no
  // longer match the rows already stored.
  EXPECT_NE(stored.find(backend::Sha256Hex(KeyOf("phone"))), std::string::npos);
  EXPECT_EQ(Show("phone").find(backend::Sha256Hex(KeyOf("phone"))), std::string::npos) << "the look-up shows no hash";
  EXPECT_NE(LogIn("thief").accountId, accountId) << "the other key makes its own player's account";
}

TEST_F(DeviceKeyTest, AnAccountFromBeforeDeviceKeysTrustsTheFirstKeyThatComes) {
  const std::string accountId = LogIn("old-phone", KeyOf("old-phone")).accountId;
  // Removing the rows while the account stays gives the state of an account that has no key bound.
  storage.Open()->Write([](Session& session) { session.Execute("DELETE FROM device_keys"); });
  EXPECT_NE(Show("old-phone").find("devices 0\n"), std::string::npos);

  const Answer first = CustomIdLogin("old-phone", KeyOf("upgraded-phone"));
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.data()["accountId"], accountId);
  EXPECT_FALSE(first.data()["newlyCreated"].get<bool>());
  // The key that made the account is now refused: the first key to arrive was bound, and from then
  // on the account is no longer open to others.
  ExpectNotLinked("old-phone", KeyOf("old-phone"));
}

TEST_F(DeviceKeyTest, SigningInByAddressBindsThatDevicesKey) {
  const Player phone = LogIn("phone");
  AttachPassword(phone, "mover@example.com", "secret-1");
  // The tablet signs in by address, takes the phone's save and with it the
  // phone's player id, which it logs in with from then on.
  ExpectNotLinked("phone", KeyOf("tablet"));
  struct Case {
    const char* what;
    Json deviceKey;
    int status;
  };
  // The order counts. Both bad keys come while the phone's is the only binding, so the count of 1
  // can be checked after each; the tablet's key comes last. Cutting two characters leaves 62 of
  // the 64 a key has.
  const Case cases[] = {
      {"a key that is too short", KeyOf("tablet").substr(2), 400},
      {"a key that is no text", 42, 400},
      {"no key: signs in, binds nothing", nullptr, 200},
      {"the tablet's key", KeyOf("tablet"), 200},
  };
  for (const Case& c : cases) {
    Json body = {{"email", "mover@example.com"}, {"password", "secret-1"}};
    // A null stands for a request without the member, not for one that sends null.
    if (!c.deviceKey.is_null()) body["deviceKey"] = c.deviceKey;
    const Answer answer = Post("/v1/login/email", body);
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    if (c.status == 200) {
      EXPECT_EQ(answer.data()["accountId"], phone.accountId) << c.what;
    } else {
      EXPECT_EQ(answer.kind(), "InvalidParams") << c.what;
      EXPECT_NE(Show("phone").find("devices 1\n"), std::string::npos) << c.what << " binds nothing";
    }
  }
  EXPECT_EQ(LogIn("phone", KeyOf("tablet")).accountId, phone.accountId);
  EXPECT_EQ(LogIn("phone").accountId, phone.accountId) << "the phone keeps its login";
  // Phone and tablet make two, which also shows that the sign-in without a key bound nothing.
  EXPECT_NE(Show("phone").find("devices 2\n"), std::string::npos);
}

TEST_F(DeviceKeyTest, AnAccountKeepsItsSixteenMostRecentlyUsedDevices) {
  const Player phone = LogIn("phone");
  AttachPassword(phone, "many@example.com", "secret-1");
  // Fifteen more installations, "old-1" the least recently used.
  storage.Open()->Write([&](Session& session) {
    // The loop number serves as the time of last use, so old-1 has 1 and old-15 has 15, all far
    // older than the phone's real login. With the phone's own key that makes 16, the full number.
    for (int i = 1; i <= 15; ++i) {
      session.Execute("INSERT INTO device_keys (account_id, key_hash, created_at, last_used_at) VALUES (?, ?, ?, ?)",
                      {phone.accountId, backend::Sha256Hex(KeyOf("old-" + std::to_string(i))), int64_t{i}, int64_t{i}});
    }
  });
  // This renews old-1 and leaves old-2 as the least recently used, the one that must give way
  // next.
  EXPECT_EQ(LogIn("phone", KeyOf("old-1")).accountId, phone.accountId) << "used again: now the most recent";
  EXPECT_NE(Show("phone").find("devices 16\n"), std::string::npos);

  // Signing in by address brings a seventeenth key; the count stays at 16 because old-2 is dropped
  // for it.
  const Answer seventeenth =
      Post("/v1/login/email", {{"email", "many@example.com"}, {"password", "secret-1"}, {"deviceKey", KeyOf("new")}});
  ASSERT_EQ(seventeenth.status, 200) << seventeenth.body;
  EXPECT_NE(Show("phone").find("devices 16\n"), std::string::npos);
  ExpectNotLinked("phone", KeyOf("old-2"));
  // old-3 was next in line after old-2, so its login shows that only one key was dropped. These
  // keys are already bound, so logging in with them pushes none out.
  for (const char* kept : {"new", "old-1", "old-3", "old-15", "phone"}) {
    EXPECT_EQ(LogIn("phone", KeyOf(kept)).accountId, phone.accountId) << kept;
  }
}

TEST_F(DeviceKeyTest, TheOperatorLinksAPlayersDevicesToTheAccountTheyMoveTo) {
  const Player player = LogIn("player-a");
  const Player target = LogIn("player-x");
  ExpectNotLinked("player-x", KeyOf("player-a"));

  std::string out;
  // The target is named by player id and the source by account id, so both forms are tried.
  ASSERT_EQ(Command({"account", "link-devices", "--to", "player-x", "--from", player.accountId}, &out), 0);
  EXPECT_NE(out.find("linked 1 devices"), std::string::npos) << out;
  EXPECT_EQ(LogIn("player-x", KeyOf("player-a")).accountId, target.accountId)
      << "after /ChangePlayerId_player-x the player's installation logs in there";
  // Linking copies the binding rather than moving it: both devices open the target, and the source
  // keeps its own.
  EXPECT_EQ(LogIn("player-x").accountId, target.accountId) << "the target's own device too";
  EXPECT_EQ(LogIn("player-a").accountId, player.accountId) << "and the old account still lets it in";
  EXPECT_NE(Show("player-x").find("devices 2\n"), std::string::npos);

  const std::string before = Accounts();
  // In turn: an unknown target, an unknown source, an account linked to itself, and a missing
  // source.
  const std::vector<std::string> refused[] = {
      {"account", "link-devices", "--to", "nobody", "--from", "player-a"},
      {"account", "link-devices", "--to", "player-x", "--from", "nobody"},
      {"account", "link-devices", "--to", "player-x", "--from", target.accountId},
      {"account", "link-devices", "--to", "player-x"},
  };
  // Index 3 is the value after --to; the shortest row has exactly four entries, so it exists in
  // each of them.
  for (const std::vector<std::string>& arguments : refused) EXPECT_NE(Command(arguments), 0) << arguments[3];
  EXPECT_EQ(Accounts(), before);
}

}  // namespace
}  // namespace leapgrid::services::testing
