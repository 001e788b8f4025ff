#include "services/stats/stats_server.h"

#include <charconv>
#include <memory>
#include <optional>
#include <vector>

#include "platform/net/url_escape.h"
#include "services/common/text_rules.h"
#include "services/stats/dreamlo_format.h"
#include "services/stats/stats_store.h"

namespace leapgrid::services::stats {
namespace {

constexpr size_t kMaxIdCharacters = 128;
constexpr size_t kMaxCodeCharacters = 64;
constexpr size_t kMaxNameCharacters = 64;
constexpr size_t kMaxEntryTextCharacters = 256;
constexpr const char* kPlayerIdHeader = "Player-Id";

// The path's segments after the first, each unescaped; nullopt for a bad escape.
std::optional<std::vector<std::string>> Segments(const std::string& target) {
  const std::string path = target.substr(0, target.find('?'));
  std::vector<std::string> segments;
  size_t begin = 1;
  while (begin <= path.size()) {
    const size_t end = std::min(path.find('/', begin), path.size());
    std::optional<std::string> segment = FormUnescape(std::string_view(path).substr(begin, end - begin));
    if (!segment) return std::nullopt;
    segments.push_back(std::move(*segment));
    begin = end + 1;
  }
  return segments;
}

bool IsText(const std::string& text, size_t maxCharacters, bool mayBeEmpty = false) {
  return (mayBeEmpty || !text.empty()) && CheckText(text, maxCharacters) == TextCheck::Ok;
}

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
  StatsServer(Database& database, const StatsServerOptions& options) : store_(database), options_(options) {}

  void Routes(httplib::Server& http) {
    http.Get(R"(/PlayerCount/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      PlayerCount(request, response);
    });
    http.Get(R"(/Promocode/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      Promocode(request, response);
    });
    http.Get(R"(/lb/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      WebLeaderboard(request, response);
    });
  }

 private:
  void PlayerCount(const httplib::Request& request, httplib::Response& response) {
    const auto parts = Segments(request.target);
    if (!parts || parts->size() < 3 || !IsText((*parts)[2], kMaxIdCharacters)) return Text(response, "Error", 400);
    const std::string& what = (*parts)[1];
    const std::string& app = (*parts)[2];
    const DateTime now = DateTime::UtcNow();
    if (what == "RefreshTime" && parts->size() == 3) return Text(response, std::to_string(options_.refreshSeconds));
    if (what == "GetCount" && parts->size() == 3) {
      return Text(response, std::to_string(store_.OnlineCount(app, now, TimeSpan::FromSeconds(options_.refreshSeconds))));
    }
    if (what == "Add" && parts->size() == 4 && IsText((*parts)[3], kMaxIdCharacters)) {
      store_.MarkOnline(app, (*parts)[3], now);
      return Text(response, "OK");
    }
    Text(response, "Error", 400);
  }

  void Promocode(const httplib::Request& request, httplib::Response& response) {
    const auto parts = Segments(request.target);
    if (!parts || parts->size() != 4 || (*parts)[1] != "Check" || !IsText((*parts)[2], kMaxIdCharacters) ||
        !IsText((*parts)[3], kMaxCodeCharacters)) {
      return Text(response, "Error");
    }
    const std::string header = request.get_header_value(kPlayerIdHeader);
    const std::string player = IsPlayerId(header) ? "player:" + header : "peer:" + request.remote_addr;
    const DateTime now = DateTime::UtcNow();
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
    if (verb == "add" || verb == "add-pipe" || verb == "add-json") return AddEntry(*parts, response);
    const std::optional<std::vector<LeaderboardEntry>> entries = store_.Entries(code);
    if (!entries) return Text(response, "ERROR", 404);
    if (verb == "pipe" && parts->size() == 3) return Text(response, PipeBoard(*entries));
    if (verb == "json" && parts->size() == 3) {
      response.set_content(JsonBoard(*entries), "application/json");
      return;
    }
    if (verb == "pipe-get" && parts->size() == 4) {
      for (const LeaderboardEntry& entry : *entries) {
        if (entry.name == (*parts)[3]) return Text(response, PipeLine(entry));
      }
      return Text(response, "");
    }
    Text(response, "ERROR", 404);
  }

  void AddEntry(const std::vector<std::string>& parts, httplib::Response& response) {
    if (parts.size() != 7) return Text(response, "ERROR", 400);
    LeaderboardEntry entry;
    entry.name = parts[3];
    const std::optional<int64_t> score = Whole(parts[4]);
    const std::optional<int64_t> seconds = Whole(parts[5]);
    entry.text = parts[6];
    if (!IsText(entry.name, kMaxNameCharacters) || !IsText(entry.text, kMaxEntryTextCharacters, true) || !score ||
        !seconds || *score < INT32_MIN || *score > INT32_MAX || *seconds < 0 || *seconds > INT32_MAX) {
      return Text(response, "ERROR", 400);
    }
    entry.score = *score;
    entry.seconds = *seconds;
    entry.addedAt = DateTime::UtcNow();
    if (!store_.AddEntry(parts[1], entry)) return Text(response, "ERROR", 404);
    const std::string& verb = parts[2];
    if (verb == "add") return Text(response, "OK");
    const std::vector<LeaderboardEntry> board = store_.Entries(*store_.PublicCodeOf(parts[1])).value_or(std::vector<LeaderboardEntry>{});
    if (verb == "add-pipe") return Text(response, PipeBoard(board));
    response.set_content(JsonBoard(board), "application/json");
  }

  StatsStore store_;
  StatsServerOptions options_;
};

}  // namespace

ListenerSpec StatsServerListener(Database& database, const StatsServerOptions& options) {
  auto server = std::make_shared<StatsServer>(database, options);
  ListenerSpec spec;
  spec.name = "stats";
  spec.host = options.host;
  spec.port = options.port;
  spec.maxBodyBytes = 1024;  // every request is a GET
  spec.routes = [server](httplib::Server& http) { server->Routes(http); };
  spec.errorAnswer = [](int status, httplib::Response& response) {
    Text(response, status == 404 ? "Not Found" : "Error", status);
  };
  return spec;
}

}  // namespace leapgrid::services::stats
