// The operator's video commands: the statistics server's tutorial videos and
// the title data's "Video" list that tells the game where they are.
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "services/app/commands.h"
#include "services/app/video_title_data.h"

namespace leapgrid::services::app {

namespace {

// Shared by add, remove and list. The last two leave file and baseUrl unused, and list leaves name
// unused as well.
struct VideoOptions {
  StorageOptions storage;
  std::filesystem::path file;
  std::string name;
  std::string baseUrl;
};

}  // namespace

void AddVideoCommands(CLI::App& app) {
  CLI::App* video = app.add_subcommand("video", "Tutorial videos: add, remove, list");
  video->require_subcommand(1);

  auto add = std::make_shared<VideoOptions>();
  CLI::App* addCommand = video->add_subcommand(
      "add", "Store an MP4 video for the statistics server and list its address in the title data's \"Video\"");
  add->storage.AddTo(*addCommand);
  addCommand->add_option("file", add->file, "The video file (MP4, e.g. made by leapgrid-video)")->required();
  addCommand->add_option("--name", add->name, "The name it is served under (default: the file's name)");
  addCommand->add_option("--base-url", add->baseUrl,
                         fmt::format("Address it is listed under (default: that of the videos listed already, else {})",
                                     kDefaultVideoBaseUrl));
  addCommand->callback([add] {
    const std::string name = add->name.empty() ? add->file.filename().string() : add->name;
    const stats::VideoLibrary library(add->storage.VideoFolder());
    // Held in a variable because the store works on this database until the callback ends.
    const std::unique_ptr<Database> database = add->storage.Open();
    backend::BackendStore store(*database);
    // A missing list is treated like an empty one here, so the first added video creates it.
    std::vector<std::string> urls = ListedVideos(store).value_or(std::vector<std::string>{});
    // The file is stored before the list is written. If Add throws, the list stays as it was, and
    // the game is not sent to a video that is not there.
    library.Add(add->file, name);
    // Without --base-url a new video joins the others: next to a listed
    // ".../Video/campaign_01.mp4", campaign_03.mp4 becomes ".../Video/campaign_03.mp4".
    const std::string url = (add->baseUrl.empty() ? VideoBaseOf(urls) : add->baseUrl) + "/" + name;
    // A video added again keeps its place in the play order.
    const auto same = std::find_if(urls.begin(), urls.end(), [&](const auto& u) { return VideoNameOf(u) == name; });
    // The match is by name and not by full address, so adding a video again with another
    // --base-url replaces its old address instead of listing it twice.
    if (same != urls.end()) {
      *same = url;
    } else {
      urls.push_back(url);
    }
    SetListedVideos(store, urls);
    fmt::print("added {}, listed as {}\n", name, url);
  });

  auto remove = std::make_shared<VideoOptions>();
  CLI::App* removeCommand = video->add_subcommand("remove", "Delete a video and take it off the title data's list");
  remove->storage.AddTo(*removeCommand);
  removeCommand->add_option("name", remove->name, "The video's name")->required();
  removeCommand->callback([remove] {
    const stats::VideoLibrary library(remove->storage.VideoFolder());
    const std::unique_ptr<Database> database = remove->storage.Open();
    backend::BackendStore store(*database);
    std::optional<std::vector<std::string>> urls = ListedVideos(store);
    bool listed = false;
    if (urls) {
      const auto before = urls->size();
      // Takes off each address that ends in this name, whatever its base, so duplicates go as
      // well.
      std::erase_if(*urls, [&](const std::string& url) { return VideoNameOf(url) == remove->name; });
      listed = urls->size() != before;
    }
    const bool stored = library.Remove(remove->name);
    // Either half is enough for success. An address without a file and a file that was never
    // listed can both be cleaned up this way; it is an error only when neither was found.
    if (!listed && !stored) throw std::runtime_error("no video " + remove->name);
    // Written only when an entry went, so removing an unlisted file does not create a list where
    // there was none. It also means that urls holds a value here.
    if (listed) SetListedVideos(store, *urls);
    fmt::print("removed {}\n", remove->name);
  });

  auto list = std::make_shared<VideoOptions>();
  CLI::App* listCommand =
      video->add_subcommand("list", "The stored videos with their listed addresses, in play order, then the rest");
  list->storage.AddTo(*listCommand);
  listCommand->callback([list] {
    const stats::VideoLibrary library(list->storage.VideoFolder());
    const std::unique_ptr<Database> database = list->storage.Open();
    backend::BackendStore store(*database);
    // Starts with all stored files and loses each one that is printed with its address. What
    // remains is unlisted, and the map gives it in name order.
    std::map<std::string, uintmax_t> stored;
    for (const stats::VideoLibrary::Entry& entry : library.List()) stored[entry.name] = entry.bytes;
    for (const std::string& url : ListedVideos(store).value_or(std::vector<std::string>{})) {
      const auto it = stored.find(VideoNameOf(url));
      if (it == stored.end()) {
        fmt::print("{}  not stored here  {}\n", VideoNameOf(url), url);
        continue;
      }
      // Adding 512 rounds to the nearest kB: 511 bytes print as 0, 512 as 1 and 1536 as 2.
      fmt::print("{}  {} kB  {}\n", it->first, (it->second + 512) / 1024, url);
      // Comes after the print, which still reads the name and size through this iterator.
      stored.erase(it);
    }
    for (const auto& [name, bytes] : stored) fmt::print("{}  {} kB  not listed\n", name, (bytes + 512) / 1024);
  });
}

}  // namespace leapgrid::services::app
