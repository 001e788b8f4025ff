// NetworkTime: a clock that does not depend on the device's clock.
//
// It asks an NTP server once, remembers the network time together with the
// device's local time of the answer, and from then on derives the network time
// from the local clock's progress. The first server is asked first; when it
// fails, the fallback server at once; when both fail, the device clock stands
// in and the next GetCurrentTime() asks again.
//
// Queries never block the frame loop: InitNetWorkTime() starts a query and
// returns at once; Poll(), called once a frame (CheckNetTime does), takes the
// answer on the main thread and applies it. While no network time is known,
// every call that would answer with the network time answers with the
// device's local time, as a failed query does.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/base/date_time.h"

namespace leapgrid {

class NtpQuery;

class NetworkTime {
 public:
  // The shared instance, made on first use (thread-safe).
  static NetworkTime& GetInstance();

  // Servers as "host" or "host:port"; the defaults are build settings.
  NetworkTime();
  ~NetworkTime();
  NetworkTime(const NetworkTime&) = delete;
  NetworkTime& operator=(const NetworkTime&) = delete;

  std::string TIME_SERVER_URL;
  std::string TIME_SERVER_URL2;
  DateTime initLocalTime;
  bool isInitNetworkTime = false;
  DateTime initNetWorkTime;
  // Holidays by date key year * 10000 + month * 100 + day.
  std::map<int32_t, bool> holidyMap;
  // How long one server is waited for.
  std::chrono::milliseconds queryTimeout{5000};

  // Logs "InitTime" and asks the first server.
  void InitTime();
  // Starts a query to `url` unless one is running; returns the network time
  // when one is known, the device's local time otherwise.
  DateTime InitNetWorkTime(const std::string& url);
  // The network time as local time, or the device's local time (asking again)
  // when none is known.
  DateTime GetCurrentTime();
  // Midnight of GetCurrentTime()'s date plus `day` days.
  DateTime GetDay(int32_t day);
  bool IsHoliday();
  // The holiday table ships empty.
  void InitHolidayData() {}

  // Takes a finished query's outcome: its answer, or the fallback's start.
  void Poll();
  bool queryRunning() const { return query_ != nullptr; }

 private:
  // Starts a query unless one runs; `fallBack` asks the second server if it fails.
  void Ask(const std::string& url, bool fallBack);
  // The known network time carried forward by the local clock.
  DateTime NetworkNow() const;
  void Succeed(uint64_t millisecondsSince1900, const std::string& url);
  void Fail(const std::string& error, bool fallBack);

  std::unique_ptr<NtpQuery> query_;
  std::string queryUrl_;
  bool queryFallsBack_ = false;
};

}  // namespace leapgrid
