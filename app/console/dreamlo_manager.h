// DreamloManager: the web leaderboard client. It builds the service's request
// addresses (GET requests the caller sends) and reads its two answer forms;
// it keeps no state. The leaderboard codes come from the caller.
//
//   auto request = DreamloManager::GetPublicWebRequest(publicCode, DreamloManager::DataType::Json);
//   http.Send(*request, [](WebRequest& r) {
//     auto entries = DreamloManager::GetAllDataFromRequest(r.text(), DreamloManager::DataType::Json);
//   });
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/net/web_request.h"

namespace leapgrid {

// One leaderboard entry.
struct DreamloData {
  std::string name;
  int32_t score = 0;
  int32_t seconds = 0;
  std::string text;
  DateTime addTime;
};

class DreamloManager {
 public:
  enum class DataType { Pipe = 0, Json = 1 };

  // The service's base address (a build setting) followed by "lb/".
  static std::string BaseUrl();

  // The entry of `name`, in the pipe form.
  static HttpRequest GetWebRequestByName(std::string_view publicCode, std::string_view name);
  // Adds or raises the entry of `name`; the answer is a plain "OK".
  static HttpRequest GetPrivateWebRequest(std::string_view privateCode, std::string_view name, int32_t score,
                                          std::string_view text);
  // As GetPrivateWebRequest, answered with the board in `dataType`'s form;
  // none for another type.
  static std::optional<HttpRequest> GetReturnedPrivateWebRequest(std::string_view privateCode, std::string_view name,
                                                                 int32_t score, std::string_view text,
                                                                 DataType dataType);
  // The whole board in `dataType`'s form; none for another type.
  static std::optional<HttpRequest> GetPublicWebRequest(std::string_view publicCode, DataType dataType);

  // Every entry of an answer; none when it holds no entry, for another type,
  // or when it cannot be read (logged as "GetAllDataFromRequest Error: ...").
  static std::optional<std::vector<DreamloData>> GetAllDataFromRequest(std::string_view requestText,
                                                                      DataType dataType);
  // The first entry of an answer, or none as above.
  static std::optional<DreamloData> GetFirstDataFromRequest(std::string_view requestText, DataType dataType);
};

}  // namespace leapgrid
