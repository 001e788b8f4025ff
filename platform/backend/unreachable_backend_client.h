// UnreachableBackendClient: the backend client of a game with no network
// client (headless scenes that attach no HttpClient). Never logged in; every
// request fails at once with ServiceUnavailable, so every flow takes its
// offline path and releases what it holds.
#pragma once

#include "platform/backend/backend_client.h"

namespace leapgrid {

class UnreachableBackendClient final : public BackendClient {
 public:
  bool IsClientLoggedIn() const override { return false; }
  void ForgetLogin() override {}
  void LoginWithCustomId(const std::string&, const std::string&, LoginHandler, ErrorHandler onError) override {
    Fail(onError);
  }
  void LoginWithEmail(const std::string&, const std::string&, const std::string&, LoginHandler,
                      ErrorHandler onError) override {
    Fail(onError);
  }
  void AddUsernamePassword(const std::string&, const std::string&, const std::string&, TextHandler,
                           ErrorHandler onError) override {
    Fail(onError);
  }
  void SendAccountRecoveryEmail(const std::string&, const std::string&, DoneHandler, ErrorHandler onError) override {
    Fail(onError);
  }
  void AddOrUpdateContactEmail(const std::string&, DoneHandler, ErrorHandler onError) override { Fail(onError); }
  void UpdateUserTitleDisplayName(const std::string&, TextHandler, ErrorHandler onError) override { Fail(onError); }
  void GetUserData(const std::vector<std::string>&, DataHandler, ErrorHandler onError) override { Fail(onError); }
  void UpdateUserData(const BackendDataUpdate&, DoneHandler, ErrorHandler onError) override { Fail(onError); }
  void GetUserPublisherData(const std::vector<std::string>&, DataHandler, ErrorHandler onError) override {
    Fail(onError);
  }
  void UpdateUserPublisherData(const BackendDataUpdate&, DoneHandler, ErrorHandler onError) override {
    Fail(onError);
  }
  void GetTitleData(DataHandler, ErrorHandler onError) override { Fail(onError); }

 private:
  static void Fail(const ErrorHandler& onError);
};

}  // namespace leapgrid
