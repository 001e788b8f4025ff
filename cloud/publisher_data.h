// PublisherData: one message the operator wrote into a player's publisher
// data (under a key containing "Tip" or "Command"), as JSON by field name.
#pragma once

#include <string>

#include "data/record_json.h"

namespace leapgrid {

struct PublisherData {
  // Handed to the tip, which shows no titles.
  std::string title;
  // The tip's text, or the console command.
  std::string text;
  // Set once shown or run, so each message reaches the player once.
  bool isRecived = false;
  // The operator's; not read.
  std::string publishDateTime;
  // Local time of showing or running, in the device's date-time form.
  std::string recivedDateTime;
};

LEAPGRID_JSON_FIELDS(PublisherData, "PublisherData", title, text, isRecived, publishDateTime, recivedDateTime)

}  // namespace leapgrid
