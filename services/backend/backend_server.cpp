/*
 * Serves the backend over HTTP: a route reads its request, calls the store and writes the answer.
 * Routes registers the handlers, and the JSON ones pass through Guarded, which turns a thrown
 * BackendError into its error body, so a handler can throw at any step before it answers. Handlers
 * that need an account call AccountOf before they read the body or touch data. The reset page
 * stands apart and answers through the page functions. The handlers share one store and one set of
 * options, both owned by the server object.
 */
#include "services/backend/backend_server.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <vector>

#include "services/backend/backend_error.h"
#include "services/backend/backend_request.h"
#include "services/backend/backend_store.h"
#include "services/backend/reset_page.h"
#include "services/common/service_log.h"

namespace leapgrid::services::backend {
namespace {

// The largest body: one cloud save value of 512 KiB with its JSON around it.
constexpr size_t kMaxBodyBytes = kMaxValueBytes + 16 * 1024;
// The trailing space is part of the prefix, so the ticket starts right after it.
constexpr const char* kBearer = "Bearer ";

using Json = nlohmann::json;

// Wraps a successful result as {"data": ...}, where Refuse writes an "error" object instead, so a
// client can tell the two apart by the key.
void Answer(httplib::Response& response, const nlohmann::ordered_json& data) {
  nlohmann::ordered_json body;
  body["data"] = data;
  response.status = 200;
  response.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& response, ErrorKind kind, const std::string& message) {
  response.status = KindStatus(kind);
  response.set_content(ErrorBody(kind, message), "application/json");
}

Json Body(const httplib::Request& request) { return ParseBody(request.body); }

std::string Field(const Json& body, const char* name) { return TextField(body, name); }

// No "keys" parameter gives an empty list, which ReadData takes as a request for every key. A
// parameter with only empty parts, such as "keys=,", comes to the same.
std::vector<std::string> KeysOf(const httplib::Request& request) {
  return request.has_param("keys") ? ParseKeyList(request.get_param_value("keys")) : std::vector<std::string>{};
}

// The handlers made by Routes capture this object's address, so it must stay in place and outlive
// the HTTP server they are registered on.
class BackendServer {
 public:
  BackendServer(Database& database, BackendServerOptions options) : store_(database), options_(std::move(options)) {}

  // Registers the whole interface on the given server. JSON routes go through the Post and Get
  // helpers below, because a handler registered directly on the server gets no translation of its
  // exceptions into the error form.
  void Routes(httplib::Server& http) {
    Post(http, "/v1/login/custom-id", [this](const httplib::Request& request, httplib::Response& response) {
      const Json body = Body(request);
      LoginAnswer(response, store_.LoginWithCustomId(Field(body, "customId"), Field(body, "deviceKey"),
                                                     request.remote_addr, DateTime::UtcNow()));
    });
    Post(http, "/v1/login/email", [this](const httplib::Request& request, httplib::Response& response) {
      const Json body = Body(request);
      // The device key may be left out here, unlike in the custom-id login: the password proves
      // the player, and a key that is sent gets bound to the account.
      LoginAnswer(response, store_.LoginWithEmail(Field(body, "email"), Field(body, "password"),
                                                  OptionalTextField(body, "deviceKey"), request.remote_addr,
                                                  DateTime::UtcNow()));
    });
    Post(http, "/v1/account/username-password", [this](const httplib::Request& request, httplib::Response& response) {
      // The ticket is checked before the body is parsed, so a caller without a login gets
      // NotAuthenticated even when the body is malformed too.
      const std::string account = AccountOf(request);
      const Json body = Body(request);
      const std::string username = Field(body, "username");
      store_.AddUsernamePassword(account, username, Field(body, "email"), Field(body, "password"));
      Answer(response, {{"username", username}});
    });
    Post(http, "/v1/account/contact-email", [this](const httplib::Request& request, httplib::Response& response) {
      const std::string account = AccountOf(request);
      store_.SetContactEmail(account, Field(Body(request), "email"));
      Answer(response, nlohmann::ordered_json::object());
    });
    Post(http, "/v1/account/display-name", [this](const httplib::Request& request, httplib::Response& response) {
      const std::string account = AccountOf(request);
      Answer(response, {{"displayName", store_.SetDisplayName(account, Field(Body(request), "displayName"))}});
    });
    // Player and publisher data differ only in their path and in the DataSet passed to the store,
    // so one pair of handlers serves both.
    for (const auto& [path, set] : {std::pair{"/v1/player-data", DataSet::Player},
                                    std::pair{"/v1/publisher-data", DataSet::Publisher}}) {
      // The capture is written as "set = set" because C++17 does not let a lambda capture a
      // structured binding by its plain name.
      Get(http, path, [this, set = set](const httplib::Request& request, httplib::Response& response) {
        const std::string account = AccountOf(request);
        Answer(response, store_.ReadData(set, account, KeysOf(request)));
      });
      Post(http, path, [this, set = set](const httplib::Request& request, httplib::Response& response) {
        const std::string account = AccountOf(request);
        const Json body = Body(request);
        const auto data = body.find("data");
        // A missing "data" field is passed on as null, which CheckDataWrite refuses as
        // InvalidParams, so the case needs no check here.
        store_.WriteData(set, account, data == body.end() ? Json() : *data, DateTime::UtcNow());
        Answer(response, nlohmann::ordered_json::object());
      });
    }
    // Whether the address has an account or not, the answer is the same.
    Post(http, "/v1/account/recovery-email", [this](const httplib::Request& request, httplib::Response& response) {
      const Json body = Body(request);
      const std::string email = Field(body, "email");
      const std::string titleId = Field(body, "titleId");
      if (titleId.empty() || titleId.size() > 64) throw BackendError(ErrorKind::InvalidParams, "The title id is missing.");
      // The token is empty when no account has the address. Only the mail depends on that; the
      // answer below does not.
      const std::optional<std::string> token = store_.MakeResetToken(email, request.remote_addr, DateTime::UtcNow());
      if (token) options_.mail->Deliver(ResetMail(email, titleId, options_.publicUrl(), *token));
      Answer(response, nlohmann::ordered_json::object());
    });
    // The two reset routes are registered without Guarded, since their answers come from
    // ShowResetForm and ShowResetResult and not from the JSON error form.
    http.Get("/v1/reset-password", [](const httplib::Request& request, httplib::Response& response) {
      ShowResetForm(request.get_param_value("token"), response);
    });
    http.Post("/v1/reset-password", [this](const httplib::Request& request, httplib::Response& response) {
      const std::string token = request.get_param_value("token");
      const std::string password = request.get_param_value("password");
      // A mismatch is settled before the store is asked, so the token stays unused and is handed
      // back to the page for another try.
      if (password != request.get_param_value("repeat")) return ShowResetResult(ResetResult::Mismatch, token, response);
      try {
        // ResetPassword reports a bad token by returning false and a bad password by throwing,
        // hence the two ways to a result. It checks the password first, so a password that is too
        // short does not use up the token.
        const bool reset = store_.ResetPassword(token, password, DateTime::UtcNow());
        ShowResetResult(reset ? ResetResult::Done : ResetResult::BadToken, token, response);
      } catch (const BackendError&) {
        ShowResetResult(ResetResult::BadPassword, token, response);
      }
    });
    Get(http, "/v1/title-data", [this](const httplib::Request& request, httplib::Response& response) {
      // The returned account is not needed: the call is there for its throw, which keeps title
      // data from callers without a valid ticket.
      AccountOf(request);
      Answer(response, store_.TitleData());
    });
  }

 private:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  // Every route answers a refusal in the error form; anything unexpected is
  // logged (never the body) and answered as ServiceUnavailable.
  static httplib::Server::Handler Guarded(Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
      try {
        // BackendError derives from std::runtime_error, so its catch must stay ahead of the
        // general one; otherwise each refusal would be logged and answered as ServiceUnavailable.
        handler(request, response);
      } catch (const BackendError& e) {
        Refuse(response, e.kind(), e.what());
      } catch (const std::exception& e) {
        service_log::Error(fmt::format("backend {} {}: {}", request.method, request.path, e.what()));
        Refuse(response, ErrorKind::ServiceUnavailable, "The service failed. Please try again later.");
      }
    };
  }
  static void Post(httplib::Server& http, const char* path, Handler handler) { http.Post(path, Guarded(std::move(handler))); }
  static void Get(httplib::Server& http, const char* path, Handler handler) { http.Get(path, Guarded(std::move(handler))); }

  std::string AccountOf(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // missing header reads as an empty text and fails it.
    if (header.rfind(kBearer, 0) != 0) throw BackendError(ErrorKind::NotAuthenticated, "Please log in first.");
    return store_.AccountOfTicket(header.substr(std::string_view(kBearer).size()), DateTime::UtcNow());
  }

  static void LoginAnswer(httplib::Response& response, const Login& login) {
    Answer(response, {{"accountId", login.accountId},
                      {"sessionTicket", login.ticket},
                      {"newlyCreated", login.newlyCreated}});
  }

  BackendStore store_;
  BackendServerOptions options_;
};

}  // namespace

ListenerSpec BackendServerListener(Database& database, const BackendServerOptions& options) {
  // The server object is made under a shared pointer and handed over, because the registered
  // handlers go on using it after this function returns.
  return ServiceListener(
      "backend", options.host, options.port, std::make_shared<BackendServer>(database, options),
      [](int status, httplib::Response& response) {
        // Gives a bare HTTP status a body in the error form. Refuse also sets the status anew from
        // the kind, so a 405 becomes 400 with InvalidParams, and a 503 becomes 500 with
        // ServiceUnavailable.
        if (status == 404) return Refuse(response, ErrorKind::NotFound, "There is no such request.");
        if (status == 413) return Refuse(response, ErrorKind::RequestTooLarge, "The request is too large.");
        if (status >= 500) return Refuse(response, ErrorKind::ServiceUnavailable, "The service failed. Please try again later.");
        Refuse(response, ErrorKind::InvalidParams, "The request is malformed.");
      },
      kMaxBodyBytes);
}

}  // namespace leapgrid::services::backend
