// Reading JSON text that comes from outside (files, servers, the clipboard).
//
// nlohmann/json parses any depth, but writing, copying and comparing a value
// recurse once per level, so a small text nested a hundred thousand deep
// overflows the stack long after it was read. Outside text is therefore
// measured before it is parsed and refused when it nests deeper than its
// records can.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace leapgrid {

class JsonTextError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Deeper than any record of the game nests (a save file needs about six).
inline constexpr size_t kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in `text`, counting no further
// than `limit` + 1. Brackets inside strings do not count; the text need not be
// valid JSON.
size_t JsonNestingDepth(std::string_view text, size_t limit);

// Parses `text` as one JSON value. Throws JsonTextError naming `what` when it
// is not JSON or nests deeper than `maxDepth`.
template <typename BasicJson = nlohmann::json>
BasicJson ParseJsonText(std::string_view text, std::string_view what, size_t maxDepth = kMaxJsonDepth) {
  if (JsonNestingDepth(text, maxDepth) > maxDepth) {
    throw JsonTextError(std::string(what) + " nests deeper than " + std::to_string(maxDepth) + " levels");
  }
  BasicJson value = BasicJson::parse(text, nullptr, false);
  if (value.is_discarded()) throw JsonTextError(std::string(what) + " is not valid JSON");
  return value;
}

}  // namespace leapgrid
