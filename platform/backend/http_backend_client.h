// HttpBackendClient: BackendClient over the service's HTTP+JSON API (the /v1
// requests of services/README.md), sent through the engine's HttpClient.
//
// Requests go out at once, side by side, each with a time-out; their answers
// are read in the HttpClient's Poll, on the main loop. A transport failure (no
// connection, time-out, an answer that is not the service's) reaches onError
// as ServiceUnavailable. Destroying the client aborts what is in flight and
// runs no more handlers.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend_client.h"

namespace leapgrid {

class HttpClient;

class HttpBackendClient final : public BackendClient {
 public:
  static constexpr double kDefaultTimeoutSeconds = 10.0;

  // `http` must outlive the client; `baseUrl` is "http://host:port" without a
  // trailing slash.
  HttpBackendClient(HttpClient& http, std::string baseUrl, double timeoutSeconds = kDefaultTimeoutSeconds);
  ~HttpBackendClient() override;

  const std::string& baseUrl() const;

  bool IsClientLoggedIn() const override;
  void ForgetLogin() override;
  void LoginWithCustomId(const std::string& customId, const std::string& deviceKey, LoginHandler onSuccess,
                         ErrorHandler onError) override;
  void LoginWithEmail(const std::string& email, const std::string& password, const std::string& deviceKey,
                      LoginHandler onSuccess, ErrorHandler onError) override;
  void AddUsernamePassword(const std::string& username, const std::string& email, const std::string& password,
                           TextHandler onSuccess, ErrorHandler onError) override;
  void SendAccountRecoveryEmail(const std::string& email, const std::string& titleId, DoneHandler onSuccess,
                                ErrorHandler onError) override;
  void AddOrUpdateContactEmail(const std::string& email, DoneHandler onSuccess, ErrorHandler onError) override;
  void UpdateUserTitleDisplayName(const std::string& displayName, TextHandler onSuccess, ErrorHandler onError) override;
  void GetUserData(const std::vector<std::string>& keys, DataHandler onSuccess, ErrorHandler onError) override;
  void UpdateUserData(const BackendDataUpdate& data, DoneHandler onSuccess, ErrorHandler onError) override;
  void GetUserPublisherData(const std::vector<std::string>& keys, DataHandler onSuccess, ErrorHandler onError) override;
  void UpdateUserPublisherData(const BackendDataUpdate& data, DoneHandler onSuccess, ErrorHandler onError) override;
  void GetTitleData(DataHandler onSuccess, ErrorHandler onError) override;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace leapgrid
