// A plain HTTP client of the level server for tests: it packs bodies and
// unpacks answers the way the wire form says, nothing more.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "level/compress_string.h"
#include "platform/base/utf8.h"
#include "platform/services/content_root.h"

namespace leapgrid::services::testing {

// What the game does to a whole answer before it reads the JSON in it: a
// backslash and the character after it become that character ("n", "t"
// and "r" their control characters, "u" and four hexadecimal digits the
// code point).
inline std::string GameUnescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    if (next == 'u' && i + 4 < text.size()) {
      utf8::Append(out, static_cast<char32_t>(std::stoul(std::string(text.substr(i + 1, 4)), nullptr, 16)));
      i += 4;
    } else {
      out += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
  }
  return out;
}

struct Envelope {
  int status = 0;
  int type = -1;
  std::string payload;
  // The payload read as the game reads it.
  nlohmann::json json() const { return nlohmann::json::parse(GameUnescape(payload)); }
};

// Base64 of gzip, form-escaped as the game's client sends it.
inline std::string PackBody(std::string_view text) {
  std::string out;
  for (const char c : CompressString::GetStringByDataset(text)) {
    if (c == '+') out += "%2b";
    else if (c == '/') out += "%2f";
    else if (c == '=') out += "%3d";
    else out += c;
  }
  return out;
}

class LevelTestClient {
 public:
  explicit LevelTestClient(int port) : client_("127.0.0.1", port) { client_.set_read_timeout(30); }

  Envelope Get(const std::string& pathAndQuery, const std::string& playerId = "") {
    return Decode(client_.Get(("/" + pathAndQuery).c_str(), Headers(playerId)));
  }
  Envelope Post(const std::string& action, const nlohmann::json& body, const std::string& playerId = "") {
    return PostRaw(action, PackBody(body.dump()), playerId);
  }
  Envelope PostRaw(const std::string& action, const std::string& body, const std::string& playerId = "") {
    return Decode(client_.Post(("/" + action).c_str(), Headers(playerId), body, "text/json;charset=utf-8"));
  }

 private:
  static httplib::Headers Headers(const std::string& playerId) {
    httplib::Headers headers;
    if (!playerId.empty()) headers.emplace("Player-Id", playerId);
    return headers;
  }
  static Envelope Decode(const httplib::Result& result) {
    Envelope envelope;
    if (!result) return envelope;
    envelope.status = result->status;
    const std::string text = CompressString::GetDatasetByString(result->body, UnpackLimit::kServerMessage);
    if (!text.empty()) {
      envelope.type = text[0] - '0';
      envelope.payload = text.substr(1);
    }
    return envelope;
  }

  httplib::Client client_;
};

// A test level of content/levels/test with its winning record.
struct GoldenLevel {
  std::string levelStr;
  std::string record;
  int steps = 0;
};

inline GoldenLevel LoadGolden(const std::string& name) {
  std::ifstream in(ContentPath("levels/test/" + name + ".json"));
  const nlohmann::json doc = nlohmann::json::parse(in);
  return {doc.at("levelStr"), doc.at("record"), doc.at("steps")};
}

inline nlohmann::json Upload(const GoldenLevel& level, const std::string& creatorId, const std::string& title = "T") {
  return {{"Id", 0},
          {"Title", title},
          {"LevelStr", level.levelStr},
          {"Creator", "Maker " + creatorId},
          {"CreatorId", creatorId},
          {"CreatTime", "12/01/2026 10:00:00"},
          {"ModifyTime", "12/02/2026 10:00:00"},
          {"Record", level.record}};
}

}  // namespace leapgrid::services::testing
