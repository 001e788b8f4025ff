/*
 * Turns the game's HTTP requests into calls on a LevelStore and packs the results into envelopes.
 * Routes binds endpoint names to handlers that get the query or the decoded body, the sender and
 * one instant of time. A handler checks its input first and throws WireError with a code when it
 * refuses; Serve wraps the handler and turns that exception into an error envelope. Uploads also
 * pass through the LevelVerifier before they are stored. Store and verifier are shared by all
 * requests, and everything belonging to one request travels in arguments.
 */
#include "services/levels/level_server.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>

#include "level/net_level_data.h"
#include "level/server_records.h"
#include "services/common/service_log.h"
#include "services/common/text_rules.h"
#include "services/levels/level_limits.h"
#include "services/levels/level_store.h"
#include "services/levels/level_verifier.h"
#include "services/levels/wire.h"

namespace leapgrid::services::levels {

namespace {

constexpr const char* kPlayerIdHeader = "Player-Id";
constexpr const char* kAnswerType = "text/plain; charset=utf-8";

// What a handler gives back: an envelope type and its payload.
struct Answer {
  AnswerType type = AnswerType::Success;
  std::string payload;
};

// The game unescapes a whole answer once before it reads the JSON in it, so
// every backslash of the JSON text is doubled to come out as itself.
Answer Ok(const Json& json) {
  // The strict handler throws on text that is not valid UTF-8, and that exception is no WireError,
  // so it passes through Serve uncaught.
  std::string text = json.dump(-1, ' ', false, Json::error_handler_t::strict);
  if (text.find('\\') == std::string::npos) return {AnswerType::Success, std::move(text)};
  std::string doubled;
  doubled.reserve(text.size() + 16);
  // A title a"b is dumped as a\"b and leaves here as a\\"b; the game's one unescape gives a\"b
  // back, which its JSON reader can parse.
  for (const char c : text) {
    doubled += c;
    if (c == '\\') doubled += c;
  }
  return {AnswerType::Success, std::move(doubled)};
}
// Plain text skips the doubling done in Ok; the callers pass an empty text, a decimal count or a
// time.
Answer OkText(std::string text) { return {AnswerType::Success, std::move(text)}; }
Answer NoData() { return {AnswerType::NoData, {}}; }
// No value means the level, creator or player does not exist. An empty list is a value and goes
// out as Success with "[]".
Answer OkOrNoData(const std::optional<Json>& json) { return json ? Ok(*json) : NoData(); }

void Send(httplib::Response& response, const Answer& answer) {
  response.set_content(EncodeAnswer(answer.type, answer.payload), kAnswerType);
}

// --- Reading requests ----------------------------------------------------------

int32_t QueryId(const httplib::Request& request, const char* key = "id") {
  // A missing parameter and one that ParseId turns into 0 are refused with the same code, so 0
  // never reaches the store as an id.
  if (!request.has_param(key)) throw WireError(codes::kBadId);
  const int32_t id = ParseId(request.get_param_value(key));
  if (id == 0) throw WireError(codes::kBadId);
  return id;
}

std::string QueryPlayerId(const httplib::Request& request) {
  // A missing parameter becomes an empty text and goes through the same IsPlayerId check as a
  // stated one.
  const std::string id = request.has_param("id") ? request.get_param_value("id") : std::string();
  if (!IsPlayerId(id)) throw WireError(codes::kBadId);
  return id;
}

// An absent text and an empty one both pass when the field is optional and both fail when it is
// required. Length and characters are checked for optional fields too, as soon as they are
// present.
void RequireText(const std::optional<std::string>& text, size_t maxCharacters, bool required) {
  if (!text) {
    if (required) throw WireError(codes::kBadField);
    return;
  }
  switch (CheckText(*text, maxCharacters)) {
    case TextCheck::Ok:
      if (required && text->empty()) throw WireError(codes::kBadField);
      return;
    case TextCheck::TooLong:
      throw WireError(codes::kTextTooLong);
    case TextCheck::Bad:
      throw WireError(codes::kBadText);
  }
}

// Whatever the conversion throws, a wrong field type for example, becomes kBadField here. Without
// this the exception would leave Serve, which catches WireError only, and the client would not get
// this code.
template <class Record>
Record ReadRecord(const nlohmann::json& json) {
  if (!json.is_object()) throw WireError(codes::kBadField);
  try {
    return json.get<Record>();
  } catch (const std::exception&) {
    throw WireError(codes::kBadField);
  }
}

// A JSON integer (not a number with a fraction, not a text) in 32 bits.
int32_t JsonInt(const nlohmann::json& value) {
  if (!value.is_number_integer()) throw WireError(codes::kBadField);
  const int64_t number = value.get<int64_t>();
  // The range is checked before the cast, so 2147483648 is refused and does not wrap round to
  // -2147483648.
  if (number < INT32_MIN || number > INT32_MAX) throw WireError(codes::kBadField);
  return static_cast<int32_t>(number);
}

std::string JsonText(const nlohmann::json& value) {
  // Checked first because get on another JSON type throws the JSON library's own exception, which
  // Serve does not turn into an answer.
  if (!value.is_string()) throw WireError(codes::kBadField);
  return value.get<std::string>();
}

// A player id the sender states for itself must match the one its header vouches for.
void CheckSender(const Sender& sender, const std::optional<std::string>& stated, const char* code) {
  if (!stated || !IsPlayerId(*stated)) throw WireError(code);
  if (sender.playerId && *sender.playerId != *stated) throw WireError(code);
}

// --- The endpoints ---------------------------------------------------------------

class LevelServer {
 public:
  LevelServer(Database& database, const LevelServerOptions& options)
      : store_(database, options.maxLevelsPerCreator), verifier_(options.contentRoot) {}

  using Get = std::function<Answer(const httplib::Request&, const Sender&, DateTime)>;
  using Post = std::function<Answer(const nlohmann::json&, const Sender&, DateTime)>;

  // The handlers capture `this`, so the LevelServer has to live as long as the HTTP server can
  // call them; LevelServerListener hands it over in a shared_ptr. A name entered twice in one of
  // these maps would keep its first handler and silently drop the second.
  void Routes(httplib::Server& server) {
    const std::map<std::string, Get> gets{
        {"get_random_levels", [this](auto&, auto&, auto) { return Ok(store_.RandomLevels()); }},
        {"get_rank_level_0", RankLevels(RankWindow::AllTime)},
        {"get_rank_level_1", RankLevels(RankWindow::Today)},
        {"get_rank_level_2", RankLevels(RankWindow::Yesterday)},
        {"get_rank_level_3", RankLevels(RankWindow::Week)},
        {"get_rank_level_4", RankLevels(RankWindow::Month)},
        {"get_level_by_id", [this](auto& request, auto&, auto) { return OkOrNoData(store_.LevelById(QueryId(request))); }},
        {"get_levels_of_creator", [this](auto& request, auto&, auto) { return LevelsOfCreator(request); }},
        {"add_level_play",
         [this](auto& request, auto& sender, auto now) {
           // False means there is no such level. A repeated play by the same player still answers
           // with an empty Success, although it changes no count.
           return store_.AddPlay(QueryId(request), sender, now) ? OkText({}) : NoData();
         }},
        {"add_level_pass",
         [this](auto& request, auto& sender, auto now) {
           return store_.AddPass(QueryId(request), sender, now) ? OkText({}) : NoData();
         }},
        {"get_collections", [this](auto&, auto&, auto) { return Ok(store_.Collections()); }},
        {"get_comment_new", [this](auto& request, auto&, auto) { return OkOrNoData(store_.Comments(QueryId(request))); }},
        {"get_creator_rank_0", [this](auto&, auto&, auto) { return Ok(store_.CreatorRanking(CreatorRank::TotalLike)); }},
        {"get_creator_rank_1", [this](auto&, auto&, auto) { return Ok(store_.CreatorRanking(CreatorRank::LevelCount)); }},
        {"get_creator_score",
         [this](auto& request, auto&, auto) { return OkOrNoData(store_.CreatorScoreOf(QueryPlayerId(request))); }},
        {"get_player_rank_0", [this](auto&, auto&, auto) { return Ok(store_.PlayerRanking()); }},
        {"get_player_score",
         [this](auto& request, auto&, auto) { return OkOrNoData(store_.PlayerScoreOf(QueryPlayerId(request))); }},
        {"get_player_online_count",
         [this](auto&, auto&, auto now) { return OkText(std::to_string(store_.OnlineCount(now))); }},
        {"get_time", [](auto&, auto&, auto now) { return OkText(now.ToString()); }},
    };
    const std::map<std::string, Post> posts{
        {"get_levels_by_ids", [this](auto& json, auto&, auto) { return LevelsByIds(json); }},
        {"set_level", [this](auto& json, auto& sender, auto now) { return SetLevel(json, sender, now); }},
        {"add_like_new", [this](auto& json, auto& sender, auto now) { return AddLike(json, sender, now); }},
        {"add_recordfail", [this](auto& json, auto& sender, auto now) { return AddRecordFail(json, sender, now); }},
        {"set_comment_new", [this](auto& json, auto& sender, auto now) { return SetComment(json, sender, now); }},
        {"set_player_passed_level_count",
         [this](auto& json, auto& sender, auto now) { return SetPassedCount(json, sender, now); }},
        {"change_name", [this](auto& json, auto& sender, auto now) { return ChangeName(json, sender, now); }},
        {"add_player_online_new", [this](auto& json, auto& sender, auto now) { return Presence(json, sender, now); }},
    };
    for (const auto& [name, handler] : gets) {
      // The handler is copied into the route because the map it comes from is gone when Routes
      // returns.
      server.Get("/" + name, [handler = handler](const httplib::Request& request, httplib::Response& response) {
        Serve(response, [&] { return handler(request, SenderOf(request), DateTime::UtcNow()); });
      });
    }
    for (const auto& [name, handler] : posts) {
      server.Post("/" + name, [handler = handler](const httplib::Request& request, httplib::Response& response) {
        // The body is decoded inside the callback, not before it, so that a WireError thrown while
        // decoding is also caught by Serve.
        Serve(response, [&] { return handler(DecodeBody(request.body), SenderOf(request), DateTime::UtcNow()); });
      });
    }
  }

 private:
  // Send sets no HTTP status, so a refused request is told apart by its envelope type and code,
  // not by its status.
  static void Serve(httplib::Response& response, const std::function<Answer()>& handle) {
    try {
      Send(response, handle());
    } catch (const WireError& e) {
      Send(response, {AnswerType::Error, e.code()});
    }
  }

  // Builds the identity that votes, plays and throttles are keyed by. The prefixes keep player ids
  // and addresses from ever being equal. Without a usable header `playerId` stays unset, and all
  // such clients at one address share one key.
  static Sender SenderOf(const httplib::Request& request) {
    Sender sender;
    const std::string header = request.get_header_value(kPlayerIdHeader);
    if (IsPlayerId(header)) {
      sender.playerId = header;
      sender.playerKey = "player:" + header;
    } else {
      sender.playerKey = "peer:" + request.remote_addr;
    }
    return sender;
  }

  // Returns a handler for one window; `window` is captured by value because the parameter ends
  // with this call.
  Get RankLevels(RankWindow window) {
    return [this, window](auto&, auto&, DateTime now) { return Ok(store_.RankLevels(window, now)); };
  }

  // "id" wins over "weight", and "weight" over "hard"; the first one present decides and the
  // others are ignored. A creator without levels gets an empty list, not NoData.
  Answer LevelsOfCreator(const httplib::Request& request) {
    if (request.has_param("id")) return Ok(store_.LevelsOfCreator(QueryPlayerId(request)));
    for (const char* key : {"weight", "hard"}) {
      if (!request.has_param(key)) continue;
      const std::string text = request.get_param_value(key);
      // ParseId's 0 is taken as a failure, yet 0 is a valid lower bound here, so the exact text
      // "0" is let through by itself. Any other text that parses to 0 is refused.
      const int32_t least = text == "0" ? 0 : ParseId(text);
      if (least == 0 && text != "0") throw WireError(codes::kBadId);
      // The string_view makes this compare characters; comparing `key` with the literal directly
      // would compare addresses.
      return Ok(std::string_view(key) == "weight" ? store_.LevelsByWeight(least) : store_.LevelsByHard(least));
    }
    throw WireError(codes::kBadId);
  }

  Answer LevelsByIds(const nlohmann::json& json) {
    // The store runs one query for each id, so this limit also bounds the work of a request. An
    // empty array is accepted and gives an empty list.
    if (!json.is_array() || json.size() > kMaxIdsPerRequest) throw WireError(codes::kBadField);
    std::vector<int32_t> ids;
    for (const auto& value : json) {
      const int32_t id = JsonInt(value);
      // One bad id refuses the whole request, whereas an id that merely has no level is left out
      // of the answer by the store.
      if (id <= 0) throw WireError(codes::kBadId);
      ids.push_back(id);
    }
    return Ok(store_.LevelsByIds(ids));
  }

  // The steps run from cheap to costly: fields, throttle, grid, duplicate, verification, write.
  // Keep the verification late, since it is reached only by uploads that passed everything before
  // it.
  Answer SetLevel(const nlohmann::json& json, const Sender& sender, DateTime now) {
    const NetLevelData upload = ReadRecord<NetLevelData>(json);
    CheckSender(sender, upload.CreatorId, codes::kCreatorIdVerifyFailed);
    // Id 0 asks for a new level and a positive id for replacing an existing one; AddLevel makes
    // that choice.
    if (upload.Id < 0) throw WireError(codes::kBadId);
    RequireText(upload.Creator, kMaxName, false);
    RequireText(upload.Title, kMaxTitle, false);
    // This only looks at the throttle, to spare the grid work for a sender already over the limit.
    // AddLevel counts the upload inside its write transaction, and that count decides.
    if (!store_.UploadAllowed(sender, now)) throw WireError(codes::kTooManyRequests);
    CheckedGrid grid = CheckLevelStr(upload.LevelStr);
    // The upload's own id is exempt, so a level can be sent again with its grid unchanged. This
    // has to come before the next step, which moves `grid` away.
    if (store_.GridTaken(grid.gridHash, upload.Id)) throw WireError(codes::kLevelStrRepeated);
    const VerifiedLevel verified = verifier_.Verify(std::move(grid), upload.Record);
    return Ok(store_.AddLevel(upload, verified, sender, now));
  }

  Answer AddLike(const nlohmann::json& json, const Sender& sender, DateTime now) {
    // The pair is two texts, such as ["12", "1"], unlike AddRecordFail, which takes two integers.
    if (!json.is_array() || json.size() != 2) throw WireError(codes::kBadField);
    const int32_t id = ParseId(JsonText(json[0]));
    if (id == 0) throw WireError(codes::kBadId);
    const std::string change = JsonText(json[1]);
    // A change of 2 or -2 crosses from one vote to the opposite: a dislike of -1 plus 2 is a like
    // of 1.
    static const std::map<std::string, int32_t> kChanges{{"-2", -2}, {"-1", -1}, {"1", 1}, {"2", 2}};
    const auto known = kChanges.find(change);
    if (known == kChanges.end()) throw WireError(codes::kBadField);
    return store_.AddLike(id, known->second, sender, now) ? OkText({}) : NoData();
  }

  Answer AddRecordFail(const nlohmann::json& json, const Sender& sender, DateTime now) {
    if (!json.is_array() || json.size() != 2) throw WireError(codes::kBadField);
    const int32_t id = JsonInt(json[0]);
    const int32_t fail = JsonInt(json[1]);
    if (id <= 0) throw WireError(codes::kBadId);
    // 1 sets the sender's mark on the level and -1 takes it back.
    if (fail != 1 && fail != -1) throw WireError(codes::kBadField);
    return store_.AddRecordFail(id, fail, sender, now) ? OkText({}) : NoData();
  }

  Answer SetComment(const nlohmann::json& json, const Sender& sender, DateTime now) {
    const CommentItem comment = ReadRecord<CommentItem>(json);
    CheckSender(sender, comment.PlayerId, codes::kPlayerIdVerifyFailed);
    if (comment.LevelId <= 0) throw WireError(codes::kBadId);
    RequireText(comment.Player, kMaxName, false);
    // Content is required, so a missing or empty comment is refused, while the player's name may
    // be absent.
    RequireText(comment.Content, kMaxComment, true);
    return OkOrNoData(store_.AddComment(comment, sender, now));
  }

  Answer SetPassedCount(const nlohmann::json& json, const Sender& sender, DateTime now) {
    const PlayerScore score = ReadRecord<PlayerScore>(json);
    CheckSender(sender, score.PlayerId, codes::kPlayerIdVerifyFailed);
    RequireText(score.Player, kMaxName, false);
    // Only the lower bound is checked here; the upper one depends on the newest level and is
    // checked by the store in its transaction.
    if (score.PassedLevelCount < 0) throw WireError(codes::kBadField);
    store_.SetPassedLevelCount(score, sender, now);
    return OkText({});
  }

  Answer ChangeName(const nlohmann::json& json, const Sender& sender, DateTime now) {
    // The key checks have to come first, because operator[] on a const JSON object requires the
    // key to exist.
    if (!json.is_object() || !json.contains("Id") || !json.contains("Name")) throw WireError(codes::kBadField);
    const std::optional<std::string> id = JsonText(json["Id"]);
    CheckSender(sender, id, codes::kPlayerIdVerifyFailed);
    const std::optional<std::string> name = JsonText(json["Name"]);
    RequireText(name, kMaxName, true);
    store_.ChangeName(*id, *name, sender, now);
    return OkText({});
  }

  Answer Presence(const nlohmann::json& json, const Sender& sender, DateTime now) {
    if (!json.is_object() || !json.contains("Id")) throw WireError(codes::kBadField);
    const std::optional<std::string> id = JsonText(json["Id"]);
    CheckSender(sender, id, codes::kPlayerIdVerifyFailed);
    // The count is taken after the sender was recorded, so it includes the sender.
    return OkText(std::to_string(store_.Presence(*id, now)));
  }

  // Requests run on the HTTP library's worker threads and use both members at once, so nothing
  // about a single request may be kept in this class.
  LevelStore store_;
  LevelVerifier verifier_;
};

}  // namespace

ListenerSpec LevelServerListener(Database& database, const LevelServerOptions& options) {
  return ServiceListener("levels", options.host, options.port, std::make_shared<LevelServer>(database, options),
                         [](int status, httplib::Response& response) {
                           // Reached for failures outside the handlers' own answers. The exact
                           // statuses are tested before the range, and what remains, such as 400,
                           // is reported as bad encoding. The HTTP status itself is left as it
                           // was.
                           const char* code = status == 404   ? codes::kUnknownEndpoint
                                              : status == 413 ? codes::kBodyTooLarge
                                              : status >= 500 ? codes::kServerError
                                                              : codes::kBadEncoding;
                           Send(response, {AnswerType::Error, code});
                         });
}

}  // namespace leapgrid::services::levels
