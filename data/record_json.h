// Records as JSON objects keyed by field name, on the shared reading rules of
// level/json_fields.h: a missing key (or null) keeps the field's value, a key
// that matches no field is skipped, and a value of the wrong type throws
// JsonFieldError naming the key, which the save store treats as an unreadable
// record. Records are written field by field in declaration order, so the
// store keeps its JSON as ordered_json.
#pragma once

#include <nlohmann/json.hpp>

#include "level/json_fields.h"

namespace leapgrid {

using Json = nlohmann::ordered_json;

}  // namespace leapgrid
