/*
 * Scripts the answers of an in-memory transport and checks both the requests HttpBackendClient
 * sends and what its handlers receive. A request goes out when a client method is called, but its
 * handler runs when http.Poll() reads the answer, so each test sets the answer, makes the call,
 * polls and then looks at the results. The session ticket from a login is the state that links
 * requests: it shows up in the Authorization header and is checked through IsClientLoggedIn.
 */
#include "platform/backend/http_backend_client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/clock.h"
#include "platform/net/headless_http_client.h"

namespace leapgrid {
namespace {

constexpr const char* kBase = "http://backend.test";
constexpr const char* kDeviceKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0";
// The ticket value appears again in the expected Authorization header and in the check that an
// error report does not contain it.
constexpr const char* kLoginAnswer =
    R"({"data":{"accountId":"A1B2","sessionTicket":"secret-ticket","newlyCreated":true}})";

// The client over an in-memory transport; `answer` decides every reply.
struct Fixture {
  // Members are destroyed in reverse order, so backend goes before http, which has to outlive it,
  // and http goes before clock. Keep the three in this order.
  ManualClock clock;
  HeadlessHttpClient http{clock};
  // The base gets a trailing slash here although kBase has none. The URLs expected below have a
  // single slash after the host, so the client has to drop the extra one.
  HttpBackendClient backend{http, std::string(kBase) + "/", 5.0};
  // Must be set before a request is answered, since calling an empty std::function throws.
  std::function<std::optional<HttpAnswer>(const HttpRequest&)> answer;

  Fixture() {
    // The lambda reads answer through this at each request, so a test can swap the answer between
    // requests. It also ties the responder to this object's address, so a Fixture must stay where
    // it was built.
    http.SetResponder([this](const HttpRequest& request) { return answer(request); });
  }
  // Leaves its own request at sent()[0], so tests that call it find theirs from index 1 on. It
  // also leaves answer set to the login reply, which the test then replaces.
  void Login() {
    answer = [](const HttpRequest&) { return HttpAnswer{200, kLoginAnswer}; };
    // With both handlers empty the session must still be kept, so storing the ticket cannot depend
    // on a success handler.
    backend.LoginWithCustomId("device-1", kDeviceKey, {}, {});
    http.Poll();
    // ASSERT returns from Login alone; the calling test goes on after a failure here.
    ASSERT_TRUE(backend.IsClientLoggedIn());
  }
};

TEST(HttpBackendClientTest, LoginKeepsTheSessionAndSendsItWithLaterRequests) {
  Fixture f;
  f.answer = [](const HttpRequest&) { return HttpAnswer{200, kLoginAnswer}; };
  BackendLogin login;
  f.backend.LoginWithCustomId("device-1", kDeviceKey, [&](const BackendLogin& l) { login = l; }, {});
  // Nothing has been polled yet, so the answer is unread and there is no session.
  EXPECT_FALSE(f.backend.IsClientLoggedIn());
  f.http.Poll();
  EXPECT_EQ(login.accountId, "A1B2");
  EXPECT_TRUE(login.newlyCreated);
  ASSERT_EQ(f.http.sent().size(), 1u);
  const HttpRequest& sent = f.http.sent()[0];
  EXPECT_EQ(sent.url, "http://backend.test/v1/login/custom-id");
  // Compares parsed JSON, so the order of the fields in the body does not matter.
  EXPECT_EQ(nlohmann::json::parse(sent.body), nlohmann::json({{"customId", "device-1"}, {"deviceKey", kDeviceKey}}));
  EXPECT_EQ(sent.Header("Content-Type"), "application/json");
  // A login goes out before there is a ticket, so the header is absent and reads as an empty
  // string.
  EXPECT_EQ(sent.Header("Authorization"), "");

  f.answer = [](const HttpRequest&) { return HttpAnswer{200, R"({"data":{}})"}; };
  bool written = false;
  // A key with nullopt is sent as an explicit JSON null, not left out: "3" must appear in the body
  // beside "0".
  f.backend.UpdateUserData({{"0", "package"}, {"3", std::nullopt}}, [&] { written = true; }, {});
  f.http.Poll();
  EXPECT_TRUE(written);
  const HttpRequest& write = f.http.sent()[1];
  EXPECT_EQ(write.url, "http://backend.test/v1/player-data");
  EXPECT_EQ(write.Header("Authorization"), "Bearer secret-ticket");
  EXPECT_EQ(nlohmann::json::parse(write.body), nlohmann::json::parse(R"({"data":{"0":"package","3":null}})"));
}

TEST(HttpBackendClientTest, AnAddressSignInCarriesTheDeviceKeyWhenThereIsOne) {
  Fixture f;
  f.answer = [](const HttpRequest&) { return HttpAnswer{200, kLoginAnswer}; };
  f.backend.LoginWithEmail("a@b.cd", "password", kDeviceKey, {}, {});
  // With an empty device key the deviceKey field is missing from the body altogether, instead of
  // being sent as an empty string.
  f.backend.LoginWithEmail("a@b.cd", "password", "", {}, {});
  f.http.Poll();
  ASSERT_EQ(f.http.sent().size(), 2u);
  EXPECT_EQ(f.http.sent()[0].url, "http://backend.test/v1/login/email");
  EXPECT_EQ(nlohmann::json::parse(f.http.sent()[0].body),
            nlohmann::json({{"email", "a@b.cd"}, {"password", "password"}, {"deviceKey", kDeviceKey}}));
  EXPECT_EQ(nlohmann::json::parse(f.http.sent()[1].body), nlohmann::json({{"email", "a@b.cd"}, {"password", "password"}}));
}

TEST(HttpBackendClientTest, DataKeepsTheServiceOrderAndAsksForNamedKeys) {
  Fixture f;
  f.Login();
  f.answer = [](const HttpRequest&) {
    // The keys are not in alphabetical order. An nlohmann::json object sorts its keys by default
    // and would move Video to the end, so the client has to read the answer in a way that keeps
    // the order.
    return HttpAnswer{200, R"({"data":{"Video":"[]","OverrideGameData":"{}","OverrideGameData_Google":"{}"}})"};
  };
  BackendData data;
  f.backend.GetTitleData([&](const BackendData& d) { data = d; }, {});
  f.backend.GetUserData({"Last", "a b"}, {}, {});
  f.http.Poll();
  const BackendData expected{{"Video", "[]"}, {"OverrideGameData", "{}"}, {"OverrideGameData_Google", "{}"}};
  EXPECT_EQ(data, expected);
  EXPECT_EQ(FindBackendValue(data, "Video"), "[]");
  EXPECT_EQ(FindBackendValue(data, "Missing"), std::nullopt);
  // Index 0 is the login request made by the fixture.
  EXPECT_EQ(f.http.sent()[1].url, "http://backend.test/v1/title-data");
  // The comma that joins the keys stays as it is, while the blank inside "a b" is escaped as %20.
  EXPECT_EQ(f.http.sent()[2].url, "http://backend.test/v1/player-data?keys=Last,a%20b");
}

TEST(HttpBackendClientTest, FailuresArriveAsErrorKindsAndOnlyOneHandlerRuns) {
  // One refused login: the scripted answer and the error it must become. message is compared as a
  // prefix of the error's text.
  struct Case {
    const char* what;
    HttpAnswer answer;
    BackendErrorKind kind;
    int code;
    std::string message;
  };
  // The first four rows are errors the service itself reports, so code and message pass through;
  // 4242 has no matching kind and becomes Unknown but keeps its number. In the last four no usable
  // answer came back, even with status 200, and each becomes ServiceUnavailable with code 1123.
  const Case cases[] = {
      {"wrong password", {401, R"({"error":{"code":1142,"kind":"InvalidEmailOrPassword","message":"Wrong."}})"},
       BackendErrorKind::InvalidEmailOrPassword, 1142, "Wrong."},
      {"a device the account does not know",
       {403, R"({"error":{"code":1012,"kind":"DeviceNotLinked","message":"Sign in by address."}})"},
       BackendErrorKind::DeviceNotLinked, 1012, "Sign in by address."},
      {"throttled", {429, R"({"error":{"code":1199,"kind":"TooManyRequests","message":"Wait."}})"},
       BackendErrorKind::TooManyRequests, 1199, "Wait."},
      {"a number this build does not know", {400, R"({"error":{"code":4242,"kind":"New","message":"New."}})"},
       BackendErrorKind::Unknown, 4242, "New."},
      {"a proxy's page", {502, "<html>bad gateway</html>"}, BackendErrorKind::ServiceUnavailable, 1123,
       "The service's answer is not JSON."},
      {"a success without data", {200, R"({"ok":true})"}, BackendErrorKind::ServiceUnavailable, 1123,
       "The service's answer has no data."},
      {"a login answer without a ticket", {200, R"({"data":{"accountId":"A"}})"},
       BackendErrorKind::ServiceUnavailable, 1123, "The service's answer could not be read."},
      {"no connection", {0, "", true}, BackendErrorKind::ServiceUnavailable, 1123,
       "The service cannot be reached: Cannot connect to destination host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each row keeps a session or a sent request of one case out of the next.
    Fixture f;
    f.answer = [&c](const HttpRequest&) { return c.answer; };
    int successes = 0;
    std::vector<BackendError> errors;
    f.backend.LoginWithEmail("a@b.cd", "password", kDeviceKey, [&](const BackendLogin&) { ++successes; },
                             [&](const BackendError& e) { errors.push_back(e); });
    f.http.Poll();
    EXPECT_EQ(successes, 0);
    // Exactly one error must arrive, and the ASSERT also guards the errors[0] accesses below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, c.kind);
    EXPECT_EQ(errors[0].code, c.code);
    // Cutting the text to the expected length allows for detail appended after it. A shorter text
    // is left whole by substr and fails the comparison.
    EXPECT_EQ(errors[0].errorMessage.substr(0, c.message.size()), c.message);
    EXPECT_FALSE(f.backend.IsClientLoggedIn());
  }
}

TEST(HttpBackendClientTest, ARefusedSessionIsForgottenAndTheReportHoldsNoSecret) {
  Fixture f;
  f.Login();
  f.answer = [](const HttpRequest&) {
    return HttpAnswer{401, R"({"error":{"code":1074,"kind":"NotAuthenticated","message":"Please log in again."}})"};
  };
  BackendError error;
  // The success handler is empty and the key list too; the outcome is seen through the error
  // handler.
  f.backend.GetUserPublisherData({}, {}, [&](const BackendError& e) { error = e; });
  f.http.Poll();
  EXPECT_EQ(error.kind, BackendErrorKind::NotAuthenticated);
  // This refusal answers a request sent under the current ticket, so the session is dropped
  // without a call to ForgetLogin.
  EXPECT_FALSE(f.backend.IsClientLoggedIn());
  const std::string report = error.GenerateErrorReport();
  EXPECT_EQ(report, "NotAuthenticated (1074), HTTP 401: Please log in again.");
  EXPECT_EQ(report.find("secret-ticket"), std::string::npos);
}

TEST(HttpBackendClientTest, ARefusalOfAnOldSessionKeepsANewerLogin) {
  Fixture f;
  f.Login();
  // A request still under the first ticket is refused after a second login answered.
  f.answer = [](const HttpRequest& r) -> std::optional<HttpAnswer> {
    // Tells the two requests apart by URL: the login gets a new ticket, the data request is
    // refused.
    if (r.url.ends_with("/login/custom-id")) {
      return HttpAnswer{200, R"({"data":{"accountId":"A1B2","sessionTicket":"second","newlyCreated":false}})"};
    }
    return HttpAnswer{401, R"({"error":{"code":1074,"kind":"NotAuthenticated","message":"Expired."}})"};
  };
  bool refused = false;
  f.backend.LoginWithCustomId("device-1", kDeviceKey, {}, {});
  // Sent before Poll has read the second login, so it still carries the first ticket. The test
  // relies on the answers being read in sending order, which makes "second" the current ticket
  // when the 401 arrives.
  f.backend.GetUserData({}, {}, [&](const BackendError&) { refused = true; });
  f.http.Poll();
  EXPECT_TRUE(refused);
  // A refusal may end only the session its request was sent under. Dropping the session on each
  // 401 would log the player out right after a good login.
  EXPECT_TRUE(f.backend.IsClientLoggedIn());
}

TEST(HttpBackendClientTest, DestroyingTheClientAbortsWhatIsInFlight) {
  // Built without Fixture because the client has to be destroyed while the transport lives on.
  ManualClock clock;
  HeadlessHttpClient http(clock);
  // Returning nullopt leaves a request unanswered, so it stays in flight.
  http.SetResponder([](const HttpRequest&) { return std::nullopt; });
  bool called = false;
  {
    HttpBackendClient backend(http, kBase);
    backend.GetTitleData([&](const BackendData&) { called = true; }, [&](const BackendError&) { called = true; });
    EXPECT_EQ(http.inFlight(), 1u);
  }
  // From here on the transport would answer. A request that had survived the client would reach a
  // handler in this Poll and set called.
  http.SetResponder([](const HttpRequest&) { return HttpAnswer{200, R"({"data":{}})"}; });
  http.Poll();
  EXPECT_EQ(http.inFlight(), 0u);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace leapgrid
