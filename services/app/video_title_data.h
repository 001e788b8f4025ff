// The title data's "Video" list: the addresses the game downloads its
// tutorial videos from, in play order, kept by the operator's video commands
// in step with the statistics server's video folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/backend_store.h"
#include "services/stats/video_library.h"

namespace leapgrid::services::app {

inline constexpr const char* kVideoTitleKey = "Video";
// Where the statistics server serves videos on its default port.
inline constexpr const char* kDefaultVideoBaseUrl = "http://127.0.0.1:10000/Video";

// The listed addresses; nullopt when the title data has no "Video" key.
// Throws std::runtime_error when the value is not a JSON list of texts.
std::optional<std::vector<std::string>> ListedVideos(backend::BackendStore& store);
void SetListedVideos(backend::BackendStore& store, const std::vector<std::string>& urls);

// The last part of an address, the name the video is stored and cached under.
std::string VideoNameOf(const std::string& url);
// The address new videos are listed under: that of the first listed one (up
// to its last "/"), else kDefaultVideoBaseUrl.
std::string VideoBaseOf(const std::vector<std::string>& urls);

// The first time `serve` runs on a storage (no "Video" key yet): the videos
// of `contentVideos` are put into the library (where it lacks them) and
// listed under `baseUrl`, so the local services offer the campaign's
// tutorials out of the box. Later the operator's list stands. Returns how
// many were listed.
int OfferCampaignVideos(backend::BackendStore& store, const stats::VideoLibrary& library,
                        const std::filesystem::path& contentVideos, const std::string& baseUrl);

}  // namespace leapgrid::services::app
