/*
 * Keeps the video list as JSON text under one title data key, and fills it once from a content
 * folder. ListedVideos and SetListedVideos read and write that text, while two helpers split an
 * address at its last slash. OfferCampaignVideos asks ListedVideos first and writes the list last,
 * so a failure while adding videos leaves the key unset and the next call tries again.
 */
#include "services/app/video_title_data.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/base/date_time.h"

namespace leapgrid::services::app {

std::optional<std::vector<std::string>> ListedVideos(backend::BackendStore& store) {
  const nlohmann::ordered_json titleData = store.TitleData();
  const auto it = titleData.find(kVideoTitleKey);
  if (it == titleData.end()) return std::nullopt;
  // With exceptions turned off, broken JSON becomes a discarded value, which is neither null nor
  // an array and so meets the throw below.
  const nlohmann::json value = nlohmann::json::parse(it->get<std::string>(), nullptr, false);
  std::vector<std::string> urls;
  // The game reads a null list as an empty one.
  if (value.is_null()) return urls;
  if (!value.is_array() || !std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); })) {
    throw std::runtime_error("the title data's \"Video\" is not a JSON list of texts; mend it with title-data set");
  }
  for (const auto& url : value) urls.push_back(url.get<std::string>());
  return urls;
}

void SetListedVideos(backend::BackendStore& store, const std::vector<std::string>& urls) {
  store.SetTitleData(kVideoTitleKey, nlohmann::json(urls).dump(), DateTime::UtcNow());
}

std::string VideoNameOf(const std::string& url) {
  const size_t slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string VideoBaseOf(const std::vector<std::string>& urls) {
  if (urls.empty()) return kDefaultVideoBaseUrl;
  const size_t slash = urls.front().rfind('/');
  // For example, "x/Video/a.mp4" gives "x/Video", without the slash, which OfferCampaignVideos
  // adds back when it joins a base and a name.
  return slash == std::string::npos ? kDefaultVideoBaseUrl : urls.front().substr(0, slash);
}

int OfferCampaignVideos(backend::BackendStore& store, const stats::VideoLibrary& library,
                        const std::filesystem::path& contentVideos, const std::string& baseUrl) {
  // An empty list counts as listed too; only a missing key lets the offer go on.
  if (ListedVideos(store)) return 0;
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be opened sets the error code and yields no entries instead of throwing,
  // so no key is written.
  for (const auto& item : std::filesystem::directory_iterator(contentVideos, error)) {
    const std::string name = item.path().filename().string();
    if (stats::IsVideoName(name)) names.push_back(name);
  }
  if (names.empty()) return 0;
  // Directory order is unspecified, and the list order is the play order.
  std::sort(names.begin(), names.end());
  std::vector<std::string> urls;
  for (const std::string& name : names) {
    if (!library.Find(name)) library.Add(contentVideos / name, name);
    urls.push_back(baseUrl + "/" + name);
  }
  SetListedVideos(store, urls);
  return static_cast<int>(urls.size());
}

}  // namespace leapgrid::services::app
