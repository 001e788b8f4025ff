/*
 * Turns one answer from a time server into a running clock. A read polls first, then either
 * carries the stored answer forward or starts a query and returns the device time. Ask, Poll and
 * Fail form a chain in which a failure of the first server leads straight to the second. One query
 * at most is in flight, and its address and fallback flag are kept beside it until Poll takes the
 * outcome.
 */
#include "app/time/network_time.h"

#include "build_settings.h"
#include "platform/base/log.h"
#include "platform/net/ntp_query.h"

namespace leapgrid {

NetworkTime& NetworkTime::GetInstance() {
  static NetworkTime instance;
  return instance;
}

NetworkTime::NetworkTime() : TIME_SERVER_URL(build::kTimeServer), TIME_SERVER_URL2(build::kTimeServer2) {}

NetworkTime::~NetworkTime() = default;

void NetworkTime::InitTime() {
  log::Info("InitTime");
  InitNetWorkTime(TIME_SERVER_URL);
}

DateTime NetworkTime::InitNetWorkTime(const std::string& url) {
  // Only the first server's address earns a fallback; another address fails for good.
  Ask(url, url == TIME_SERVER_URL);
  return isInitNetworkTime ? NetworkNow() : DateTime::Now();
}

void NetworkTime::Ask(const std::string& url, bool fallBack) {
  // Repeated reads while offline land here, so they do not pile up queries.
  if (query_) return;
  std::optional<NtpServer> server = NtpServer::Parse(url);
  if (!server) {
    Fail("not a time server address: \"" + url + "\"", fallBack);
    return;
  }
  query_ = std::make_unique<NtpQuery>(*server, queryTimeout);
  queryUrl_ = url;
  queryFallsBack_ = fallBack;
}

void NetworkTime::Poll() {
  if (!query_) return;
  std::optional<NtpOutcome> outcome = query_->Poll();
  if (!outcome) return;
  // Cleared before the outcome is handled: Fail may call Ask, which does nothing while a query is
  // set.
  query_.reset();
  if (outcome->ok) {
    Succeed(outcome->milliseconds, queryUrl_);
  } else {
    Fail(outcome->error, queryFallsBack_);
  }
}

void NetworkTime::Succeed(uint64_t millisecondsSince1900, const std::string& url) {
  const DateTime epoch(1900, 1, 1, DateTimeKind::Utc);
  initNetWorkTime = epoch.Add(TimeSpan::FromTicks(static_cast<int64_t>(millisecondsSince1900) *
                                                  TimeSpan::TicksPerMillisecond))
                        .ToLocalTime();
  initLocalTime = DateTime::Now();
  log::Info(initNetWorkTime.ToString());
  isInitNetworkTime = true;
  log::Info("网络时间初始化成功" + url);
}

void NetworkTime::Fail(const std::string& error, bool fallBack) {
  // Only the first server's failure falls back, so equal settings cannot loop.
  if (fallBack) {
    Ask(TIME_SERVER_URL2, false);
    return;
  }
  log::Error(error);
  initNetWorkTime = DateTime::Now();
}

// An answer of 19:57 taken at 20:00 device time reads 20:57 once the device shows 21:00.
DateTime NetworkTime::NetworkNow() const { return initNetWorkTime + (DateTime::Now() - initLocalTime); }

DateTime NetworkTime::GetCurrentTime() {
  Poll();
  if (isInitNetworkTime) return NetworkNow();
  InitTime();
  return DateTime::Now();
}

DateTime NetworkTime::GetDay(int32_t day) {
  return GetCurrentTime().Date().AddDays(day);
}

bool NetworkTime::IsHoliday() {
  const DateTime now = GetCurrentTime();
  // 24 December 2026 becomes 20261224.
  const int32_t key = now.Year() * 10000 + now.Month() * 100 + now.Day();
  log::Info(std::to_string(key));
  auto found = holidyMap.find(key);
  if (found == holidyMap.end()) {
    log::Info("节假日表找不到" + std::to_string(key));
    return false;
  }
  log::Info(std::string("今天是节假日") + (found->second ? "True" : "False"));
  return found->second;
}

}  // namespace leapgrid
