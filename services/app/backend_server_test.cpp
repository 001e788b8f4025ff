// The backend end to end: the real program on free ports, driven over HTTP
// with JSON, on fresh storage (SQLite, or PostgreSQL under with_postgres.sh).
#include <httplib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/app/backend_server_fixture.h"
#include "services/app/throttle_window.h"

namespace leapgrid::services::testing {
namespace {

// Plays a player's requests and the operator's commands against the running program: logins and
// tickets, sign-in by address, recovery mails, throttling, player data and messages. Tests make
// accounts with LogIn and AttachPassword, send good and bad requests and check status, code and
// kind. Where refusals must leave no trace, the text from Accounts() is taken before and compared
// after; it omits the throttle table, as refused attempts are counted there. Tests that use up a
// throttle limit first wait for room in its window, before they send anything.
TEST_F(BackendServerTest, ADeviceKeyMakesItsAccountOnceAndEveryTicketStandsForIt) {
  const Answer first = CustomIdLogin("device-1", KeyOf("device-1"));
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_TRUE(first.data()["newlyCreated"].get<bool>());
  const std::string accountId = first.data()["accountId"];
  const std::string ticket = first.data()["sessionTicket"];
  // In hex each character carries 4 bits, so 32 characters make 128.
  EXPECT_GE(ticket.size(), 32u) << "at least 128 random bits";

  const Answer again = CustomIdLogin("device-1", KeyOf("device-1"));
  EXPECT_FALSE(again.data()["newlyCreated"].get<bool>());
  EXPECT_EQ(again.data()["accountId"], accountId);
  EXPECT_NE(again.data()["sessionTicket"], ticket) << "each login its own ticket";
  EXPECT_NE(LogIn("device-2").accountId, accountId);

  // Both tickets are tried after the second login: a new session does not end the one before.
  EXPECT_EQ(Get("/v1/player-data", ticket).status, 200);
  EXPECT_EQ(Get("/v1/player-data", again.data()["sessionTicket"]).status, 200);
  // As long as a real ticket, so it is refused for being unknown and not for its length.
  const std::string forged(ticket.size(), 'a');
  // An empty ticket sends no Authorization header at all. The others are near misses: one
  // character lost, one added, and the account id, which is no credential.
  for (const std::string& bad : {std::string(), forged, ticket.substr(1), ticket + "0", accountId}) {
    const Answer refused = Get("/v1/player-data", bad);
    EXPECT_EQ(refused.status, 401) << bad;
    EXPECT_EQ(refused.kind(), "NotAuthenticated") << bad;
  }
  // Taken while the session is still valid, so the search covers a store that does hold this
  // ticket's record.
  const std::string stored = Snapshot().dump();
  EXPECT_EQ(stored.find(ticket), std::string::npos) << "tickets are stored hashed";

  // A day later the ticket is refused.
  storage.Open()->Write([](Session& session) { session.Execute("UPDATE sessions SET expires_at = 1"); });
  // The update above moved the expiry of all sessions far into the past, which stands in for
  // waiting.
  EXPECT_EQ(Get("/v1/player-data", ticket).kind(), "NotAuthenticated");
  EXPECT_EQ(Get("/v1/title-data", LogIn("device-1").ticket).status, 200) << "a new login works again";

  const std::string key = KeyOf("device-3");
  // Keys are accepted in lower-case hex only, so the same digits in capitals must be refused.
  std::string upper = key;
  // The cast to unsigned char is required: toupper is undefined for negative values, which a plain
  // char may have.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The first five bodies have a good key and a bad id: empty, with a blank, a number, missing, 65
  // characters long. The other five have a good id and a key that is missing, one character short,
  // in capitals, one too long, or a number.
  for (const Json& bad :
       {Json{{"customId", ""}, {"deviceKey", key}}, Json{{"customId", "has blank"}, {"deviceKey", key}},
        Json{{"customId", 7}, {"deviceKey", key}}, Json{{"other", "x"}, {"deviceKey", key}},
        Json{{"customId", std::string(65, 'x')}, {"deviceKey", key}}, Json{{"customId", "device-3"}},
        Json{{"customId", "device-3"}, {"deviceKey", key.substr(1)}}, Json{{"customId", "device-3"}, {"deviceKey", upper}},
        Json{{"customId", "device-3"}, {"deviceKey", key + "0"}}, Json{{"customId", "device-3"}, {"deviceKey", 5}}}) {
    const Answer refused = Post("/v1/login/custom-id", bad);
    EXPECT_EQ(refused.status, 400) << bad;
    EXPECT_EQ(refused.code(), 1000) << bad;
  }
  // Half of the bodies above carried this valid id, so an account made before the key was checked
  // would be found here.
  EXPECT_NE(Command({"account", "show", "device-3"}), 0) << "no refused login made an account";
}

TEST_F(BackendServerTest, AnAttachedAddressAndPasswordSignInToThatAccountFromAnotherDevice) {
  const Player first = LogIn("phone");
  AttachPassword(first, "Player@Example.com", "secret-1");
  const Player second = LogIn("tablet");
  ASSERT_NE(second.accountId, first.accountId);

  // The address was attached with other capitals, so this succeeds only if both spellings are
  // brought to one form.
  const Answer signIn = Post("/v1/login/email", {{"email", "player@example.COM"}, {"password", "secret-1"}});
  ASSERT_EQ(signIn.status, 200) << signIn.body;
  EXPECT_EQ(signIn.data()["accountId"], first.accountId) << "addresses compare without case";

  // A wrong password and an unknown address answer alike: nothing tells whether the address has an account.
  const Answer wrong = Post("/v1/login/email", {{"email", "player@example.com"}, {"password", "secret-2"}});
  const Answer unknown = Post("/v1/login/email", {{"email", "nobody@example.com"}, {"password", "secret-1"}});
  EXPECT_EQ(wrong.status, 401);
  EXPECT_EQ(wrong.code(), 1142);
  // The whole bodies are compared, so not even the message may differ between the two cases.
  EXPECT_EQ(wrong.body, unknown.body);

  const std::string before = Accounts();
  EXPECT_EQ(before.find("secret-1"), std::string::npos) << "passwords are stored hashed";
  // The player supplies the ticket; the body may name somebody else's user name, as the third row
  // does.
  struct Case {
    Player player;
    Json body;
    int code;
    std::string kind;
  };
  // The rows cover an account that already has an address, an address taken in other capitals, a
  // user name taken by the first player (AttachPassword uses the account id as user name), two
  // malformed addresses, a short password and a missing one.
  const Case cases[] = {
      {first, {{"username", first.accountId}, {"email", "new@example.com"}, {"password", "secret-3"}}, 1011,
       "AccountAlreadyLinked"},
      {second, {{"username", second.accountId}, {"email", "PLAYER@example.com"}, {"password", "secret-3"}}, 1006,
       "EmailAddressNotAvailable"},
      {second, {{"username", first.accountId}, {"email", "other@example.com"}, {"password", "secret-3"}}, 1009,
       "UsernameNotAvailable"},
      {second, {{"username", second.accountId}, {"email", "not-an-address"}, {"password", "secret-3"}}, 1005,
       "InvalidEmailAddress"},
      {second, {{"username", second.accountId}, {"email", "a@b"}, {"password", "secret-3"}}, 1005, "InvalidEmailAddress"},
      {second, {{"username", second.accountId}, {"email", "other@example.com"}, {"password", "short"}}, 1008,
       "InvalidPassword"},
      {second, {{"username", second.accountId}, {"email", "other@example.com"}}, 1000, "InvalidParams"},
  };
  for (const Case& c : cases) {
    const Answer refused = Post("/v1/account/username-password", c.body, c.player.ticket);
    EXPECT_EQ(refused.code(), c.code) << c.body;
    EXPECT_EQ(refused.kind(), c.kind) << c.body;
    EXPECT_FALSE(refused.body["error"].value("message", "").empty());
  }
  EXPECT_EQ(Accounts(), before) << "refusals change nothing";
  // This body has a malformed address too, yet the answer is about the ticket: who is asking is
  // settled before what is asked.
  EXPECT_EQ(Post("/v1/account/username-password", cases[3].body).kind(), "NotAuthenticated");
}

TEST_F(BackendServerTest, ARecoveryMailCarriesAOneTimeLinkThatSetsANewPassword) {
  // Has to come first: the last check counts requests within one window, and a window that ended
  // halfway would start the count again.
  WaitForRoomInThrottleWindow();
  const Player player = LogIn("phone");
  AttachPassword(player, "player@example.com", "secret-1");
  const Json ask = {{"email", "Player@Example.com"}, {"titleId", "Leapgrid"}};
  const Answer known = Post("/v1/account/recovery-email", ask);
  const Answer unknown = Post("/v1/account/recovery-email", {{"email", "nobody@example.com"}, {"titleId", "Leapgrid"}});
  EXPECT_EQ(known.status, 200) << known.body;
  EXPECT_EQ(known.body, unknown.body) << "nothing tells whether the address has an account";
  // A malformed address may be named as such, since that depends on the text alone and reveals
  // nothing about accounts.
  EXPECT_EQ(Post("/v1/account/recovery-email", {{"email", "nobody"}, {"titleId", "Leapgrid"}}).code(), 1005);
  EXPECT_EQ(Post("/v1/account/recovery-email", {{"email", "player@example.com"}}).code(), 1000);

  std::string listed;
  // Without a relay among the service's options, the mail ends up as a file in the outbox, where
  // the test can read its token.
  ASSERT_EQ(Command({"outbox", "list"}, &listed), 0);
  EXPECT_NE(listed.find("to Player@Example.com"), std::string::npos) << listed;
  std::vector<std::filesystem::path> mails;
  for (const auto& item : std::filesystem::directory_iterator(storage.dataDir() / "outbox")) mails.push_back(item.path());
  // Two requests were accepted but only one file exists, so the unknown address got the same
  // answer and no mail.
  ASSERT_EQ(mails.size(), 1u) << "no mail for an address without an account";
  std::ifstream in(mails[0]);
  const std::string mail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = mail.find("/v1/reset-password?token=");
  ASSERT_NE(at, std::string::npos) << mail;
  // Skips the 25 characters of the path just found and takes the 64 of the token.
  const std::string token = mail.substr(at + 25, 64);

  httplib::Client http("127.0.0.1", service->backendPort());
  // Opening the link only shows the form; the token is still good for the post further down.
  const auto page = http.Get(("/v1/reset-password?token=" + token).c_str());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("name=\"token\" value=\"" + token + "\""), std::string::npos);
  // The token is part of the page's address, and this header keeps browsers from passing that
  // address on to other sites.
  EXPECT_EQ(page->get_header_value("Referrer-Policy"), "no-referrer");
  // The token decodes to a quote, a closing bracket and a script tag; put into the form unescaped,
  // it would leave the attribute and become markup.
  EXPECT_EQ(http.Get("/v1/reset-password?token=%22%3E%3Cscript%3E")->body.find("<script>"), std::string::npos);
  auto reset = [&](const std::string& withToken, const std::string& password, const std::string& repeat) {
    return http.Post("/v1/reset-password", httplib::Params{{"token", withToken}, {"password", password}, {"repeat", repeat}})->status;
  };
  // This attempt and the next use the real token and fail on the password, and the token still
  // works afterwards: only a successful reset spends it.
  EXPECT_EQ(reset(token, "secret-2", "secret-3"), 400) << "the two entries differ";
  EXPECT_EQ(reset(token, "short", "short"), 400);
  EXPECT_EQ(reset(std::string(64, 'a'), "secret-2", "secret-2"), 400) << "a forged token";
  EXPECT_EQ(reset(token, "secret-2", "secret-2"), 200);
  // The password is valid and new, so the spent token is the only reason left to refuse.
  EXPECT_EQ(reset(token, "secret-4", "secret-4"), 400) << "a token works once";

  EXPECT_EQ(Post("/v1/login/email", {{"email", "player@example.com"}, {"password", "secret-1"}}).code(), 1142);
  EXPECT_EQ(Post("/v1/login/email", {{"email", "player@example.com"}, {"password", "secret-2"}}).data()["accountId"],
            player.accountId);
  // Whoever held a session under the old password has to sign in again.
  EXPECT_EQ(Get("/v1/player-data", player.ticket).kind(), "NotAuthenticated") << "a reset ends the old sessions";
  EXPECT_EQ(Snapshot().dump().find(token), std::string::npos) << "tokens are stored hashed";

  // The request near the top was the first, so these are the second and third and the next is
  // refused. The one without a title id did not count.
  EXPECT_EQ(Post("/v1/account/recovery-email", ask).status, 200);
  EXPECT_EQ(Post("/v1/account/recovery-email", ask).status, 200);
  EXPECT_EQ(Post("/v1/account/recovery-email", ask).kind(), "TooManyRequests") << "three mails an hour per address";
}

TEST_F(BackendServerTest, SignInAttemptsAreThrottledPerAddressEvenWithTheRightPassword) {
  WaitForRoomInThrottleWindow();
  const Player player = LogIn("phone");
  AttachPassword(player, "player@example.com", "secret-1");
  // Nine wrong guesses and one right password use up ten attempts. The eleventh is refused
  // although its password is right, so successes count as well.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Post("/v1/login/email", {{"email", "player@example.com"}, {"password", "guess"}}).code(), 1142) << i;
  }
  EXPECT_EQ(Post("/v1/login/email", {{"email", "player@example.com"}, {"password", "secret-1"}}).status, 200);
  const Answer throttled = Post("/v1/login/email", {{"email", "player@example.com"}, {"password", "secret-1"}});
  EXPECT_EQ(throttled.status, 429);
  EXPECT_EQ(throttled.kind(), "TooManyRequests");
}

TEST_F(BackendServerTest, PlayerDataKeepsEachAccountsKeysAndRefusesBadWritesWhole) {
  const Player player = LogIn("phone");
  const Player other = LogIn("tablet");
  // Empty text is a value of its own: keys 3 to 5 stay in the set with it, and only the null in
  // the next write removes key 6.
  const Json upload = {{"0", "H4sIAAAA"}, {"Last", "0"}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}};
  ASSERT_EQ(Post("/v1/player-data", {{"data", upload}}, player.ticket).status, 200);
  ASSERT_EQ(Post("/v1/player-data", {{"data", {{"1", "second"}, {"Last", "1"}, {"6", nullptr}}}}, player.ticket).status, 200);
  const Json expected = {{"0", "H4sIAAAA"}, {"1", "second"}, {"3", ""}, {"4", ""}, {"5", ""}, {"Last", "1"}};
  EXPECT_EQ(Get("/v1/player-data", player.ticket).data(), expected) << "writes leave other keys; null removes";
  // Asking for a key that does not exist is no error; it is just absent from the answer.
  EXPECT_EQ(Get("/v1/player-data?keys=Last,1,missing", player.ticket).data(), (Json{{"1", "second"}, {"Last", "1"}}));
  EXPECT_EQ(Get("/v1/player-data", other.ticket).data(), Json::object());
  EXPECT_EQ(Get("/v1/publisher-data", player.ticket).data(), Json::object()) << "publisher data is another set";

  const std::string before = Accounts();
  // One write may carry up to 20 keys, so 21 is the smallest number that must fail.
  Json tooMany = Json::object();
  for (int i = 0; i < 21; ++i) tooMany[std::to_string(i)] = "x";
  Json fillUp = Json::object();
  for (int i = 0; i < 20; ++i) fillUp["k" + std::to_string(i)] = "x";
  // The body is kept as text because some cases are not JSON and could not be built as a Json
  // value.
  struct Case {
    std::string body;
    int status;
    std::string kind;
  };
  // The third row pairs a good entry with an empty key: the good one must not be stored either. A
  // value one byte over 512 KiB is refused as too large; the last rows are cut off, not UTF-8,
  // nested 100 deep, or an array where an object belongs.
  const Case cases[] = {
      {Json{{"data", tooMany}}.dump(), 400, "InvalidParams"},
      {Json{{"data", {{"0", 5}}}}.dump(), 400, "InvalidParams"},
      {Json{{"data", {{"0", "ok"}, {"", "x"}}}}.dump(), 400, "InvalidParams"},
      {Json{{"data", {{std::string(65, 'k'), "x"}}}}.dump(), 400, "InvalidParams"},
      {Json{{"data", Json::array()}}.dump(), 400, "InvalidParams"},
      {Json{{"data", {{"0", std::string(512 * 1024 + 1, 'x')}}}}.dump(), 413, "RequestTooLarge"},
      {Json{{"data", {{"0", std::string(600 * 1024, 'x')}}}}.dump(), 413, "RequestTooLarge"},
      {"{\"data\": {\"0\": \"unterminated", 400, "InvalidParams"},
      {"{\"data\": {\"0\": \"\xff\xfe\"}}", 400, "InvalidParams"},
      {std::string(100, '[') + std::string(100, ']'), 400, "InvalidParams"},
      {"[]", 400, "InvalidParams"},
  };
  for (const Case& c : cases) {
    const Answer refused = PostRaw("/v1/player-data", c.body, player.ticket);
    // Only the first 80 characters are shown, as some bodies are over half a megabyte.
    EXPECT_EQ(refused.status, c.status) << c.body.substr(0, 80);
    EXPECT_EQ(refused.kind(), c.kind) << c.body.substr(0, 80);
  }
  EXPECT_EQ(Accounts(), before) << "refused writes change nothing";
  // 6 keys stored: 5 writes of 20 new keys reach the cap of 100 on the fifth.
  for (int round = 0; round < 5; ++round) {
    Json keys = Json::object();
    // The round is part of the name, so each round adds 20 new keys instead of overwriting old
    // ones.
    for (int i = 0; i < 20; ++i) keys["r" + std::to_string(round) + "_" + std::to_string(i)] = "x";
    const Answer answer = Post("/v1/player-data", {{"data", keys}}, player.ticket);
    // Starting from 6 keys, four rounds give 26, 46, 66 and 86; the fifth would give 106 and is
    // refused.
    if (round < 4) {
      EXPECT_EQ(answer.status, 200) << round;
    } else {
      EXPECT_EQ(answer.kind(), "InvalidParams") << "over 100 keys";
    }
  }
  // 86 and not 100: the write is not cut down to the keys that would still fit.
  EXPECT_EQ(Get("/v1/player-data", player.ticket).data().size(), 86u) << "the refused write stored none of its keys";
  EXPECT_TRUE(service->running());
}

TEST_F(BackendServerTest, DisplayNamesTitleDataAndMessagesFromTheOperator) {
  const Player player = LogIn("phone");
  // Three characters are enough, two of them Chinese here; the bad names below are too short,
  // empty, contain a line break or are too long.
  EXPECT_EQ(Post("/v1/account/display-name", {{"displayName", "跳跳_"}}, player.ticket).data()["displayName"], "跳跳_");
  for (const char* bad : {"ab", "", "line\nbreak", "a name that is longer than twenty-five"}) {
    EXPECT_EQ(Post("/v1/account/display-name", {{"displayName", bad}}, player.ticket).code(), 1000) << bad;
  }
  EXPECT_EQ(Post("/v1/account/contact-email", {{"email", "Me@Example.com"}}, player.ticket).status, 200);
  EXPECT_EQ(Post("/v1/account/contact-email", {{"email", "me"}}, player.ticket).code(), 1005);

  ASSERT_EQ(Command({"title-data", "set", "OverrideGameData_Google", "{\"adsTime\":30}"}), 0);
  ASSERT_EQ(Command({"title-data", "set", "OverrideGameData", "{}"}), 0);
  ASSERT_EQ(Command({"title-data", "set", "MinVerson", "1.0.0"}), 0);
  ASSERT_EQ(Command({"title-data", "remove", "MinVerson"}), 0);
  EXPECT_NE(Command({"title-data", "remove", "MinVerson"}), 0) << "a missing key is an error";
  const Json title = Get("/v1/title-data", player.ticket).data();
  // The operator's two keys and the campaign videos the services list from their first start.
  ASSERT_EQ(title.size(), 3u) << title;
  EXPECT_TRUE(title.contains("Video")) << title;
  EXPECT_EQ(title.begin().key(), "OverrideGameData") << "the plain key before its channel variants";
  // Title data comes back as the text that was set, even when that text is JSON, so it is compared
  // as a string.
  EXPECT_EQ(title["OverrideGameData_Google"], "{\"adsTime\":30}");

  ASSERT_EQ(Command({"message", "phone", "欢迎回来", "--title", "你好"}), 0) << "found by its device key";
  // The same player is addressed by account id this time, and the flag makes the text a command
  // instead of a tip.
  ASSERT_EQ(Command({"message", player.accountId, "AddCoin 100", "--command"}), 0);
  EXPECT_NE(Command({"message", "nobody", "x"}), 0);
  const Json messages = Get("/v1/publisher-data", player.ticket).data();
  ASSERT_EQ(messages.size(), 2u) << messages;
  for (const auto& [key, value] : messages.items()) {
    // Parsed a second time because each value is a string that itself contains JSON.
    const Json message = Json::parse(value.get<std::string>());
    EXPECT_FALSE(message["isRecived"].get<bool>());
    // The key's prefix tells which of the two messages this is, as the value does not.
    EXPECT_EQ(message["text"], key.rfind("Tip", 0) == 0 ? "欢迎回来" : "AddCoin 100") << key;
  }
  std::string shown;
  // This account has no sign-in address, so it can only be found by its contact address, and in
  // other capitals than it was given.
  ASSERT_EQ(Command({"account", "show", "me@example.com"}, &shown), 0);
  EXPECT_NE(shown.find(player.accountId), std::string::npos) << shown;
}

TEST_F(BackendServerTest, UnknownRequestsAndOversizedBodiesGetTheErrorForm) {
  const Player player = LogIn("phone");
  // The ticket is valid, so the answer is about the path and not about a missing login.
  EXPECT_EQ(Get("/v1/nothing", player.ticket).kind(), "NotFound");
  // Two megabytes of blanks are not JSON either, yet the answer is about size: the length is
  // judged before the content.
  const Answer huge = PostRaw("/v1/player-data", std::string(2 * 1024 * 1024, ' '), player.ticket);
  EXPECT_EQ(huge.status, 413);
  EXPECT_EQ(huge.kind(), "RequestTooLarge");
  EXPECT_TRUE(service->running());
}

}  // namespace
}  // namespace leapgrid::services::testing
