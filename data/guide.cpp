/*
 * Converts the tip flags to and from a JSON object by walking one table of names and member
 * pointers, so reading and writing cannot drift apart.
 */
#include "data/guide.h"

namespace leapgrid {
namespace {

// Field names and members in declaration order, shared by reading and writing.
struct Flag {
  const char* name;
  bool Guide::*member;
};

// A flag without a row here is neither written nor read by these functions. Values are found by
// name, so rows may move, but a changed name loses the stored flag.
constexpr Flag kFlags[] = {
    {"healthTip", &Guide::healthTip},
    {"coinTip", &Guide::coinTip},
    {"recordTip", &Guide::recordTip},
    {"recordFirstTip", &Guide::recordFirstTip},
    {"refreshRandomLevelsTip", &Guide::refreshRandomLevelsTip},
    {"firstLevel", &Guide::firstLevel},
    {"loginTip", &Guide::loginTip},
    {"firstSetLoginTip", &Guide::firstSetLoginTip},
    {"creatorTip", &Guide::creatorTip},
    {"setRecordTip", &Guide::setRecordTip},
    {"roleTip", &Guide::roleTip},
};

}  // namespace

void to_json(Json& json, const Guide& guide) {
  json = Json::object();
  for (const Flag& flag : kFlags) json[flag.name] = guide.*flag.member;
}

void from_json(const Json& json, Guide& guide) {
  record_json::RequireObject(json, "Guide");
  for (const Flag& flag : kFlags) record_json::Read(json, flag.name, guide.*flag.member);
}

}  // namespace leapgrid
