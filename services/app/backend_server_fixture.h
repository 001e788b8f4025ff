// BackendServerTest: the real program with fresh storage, and the backend's
// requests as JSON over HTTP with the ticket as a bearer header.
#pragma once

#include <httplib.h>

#include <string>

#include "services/app/level_server_fixture.h"
#include "services/backend/password_hash.h"

namespace leapgrid::services::testing {

using Json = nlohmann::json;

class BackendServerTest : public LevelServerTest {
 protected:
  struct Answer {
    int status = 0;
    Json body;
    std::string kind() const { return body.contains("error") ? body["error"].value("kind", "") : ""; }
    int code() const { return body.contains("error") ? body["error"].value("code", 0) : 0; }
    Json data() const { return body.value("data", Json()); }
  };
  static Answer Read(const httplib::Result& result) {
    if (!result) return {};
    return {result->status, Json::parse(result->body, nullptr, false)};
  }
  static httplib::Headers Auth(const std::string& ticket) {
    return ticket.empty() ? httplib::Headers{} : httplib::Headers{{"Authorization", "Bearer " + ticket}};
  }
  Answer PostRaw(const std::string& path, const std::string& body, const std::string& ticket = {}) {
    httplib::Client http("127.0.0.1", service->backendPort());
    return Read(http.Post(path.c_str(), Auth(ticket), body, "application/json"));
  }
  Answer Post(const std::string& path, const Json& body, const std::string& ticket = {}) {
    return PostRaw(path, body.dump(), ticket);
  }
  Answer Get(const std::string& path, const std::string& ticket) {
    httplib::Client http("127.0.0.1", service->backendPort());
    return Read(http.Get(path.c_str(), Auth(ticket)));
  }
  struct Player {
    std::string accountId;
    std::string ticket;
  };
  // The device key of a test's installation that uses `customId` as its
  // player id, so that it logs in again with the same key.
  static std::string KeyOf(const std::string& customId) { return backend::Sha256Hex("device of " + customId); }
  Answer CustomIdLogin(const std::string& customId, const std::string& deviceKey) {
    return Post("/v1/login/custom-id", {{"customId", customId}, {"deviceKey", deviceKey}});
  }
  Player LogIn(const std::string& customId) { return LogIn(customId, KeyOf(customId)); }
  Player LogIn(const std::string& customId, const std::string& deviceKey) {
    const Answer answer = CustomIdLogin(customId, deviceKey);
    EXPECT_EQ(answer.status, 200) << answer.body;
    return {answer.data().value("accountId", ""), answer.data().value("sessionTicket", "")};
  }
  // The backend's tables (throttle counts left out: refused attempts count).
  std::string Accounts() {
    nlohmann::ordered_json tables = Snapshot()["tables"];
    tables.erase("throttle");
    return tables.dump();
  }
  void AttachPassword(const Player& player, const std::string& email, const std::string& password) {
    const Answer answer = Post("/v1/account/username-password",
                               {{"username", player.accountId}, {"email", email}, {"password", password}}, player.ticket);
    ASSERT_EQ(answer.status, 200) << answer.body;
  }
};

}  // namespace leapgrid::services::testing
