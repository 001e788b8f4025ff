/*
 * Turns each backend operation into one HTTP request with a JSON body or query, and its answer
 * into one handler call. The public methods only pick a path and body; State's Login, Post,
 * PostForText and GetData add a reader for the answer, and all go through Send. When the answer
 * arrives, Read sorts it into a transport failure, a service error or data. The session ticket is
 * shared state: a login sets it, authorized requests carry it, and a refusal or ForgetLogin clears
 * it. Callbacks hold State weakly, so answers that arrive after the client is destroyed are
 * ignored.
 */
#include "platform/backend/http_backend_client.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/base/json_text.h"
#include "platform/net/http_client.h"
#include "platform/net/url_escape.h"

namespace leapgrid {
namespace {

using Json = nlohmann::ordered_json;
// Reads the answer's data and returns the call of the success handler, which
// runs only once reading is over (an error of the game's handler is its own).
using DataReader = std::function<std::function<void()>(const Json& data)>;

// Reading every key of an account: up to 100 values of 512 KiB, escaped.
constexpr size_t kMaxAnswerBytes = 96u << 20;
// {"data": {"key": "text"}} and {"error": {...}} nest three deep.
constexpr size_t kMaxAnswerDepth = 8;

// For errors found on this side: the code is the kind's own number, so ServiceUnavailable reports
// 1123. A status of 0 means that no answer arrived.
BackendError Failure(BackendErrorKind kind, std::string message, int httpCode = 0) {
  BackendError error;
  error.kind = kind;
  error.code = static_cast<int>(kind);
  error.errorMessage = std::move(message);
  error.httpCode = httpCode;
  return error;
}

// Returns nullopt when the answer has no "error" object, which tells Read to look for data. Each
// field is checked before it is read, because [] on a const Json must not be used with a missing
// key. An error without a whole-number code becomes code 0 and kind Unknown, but is still an
// error.
std::optional<BackendError> ServiceError(const Json& answer, int httpCode) {
  const auto found = answer.find("error");
  if (found == answer.end() || !found->is_object()) return std::nullopt;
  const Json& body = *found;
  BackendError error;
  error.code = body.contains("code") && body["code"].is_number_integer() ? body["code"].get<int>() : 0;
  error.kind = BackendErrorKindOf(error.code);
  error.errorMessage = body.contains("message") && body["message"].is_string() ? body["message"].get<std::string>() : "";
  error.httpCode = httpCode;
  return error;
}

// Keeps the order of the answer, as ordered_json does. Throws std::invalid_argument for anything
// but an object; Read catches it and reports ServiceUnavailable.
BackendData DataOf(const Json& data) {
  if (!data.is_object()) throw std::invalid_argument("the data is not an object");
  BackendData out;
  out.reserve(data.size());
  // Text is taken without its quotes; other values become their JSON text, so the number 3 is
  // stored as "3".
  for (const auto& [key, value] : data.items()) out.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
  return out;
}

// A removal must be sent as null, since a key left out means no change. Setting a to "1" and
// removing b gives {"data":{"a":"1","b":null}}. When a key is named twice, the later entry wins.
Json UpdateBody(const BackendDataUpdate& update) {
  Json data = Json::object();
  for (const auto& [key, value] : update) data[key] = value ? Json(*value) : Json(nullptr);
  return Json{{"data", std::move(data)}};
}

// Keys are escaped one by one and joined with plain commas, so a and b give "?keys=a,b". With no
// keys the path stays bare, which asks for every key.
std::string WithKeys(std::string path, const std::vector<std::string>& keys) {
  if (keys.empty()) return path;
  path += "?keys=";
  for (size_t i = 0; i < keys.size(); ++i) path += (i ? "," : "") + EscapeQueryValue(keys[i]);
  return path;
}

// Calling an empty std::function throws, and callers may leave either handler empty.
template <class Handler, class... Args>
void Call(const Handler& handler, Args&&... args) {
  if (handler) handler(std::forward<Args>(args)...);
}

}  // namespace

// Held by shared_ptr so that request callbacks can keep a weak reference and notice when the
// client is gone.
struct HttpBackendClient::State : std::enable_shared_from_this<State> {
  // Borrowed, not owned; it must be alive whenever a request is sent.
  HttpClient* http = nullptr;
  std::string baseUrl;
  double timeoutSeconds = 0.0;
  // The session; never leaves this object except in the Authorization header.
  std::optional<std::string> ticket;
  // Requests the destructor has to abort. The references are weak, so this list keeps no request
  // alive.
  std::vector<std::weak_ptr<WebRequest>> inFlight;

  // The body is turned into text before this returns, so callers may pass a pointer to a
  // temporary. An authorized call without a ticket is still sent, just without the Authorization
  // header, and the service decides.
  void Send(HttpMethod method, const std::string& path, const Json* body, bool authorized, DataReader onData,
            ErrorHandler onError) {
    HttpRequest request;
    request.method = method;
    request.url = baseUrl + path;
    request.timeoutSeconds = timeoutSeconds;
    request.maxAnswerBytes = kMaxAnswerBytes;
    request.headers.emplace_back("Accept", "application/json");
    if (body) {
      request.body = body->dump();
      request.headers.emplace_back("Content-Type", "application/json");
    }
    // The ticket this request goes out under. If a request sent with T1 is refused after a login
    // has stored T2, Read sees the difference and keeps T2.
    std::optional<std::string> used;
    if (authorized && ticket) {
      used = ticket;
      request.headers.emplace_back("Authorization", "Bearer " + *ticket);
    }
    std::weak_ptr<State> weak = weak_from_this();
    auto done = [weak, used = std::move(used), onData = std::move(onData),
                 onError = std::move(onError)](WebRequest& answer) {
      // The strong reference lasts for the whole callback, so State stays alive even if a handler
      // destroys the client.
      std::shared_ptr<State> self = weak.lock();
      if (!self) return;
      // Must come before the handlers: if one of them destroys the client, the destructor then
      // does not abort the request whose callback is still running.
      self->Forget(answer);
      std::optional<BackendError> error = self->Read(answer, used, onData);
      if (error) Call(onError, *error);
    };
    inFlight.push_back(http->Send(std::move(request), std::move(done)));
  }

  // Runs onData for a success; otherwise the error to report.
  std::optional<BackendError> Read(const WebRequest& answer, const std::optional<std::string>& used,
                                   const DataReader& onData) {
    const int status = answer.responseCode();
    // A protocol error with a status, such as a 404, still counts as answered, because its body
    // may hold the service's own error.
    const bool answered = answer.result() == WebRequest::Result::Success ||
                          (answer.result() == WebRequest::Result::ProtocolError && status > 0);
    if (!answered) {
      return Failure(BackendErrorKind::ServiceUnavailable, "The service cannot be reached: " + answer.error());
    }
    Json parsed;
    try {
      parsed = ParseJsonText<Json>(answer.text(), "the backend's answer", kMaxAnswerDepth);
    } catch (const JsonTextError&) {
      return Failure(BackendErrorKind::ServiceUnavailable, "The service's answer is not JSON.", status);
    }
    // An array or a bare string parses as JSON but has no members to look up.
    if (!parsed.is_object()) return Failure(BackendErrorKind::ServiceUnavailable, "The service's answer is not JSON.", status);
    // Checked before the HTTP result, so an error object counts as a failure even under a success
    // status.
    if (std::optional<BackendError> error = ServiceError(parsed, status)) {
      // A refused session is dropped, unless a newer login replaced it meanwhile.
      if (error->kind == BackendErrorKind::NotAuthenticated && used && ticket == used) ticket.reset();
      return error;
    }
    const auto data = parsed.find("data");
    // Data under a failing status is not accepted; success needs both a good result and the
    // member.
    if (answer.result() != WebRequest::Result::Success || data == parsed.end()) {
      return Failure(BackendErrorKind::ServiceUnavailable, "The service's answer has no data.", status);
    }
    std::function<void()> succeed;
    // Covers only the reader: missing fields and wrong types throw JSON exceptions, while DataOf
    // and Login throw std::invalid_argument.
    try {
      succeed = onData(*data);
    } catch (const nlohmann::json::exception&) {
      return Failure(BackendErrorKind::ServiceUnavailable, "The service's answer could not be read.", status);
    } catch (const std::invalid_argument&) {
      return Failure(BackendErrorKind::ServiceUnavailable, "The service's answer could not be read.", status);
    }
    // Outside the try blocks, so an exception from the game's handler passes on and never leads to
    // onError as well.
    succeed();
    return std::nullopt;
  }

  // Finds the finished request by its address and also drops entries whose request no longer
  // exists, which keeps the list from growing.
  void Forget(const WebRequest& answer) {
    inFlight.erase(std::remove_if(inFlight.begin(), inFlight.end(),
                                  [&answer](const std::weak_ptr<WebRequest>& request) {
                                    const auto held = request.lock();
                                    return !held || held.get() == &answer;
                                  }),
                   inFlight.end());
  }

  // Sent without the old ticket. The old session stays in place until a complete answer has been
  // read, so a failed login does not end it.
  void Login(const std::string& path, const Json& body, LoginHandler onSuccess, ErrorHandler onError) {
    std::weak_ptr<State> weak = weak_from_this();
    Send(HttpMethod::Post, path, &body, false,
         [weak, onSuccess = std::move(onSuccess)](const Json& data) {
           BackendLogin login;
           login.accountId = data.at("accountId").get<std::string>();
           // A missing field counts as false, whereas a missing accountId or sessionTicket makes
           // the login fail.
           login.newlyCreated = data.value("newlyCreated", false);
           std::string session = data.at("sessionTicket").get<std::string>();
           // An empty ticket would make IsClientLoggedIn true with nothing to prove the session,
           // so it is reported as an unreadable answer.
           if (session.empty()) throw std::invalid_argument("no session ticket");
           return [weak, onSuccess, login, session = std::move(session)] {
             // The ticket is stored before the handler runs, so the handler can send authorized
             // requests at once.
             if (auto self = weak.lock()) self->ticket = session;
             Call(onSuccess, login);
           };
         },
         std::move(onError));
  }

  // The content of "data" is ignored, but Read still requires the member for a success.
  void Post(const std::string& path, const Json& body, DoneHandler onSuccess, ErrorHandler onError) {
    Send(HttpMethod::Post, path, &body, true, [onSuccess = std::move(onSuccess)](const Json&) { return [onSuccess] { Call(onSuccess); }; },
         std::move(onError));
  }

  // The field pointer is kept until the answer arrives, so it must outlive the request; the
  // callers pass string literals.
  void PostForText(const std::string& path, const Json& body, const char* field, TextHandler onSuccess,
                   ErrorHandler onError) {
    Send(HttpMethod::Post, path, &body, true,
         [field, onSuccess = std::move(onSuccess)](const Json& data) {
           return [onSuccess, text = data.at(field).get<std::string>()] { Call(onSuccess, text); };
         },
         std::move(onError));
  }

  // The values are copied out of the parsed answer while it is being read, so a bad answer fails
  // before the handler is reached.
  void GetData(const std::string& path, DataHandler onSuccess, ErrorHandler onError) {
    Send(HttpMethod::Get, path, nullptr, true,
         [onSuccess = std::move(onSuccess)](const Json& data) {
           return [onSuccess, values = DataOf(data)] { Call(onSuccess, values); };
         },
         std::move(onError));
  }
};

HttpBackendClient::HttpBackendClient(HttpClient& http, std::string baseUrl, double timeoutSeconds)
    : state_(std::make_shared<State>()) {
  state_->http = &http;
  // The paths begin with a slash, so trailing ones are stripped below; otherwise a base ending in
  // "/" would give "//v1".
  state_->baseUrl = std::move(baseUrl);
  while (!state_->baseUrl.empty() && state_->baseUrl.back() == '/') state_->baseUrl.pop_back();
  state_->timeoutSeconds = timeoutSeconds;
}

HttpBackendClient::~HttpBackendClient() {
  // Abort runs no handler; the weak state makes sure nothing late does either.
  std::vector<std::weak_ptr<WebRequest>> pending = std::move(state_->inFlight);
  // The list was moved out first because this reset normally frees State. From then on the
  // callbacks' weak references no longer lock.
  state_.reset();
  for (const auto& request : pending) {
    // A request that has already gone yields null here and needs no abort.
    if (auto held = request.lock()) held->Abort();
  }
}

const std::string& HttpBackendClient::baseUrl() const { return state_->baseUrl; }

bool HttpBackendClient::IsClientLoggedIn() const { return state_->ticket.has_value(); }

// Requests already sent keep their header and still call their handlers; a login still under way
// stores its ticket when it succeeds.
void HttpBackendClient::ForgetLogin() { state_->ticket.reset(); }

void HttpBackendClient::LoginWithCustomId(const std::string& customId, const std::string& deviceKey,
                                          LoginHandler onSuccess, ErrorHandler onError) {
  state_->Login("/v1/login/custom-id", Json{{"customId", customId}, {"deviceKey", deviceKey}}, std::move(onSuccess),
                std::move(onError));
}

void HttpBackendClient::LoginWithEmail(const std::string& email, const std::string& password,
                                       const std::string& deviceKey, LoginHandler onSuccess, ErrorHandler onError) {
  Json body{{"email", email}, {"password", password}};
  // An empty key is left out of the body, not sent as empty text.
  if (!deviceKey.empty()) body["deviceKey"] = deviceKey;
  state_->Login("/v1/login/email", body, std::move(onSuccess), std::move(onError));
}

// The handler gets the "username" field of the answer, not the argument passed in.
void HttpBackendClient::AddUsernamePassword(const std::string& username, const std::string& email,
                                            const std::string& password, TextHandler onSuccess, ErrorHandler onError) {
  state_->PostForText("/v1/account/username-password",
                      Json{{"username", username}, {"email", email}, {"password", password}}, "username",
                      std::move(onSuccess), std::move(onError));
}

void HttpBackendClient::SendAccountRecoveryEmail(const std::string& email, const std::string& titleId,
                                                 DoneHandler onSuccess, ErrorHandler onError) {
  // Needs no login: Post adds the ticket when there is one and otherwise sends without it.
  state_->Post("/v1/account/recovery-email", Json{{"email", email}, {"titleId", titleId}}, std::move(onSuccess),
               std::move(onError));
}

void HttpBackendClient::AddOrUpdateContactEmail(const std::string& email, DoneHandler onSuccess, ErrorHandler onError) {
  // The double braces matter: nlohmann reads a list of pairs that start with a string as an
  // object, here {"email": ...}.
  state_->Post("/v1/account/contact-email", Json{{"email", email}}, std::move(onSuccess), std::move(onError));
}

void HttpBackendClient::UpdateUserTitleDisplayName(const std::string& displayName, TextHandler onSuccess,
                                                   ErrorHandler onError) {
  state_->PostForText("/v1/account/display-name", Json{{"displayName", displayName}}, "displayName",
                      std::move(onSuccess), std::move(onError));
}

void HttpBackendClient::GetUserData(const std::vector<std::string>& keys, DataHandler onSuccess, ErrorHandler onError) {
  state_->GetData(WithKeys("/v1/player-data", keys), std::move(onSuccess), std::move(onError));
}

// Shares its path with GetUserData; the HTTP method, POST against GET, tells writing from reading.
void HttpBackendClient::UpdateUserData(const BackendDataUpdate& data, DoneHandler onSuccess, ErrorHandler onError) {
  state_->Post("/v1/player-data", UpdateBody(data), std::move(onSuccess), std::move(onError));
}

void HttpBackendClient::GetUserPublisherData(const std::vector<std::string>& keys, DataHandler onSuccess,
                                             ErrorHandler onError) {
  state_->GetData(WithKeys("/v1/publisher-data", keys), std::move(onSuccess), std::move(onError));
}

// Uses the same body form as UpdateUserData, so nullopt removes a key here too.
void HttpBackendClient::UpdateUserPublisherData(const BackendDataUpdate& data, DoneHandler onSuccess,
                                                ErrorHandler onError) {
  state_->Post("/v1/publisher-data", UpdateBody(data), std::move(onSuccess), std::move(onError));
}

// Takes no key list, so each call fetches the whole set.
void HttpBackendClient::GetTitleData(DataHandler onSuccess, ErrorHandler onError) {
  state_->GetData("/v1/title-data", std::move(onSuccess), std::move(onError));
}

}  // namespace leapgrid
