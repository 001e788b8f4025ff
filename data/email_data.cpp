/*
 * Maps the mail settings to and from JSON under the same four keys. The password is written like
 * the rest, so exporters must drop it themselves.
 */
#include "data/email_data.h"

namespace leapgrid {

void to_json(Json& json, const EmailData& data) {
  json = Json{{"host", data.host}, {"sender", data.sender}, {"receiver", data.receiver}, {"password", data.password}};
}

void from_json(const Json& json, EmailData& data) {
  using record_json::Read;
  record_json::RequireObject(json, "EmailData");
  Read(json, "host", data.host);
  Read(json, "sender", data.sender);
  Read(json, "receiver", data.receiver);
  Read(json, "password", data.password);
}

}  // namespace leapgrid
