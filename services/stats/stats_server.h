// The statistics server's HTTP listener. Plain-text GET paths:
//
//   /PlayerCount/RefreshTime/<app>          the refresh period in seconds
//   /PlayerCount/Add/<app>/<installation>   registers the installation online
//   /PlayerCount/GetCount/<app>             installations seen within one period
//   /Promocode/Check/<app>/<code>           the code's content, or "No Data"
//                                           (unknown, revoked, expired, other app)
//                                           or "Error" (used up, already redeemed
//                                           by this installation, bad request)
//   /lb/<private>/add[-pipe|-json]/<name>/<score>/<seconds>/<text>
//   /lb/<public>/pipe | /json | /pipe-get/<name>
//   /Ads/Fill/<app>/<rewarded|banner|interstitial>
//                                           a house ad creative as JSON (Id, Kind,
//                                           TargetId, Title, Creator, Likes,
//                                           Seconds it must run before it pays),
//                                           or "No Data" (no fill)
//   /Ads/Reward/<app>                       counts a reward paid
//   /Video/<name>                           a tutorial video of `videoDir`
//                                           (video/mp4, byte ranges served);
//                                           400 for a bad name, 404 for none
//
// and one POST, from the "Player-Id" installation:
//
//   /Analytics/Events/<app>   {"Events":[{"Seq":1,"Id":"..","Value":"..","Time":<ticks>}..]}
//                             stores each (installation, Seq) once: "OK"
//
// Path segments are URL-escaped. The installation that redeems a code is
// named by the "Player-Id" header (the peer address without one).
#pragma once

#include <filesystem>
#include <string>

#include "services/common/listener_registry.h"
#include "services/storage/database.h"

namespace leapgrid::services::stats {

struct StatsServerOptions {
  std::string host = "127.0.0.1";
  int port = 10000;
  // How often the game registers (it re-registers after 0.85 of this) and
  // how long a registration counts as online.
  int refreshSeconds = 60;
  // How long a rewarded or full-screen house ad runs before it may pay.
  int adSeconds = 15;
  // The folder of the tutorial videos (VideoLibrary).
  std::filesystem::path videoDir;
};

ListenerSpec StatsServerListener(Database& database, const StatsServerOptions& options);

}  // namespace leapgrid::services::stats
