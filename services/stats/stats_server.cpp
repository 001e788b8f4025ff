/*
 * Answers the statistics server's HTTP requests. Routes ties path prefixes to StatsServer's
 * handlers; a handler splits the raw target into segments, checks their number and text, and then
 * passes them to one of the stores, which share one Database. Answers are plain text, JSON or a
 * streamed video. One StatsServer serves the whole listener, so handlers keep what belongs to a
 * request in local variables.
 */
#include "services/stats/stats_server.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/url_escape.h"
#include "services/common/text_rules.h"
#include <nlohmann/json.hpp>

#include "services/stats/analytics_store.h"
#include "services/stats/dreamlo_format.h"
#include "services/stats/house_ad_store.h"
#include "services/stats/stats_store.h"
#include "services/stats/video_library.h"

namespace leapgrid::services::stats {
namespace {

constexpr size_t kMaxIdCharacters = 128;
constexpr size_t kMaxCodeCharacters = 64;
constexpr size_t kMaxNameCharacters = 64;
constexpr size_t kMaxEntryTextCharacters = 256;
constexpr const char* kPlayerIdHeader = "Player-Id";
// Together with the body limit of 64 KiB, a full batch leaves about 327 bytes of JSON for an event
// on average.
constexpr size_t kMaxBatchEvents = 200;
constexpr size_t kMaxEventCharacters = 256;

// The path's segments after the first, each unescaped; nullopt for a bad escape.
std::optional<std::vector<std::string>> Segments(const std::string& target) {
  // The raw target is split before unescaping, so an escaped slash (%2F) inside a name stays part
  // of that name. The query string is dropped.
  const std::string path = target.substr(0, target.find('?'));
  std::vector<std::string> segments;
  // Starts after the leading slash, so index 0 is the route prefix: "/lb/abc/pipe" gives "lb",
  // "abc", "pipe", and the handlers' indexes and size checks count from there.
  size_t begin = 1;
  // The comparison includes path.size() so that a trailing slash yields a last, empty segment.
  // That is how a leaderboard entry with an empty text still reaches seven segments.
  while (begin <= path.size()) {
    const size_t end = std::min(path.find('/', begin), path.size());
    std::optional<std::string> segment = FormUnescape(std::string_view(path).substr(begin, end - begin));
    if (!segment) return std::nullopt;
    segments.push_back(std::move(*segment));
    begin = end + 1;
  }
  return segments;
}

// mayBeEmpty lifts just the emptiness test; the text still has to pass CheckText.
bool IsText(const std::string& text, size_t maxCharacters, bool mayBeEmpty = false) {
  return (mayBeEmpty || !text.empty()) && CheckText(text, maxCharacters) == TextCheck::Ok;
}

// Accepts a decimal integer that fills the whole string: "-5" gives -5, while "12a", "+5", " 5",
// an empty string and a value beyond 64 bits give nullopt.
std::optional<int64_t> Whole(const std::string& text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

void Text(httplib::Response& response, const std::string& body, int status = 200) {
  response.status = status;
  response.set_content(body, "text/plain; charset=utf-8");
}

class StatsServer {
 public:
  StatsServer(Database& database, const StatsServerOptions& options)
      : store_(database), ads_(database), analytics_(database), videos_(options.videoDir), options_(options) {}

  void Routes(httplib::Server& http) {
    using Handler = void (StatsServer::*)(const httplib::Request&, httplib::Response&);
    // The returned lambda captures the bare this pointer, so the StatsServer has to outlive the
    // http server's use of these routes.
    const auto serve = [this](Handler handler) {
      return [this, handler](const httplib::Request& request, httplib::Response& response) {
        (this->*handler)(request, response);
      };
    };
    http.Get(R"(/PlayerCount/.*)", serve(&StatsServer::PlayerCount));
    http.Get(R"(/Promocode/.*)", serve(&StatsServer::Promocode));
    http.Get(R"(/lb/.*)", serve(&StatsServer::WebLeaderboard));
    http.Get(R"(/Ads/.*)", serve(&StatsServer::HouseAd));
    http.Get(R"(/Video/.*)", serve(&StatsServer::Video));
    http.Post(R"(/Analytics/.*)", serve(&StatsServer::Analytics));
  }

 private:
  void PlayerCount(const httplib::Request& request, httplib::Response& response) {
    const auto parts = Segments(request.target);
    // The size test comes first because the segments are indexed right after it. Segment 1 is the
    // action and segment 2 the application.
    if (!parts || parts->size() < 3 || !IsText((*parts)[2], kMaxIdCharacters)) return Text(response, "Error", 400);
    const std::string& what = (*parts)[1];
    const std::string& app = (*parts)[2];
    const DateTime now = DateTime::UtcNow();
    if (what == "RefreshTime" && parts->size() == 3) return Text(response, std::to_string(options_.refreshSeconds));
    if (what == "GetCount" && parts->size() == 3) {
      // The counting window is the same period that RefreshTime hands out. With 60 seconds, a game
      // that registers again after 51 has 9 seconds to spare before it drops out of the count.
      return Text(response, std::to_string(store_.OnlineCount(app, now, TimeSpan::FromSeconds(options_.refreshSeconds))));
    }
    if (what == "Add" && parts->size() == 4 && IsText((*parts)[3], kMaxIdCharacters)) {
      store_.MarkOnline(app, (*parts)[3], now);
      return Text(response, "OK");
    }
    Text(response, "Error", 400);
  }

  // A malformed request gets the same "Error" with status 200 as a refused code; the throttle is
  // what answers with 429.
  void Promocode(const httplib::Request& request, httplib::Response& response) {
    const auto parts = Segments(request.target);
    if (!parts || parts->size() != 4 || (*parts)[1] != "Check" || !IsText((*parts)[2], kMaxIdCharacters) ||
        !IsText((*parts)[3], kMaxCodeCharacters)) {
      return Text(response, "Error");
    }
    const std::string header = request.get_header_value(kPlayerIdHeader);
    // The prefixes keep the two kinds of key apart, so a header value can never equal a peer
    // address key. A header that fails IsPlayerId falls back to the address.
    const std::string player = IsPlayerId(header) ? "player:" + header : "peer:" + request.remote_addr;
    const DateTime now = DateTime::UtcNow();
    // Counted before the code is looked up, so wrong guesses use up the allowance as well as right
    // ones.
    if (!store_.AllowCodeCheck(player, now)) return Text(response, "Error", 429);
    const RedeemResult result = store_.Redeem((*parts)[2], (*parts)[3], player, now);
    switch (result.outcome) {
      case Redemption::Granted:
        return Text(response, result.content);
      case Redemption::Unknown:
        return Text(response, "No Data");
      case Redemption::Refused:
        return Text(response, "Error");
    }
  }

  void WebLeaderboard(const httplib::Request& request, httplib::Response& response) {
    const auto parts = Segments(request.target);
    if (!parts || parts->size() < 3) return Text(response, "ERROR", 404);
    const std::string& code = (*parts)[1];
    const std::string& verb = (*parts)[2];
    // The add verbs carry the private code in segment 1, the others the public code. They must
    // branch off here, since the lookup below would find no board under a private code.
    if (verb == "add" || verb == "add-pipe" || verb == "add-json") return AddEntry(*parts, response);
    const std::optional<std::vector<LeaderboardEntry>> entries = store_.Entries(code);
    if (!entries) return Text(response, "ERROR", 404);
    if (verb == "pipe" && parts->size() == 3) return Text(response, PipeBoard(*entries));
    if (verb == "json" && parts->size() == 3) {
      response.set_content(JsonBoard(*entries), "application/json");
      return;
    }
    if (verb == "pipe-get" && parts->size() == 4) {
      // The names were unescaped by Segments, so they compare directly with the stored ones. A
      // name without an entry gives an empty body with status 200, unlike an unknown board, which
      // gives 404.
      for (const LeaderboardEntry& entry : *entries) {
        if (entry.name == (*parts)[3]) return Text(response, PipeLine(entry));
      }
      return Text(response, "");
    }
    Text(response, "ERROR", 404);
  }

  void AddEntry(const std::vector<std::string>& parts, httplib::Response& response) {
    // Seven segments: "lb", private code, verb, name, score, seconds, text.
    // "/lb/<private>/add/Ann/500/42/hi" gives the name "Ann", score 500, 42 seconds and the text
    // "hi".
    if (parts.size() != 7) return Text(response, "ERROR", 400);
    LeaderboardEntry entry;
    entry.name = parts[3];
    const std::optional<int64_t> score = Whole(parts[4]);
    const std::optional<int64_t> seconds = Whole(parts[5]);
    entry.text = parts[6];
    // The missing-number tests stand before the dereferences and must stay there. Scores may be
    // negative but must fit in 32 bits; seconds run from 0 to 2147483647.
    if (!IsText(entry.name, kMaxNameCharacters) || !IsText(entry.text, kMaxEntryTextCharacters, true) || !score ||
        !seconds || *score < INT32_MIN || *score > INT32_MAX || *seconds < 0 || *seconds > INT32_MAX) {
      return Text(response, "ERROR", 400);
    }
    entry.score = *score;
    entry.seconds = *seconds;
    entry.addedAt = DateTime::UtcNow();
    // True means that the board exists, not that the entry changed: a score that does not beat the
    // stored one is answered with "OK" too.
    if (!store_.AddEntry(parts[1], entry)) return Text(response, "ERROR", 404);
    const std::string& verb = parts[2];
    if (verb == "add") return Text(response, "OK");
    // Entries takes the public code, so the private one is translated first. The dereference
    // relies on AddEntry having just found a board under that private code.
    const std::vector<LeaderboardEntry> board = store_.Entries(*store_.PublicCodeOf(parts[1])).value_or(std::vector<LeaderboardEntry>{});
    if (verb == "add-pipe") return Text(response, PipeBoard(board));
    response.set_content(JsonBoard(board), "application/json");
  }

  void HouseAd(const httplib::Request& request, httplib::Response& response) {
    const auto parts = Segments(request.target);
    if (!parts || parts->size() < 3 || !IsText((*parts)[2], kMaxIdCharacters)) return Text(response, "Error", 400);
    const std::string& what = (*parts)[1];
    const std::string& app = (*parts)[2];
    const DateTime now = DateTime::UtcNow();
    // Handled before the Fill check because a reward has no kind segment; CountReward files it
    // under "rewarded" itself.
    if (what == "Reward" && parts->size() == 3) {
      ads_.CountReward(app, now);
      return Text(response, "OK");
    }
    if (what != "Fill" || parts->size() != 4) return Text(response, "Error", 400);
    const std::string& kind = (*parts)[3];
    // Checked before Fill, since the kind becomes part of the key in ad_counts and free text would
    // create new rows there.
    if (kind != "rewarded" && kind != "banner" && kind != "interstitial") return Text(response, "Error", 400);
    const std::optional<HouseAdCreative> creative = ads_.Fill(app, kind, now);
    if (!creative) return Text(response, "No Data");
    // Seconds depends on the placement asked for, not on the creative's kind: 0 for a banner,
    // otherwise adSeconds, which is 15 by default.
    nlohmann::json answer = {{"Id", creative->id},         {"Kind", creative->kind},
                             {"TargetId", creative->targetId}, {"Title", creative->title},
                             {"Creator", creative->creator}, {"Likes", creative->likes},
                             {"Seconds", kind == "banner" ? 0 : options_.adSeconds}};
    response.set_content(answer.dump(), "application/json");
  }

  void Video(const httplib::Request& request, httplib::Response& response) {
    const auto parts = Segments(request.target);
    // The name has to pass IsVideoName before it is used to look for a file.
    if (!parts || parts->size() != 2 || !IsVideoName((*parts)[1])) return Text(response, "Error", 400);
    const std::optional<std::filesystem::path> file = videos_.Find((*parts)[1]);
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, so a file that vanishes after
    // Find becomes a 404 below.
    const uintmax_t bytes = file ? std::filesystem::file_size(*file, error) : 0;
    if (!file || error) return Text(response, "Not Found", 404);
    // Read as it is sent, so a large file never sits whole in memory; the
    // length lets the library answer byte-range requests.
    auto in = std::make_shared<std::ifstream>(*file, std::ios::binary);
    // Opening can still fail after the size was read; this is the last point where a 404 can be
    // sent instead of a started video.
    if (!*in) return Text(response, "Not Found", 404);
    response.set_content_provider(static_cast<size_t>(bytes), "video/mp4",
                                  [in](size_t offset, size_t length, httplib::DataSink& sink) {
                                    // Sends at most 64 KiB a call; the library calls again with
                                    // the next offset until the length is covered. A file of
                                    // 150000 bytes goes out as 65536, 65536 and 18928.
                                    std::vector<char> chunk(std::min<size_t>(length, 64 * 1024));
                                    // A read that met the end of the file leaves the fail bit set,
                                    // and seekg would then do nothing, so the state is cleared
                                    // first.
                                    in->clear();
                                    in->seekg(static_cast<std::streamoff>(offset));
                                    in->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                                    const auto got = static_cast<size_t>(in->gcount());
                                    // Returning false ends the transfer, for instance when the
                                    // file has become shorter than the announced length.
                                    return got > 0 && sink.write(chunk.data(), got);
                                  });
  }

  // A batch is stored whole or not at all; any fault refuses all of it.
  void Analytics(const httplib::Request& request, httplib::Response& response) {
    const auto parts = Segments(request.target);
    const std::string installation = request.get_header_value(kPlayerIdHeader);
    // The header is required here, with no fallback to the peer address, because the sequence
    // numbers belong to an installation.
    if (!parts || parts->size() != 3 || (*parts)[1] != "Events" || !IsText((*parts)[2], kMaxIdCharacters) ||
        !IsPlayerId(installation)) {
      return Text(response, "Error", 400);
    }
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // fails the next test.
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    // contains has to come before the index: reading a missing key of a const json object is
    // undefined.
    if (!body.is_object() || !body.contains("Events") || !body["Events"].is_array() ||
        body["Events"].size() > kMaxBatchEvents) {
      return Text(response, "Error", 400);
    }
    const DateTime now = DateTime::UtcNow();
    std::vector<AnalyticsEvent> events;
    for (const nlohmann::json& item : body["Events"]) {
      // The types are checked first so that the get calls below cannot throw on a wrong type.
      if (!item.is_object() || !item.contains("Seq") || !item["Seq"].is_number_integer() || !item.contains("Id") ||
          !item["Id"].is_string() || !item.contains("Value") || !item["Value"].is_string() || !item.contains("Time") ||
          !item["Time"].is_number_integer()) {
        return Text(response, "Error", 400);
      }
      AnalyticsEvent event{item["Seq"].get<int64_t>(), item["Id"].get<std::string>(), item["Value"].get<std::string>(),
                           DateTime(item["Time"].get<int64_t>(), DateTimeKind::Utc)};
      if (event.seq < 1 || !IsText(event.event, kMaxEventCharacters) ||
          !IsText(event.value, kMaxEventCharacters, true)) {
        return Text(response, "Error", 400);
      }
      // A clock far off is not believed: the event counts on the day it arrived.
      if (event.time.Ticks() <= 0 || event.time.Ticks() > (now + TimeSpan::FromDays(1)).Ticks()) event.time = now;
      events.push_back(std::move(event));
    }
    // Reached once the whole batch has passed. An empty Events array passes too and is answered
    // with "OK".
    analytics_.Add((*parts)[2], installation, events, now);
    Text(response, "OK");
  }

  StatsStore store_;
  HouseAdStore ads_;
  AnalyticsStore analytics_;
  VideoLibrary videos_;
  StatsServerOptions options_;
};

}  // namespace

// Analytics batches are the one body; everything else is a GET.
constexpr size_t kMaxBodyBytes = 64 * 1024;

ListenerSpec StatsServerListener(Database& database, const StatsServerOptions& options) {
  // The status is passed on to Text explicitly, since its default would turn the error into a 200.
  return ServiceListener(
      "stats", options.host, options.port, std::make_shared<StatsServer>(database, options),
      [](int status, httplib::Response& response) { Text(response, status == 404 ? "Not Found" : "Error", status); },
      kMaxBodyBytes);
}

}  // namespace leapgrid::services::stats
