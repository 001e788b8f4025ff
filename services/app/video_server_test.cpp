// Tutorial videos end to end: the real program offers a content folder's
// videos the first time it serves, serves the files under /Video/ (and
// nothing outside the video folder), and the operator's video commands keep
// the files and the title data's "Video" list in step.
#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/store/scoped_temp_folder.h"
#include "services/app/level_server_fixture.h"
#include "services/backend/backend_store.h"

namespace leapgrid::services::testing {
namespace {

// An MP4-shaped file: its "ftyp" box, then `size` bytes of a pattern.
std::string FakeVideo(char seed, size_t size) {
  // The length 24 is passed because the text contains zero bytes and would otherwise end at the
  // first. The literal is split after \x18 because the "f" of "ftyp" is a hexadecimal digit and
  // would be read as part of the escape.
  std::string bytes("\0\0\0\x18" "ftypisom\0\0\x02\0isomiso2", 24);
  // The pattern repeats every 97 bytes, and the seed shifts it, so files made with different seeds
  // differ and a wrongly placed range shows up.
  for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(seed + i % 97));
  return bytes;
}

// Creates the parent folders first, as opening a stream does not. The stream is a temporary and
// closes at the end of its statement, so the file is complete before a program reads it.
void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

class VideoServerTest : public LevelServerTest {
 protected:
  // The videos have to exist before the first start, because that is when the program offers them.
  // README.md is there to show that other files are left out of the list.
  void SetUp() override {
    Write(content.path() / "videos" / "campaign_01.mp4", FakeVideo('a', 200 * 1024));
    Write(content.path() / "videos" / "campaign_02.mp4", FakeVideo('b', 1000));
    Write(content.path() / "videos" / "README.md", "not a video");
    Serve();
  }
  // Also called inside a test to start the program again over the same content and storage.
  void Serve() { Start({"--content-dir", content.path().string()}); }

  // The port is picked anew at each start, so this matches the listed addresses only while the
  // program that listed them is running.
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(service->statsPort()) + "/Video"; }
  // The title data's "Video" list, or null.
  nlohmann::json Listed() {
    // Reads the storage directly instead of asking the server. The "Video" value is a string that
    // itself holds JSON, which is why it is parsed a second time.
    const nlohmann::ordered_json titleData = backend::BackendStore(*storage.Open()).TitleData();
    return titleData.contains("Video") ? nlohmann::json::parse(titleData["Video"].get<std::string>()) : nullptr;
  }
  // The result is empty when no answer came, so check it before reading its status or body.
  httplib::Result Get(const std::string& path, const httplib::Headers& headers = {}) {
    httplib::Client http("127.0.0.1", service->statsPort());
    return http.Get(path.c_str(), headers);
  }

  ScopedTempFolder content{"leapgrid-video-content"};
};

TEST_F(VideoServerTest, OffersTheContentVideosOnceAndServesThem) {
  const nlohmann::json listed = Listed();
  EXPECT_EQ(listed, nlohmann::json({Base() + "/campaign_01.mp4", Base() + "/campaign_02.mp4"}));

  const httplib::Result whole = Get("/Video/campaign_01.mp4");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->get_header_value("Content-Type"), "video/mp4");
  EXPECT_EQ(whole->body, FakeVideo('a', 200 * 1024));
  // Both ends of a byte range count, so 100000-100009 is 10 bytes, the same 10 that substr takes
  // below.
  const httplib::Result part = Get("/Video/campaign_01.mp4", {{"Range", "bytes=100000-100009"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, FakeVideo('a', 200 * 1024).substr(100000, 10));

  // The operator's list stands from then on, even an emptied one.
  ASSERT_EQ(Command({"title-data", "set", "Video", "[]"}), 0);
  // The content folder still holds both videos. If a start offered them again, the emptied list
  // would not stay empty.
  Serve();
  EXPECT_EQ(Listed(), nlohmann::json::array());
}

TEST_F(VideoServerTest, RefusesNamesOutsideTheVideoFolder) {
  // The SQLite file sits one folder above the videos.
  const std::vector<std::pair<std::string, int>> cases = {
      {"/Video/..%2Fservices.sqlite3", 400},
      {"/Video/%2E%2E%2Fservices.sqlite3", 400},
      {"/Video/..%2F..%2Fetc%2Fpasswd", 400},
      {"/Video/%2Fetc%2Fpasswd", 400},
      {"/Video/services.sqlite3", 400},
      {"/Video/.campaign_01.mp4.part", 400},
      {"/Video/campaign_01.mp4/more", 400},
      {"/Video/campaign%2001.mp4", 400},
      {"/Video/" + std::string(70, 'a') + ".mp4", 400},
      {"/Video/", 400},
      {"/Video/%zz.mp4", 400},
      {"/Video/missing.mp4", 404},
  };
  // Makes sure that the videos were offered, so the refusals below come from a server that does
  // have files to serve.
  ASSERT_FALSE(Listed().is_null());
  // 400 marks a name that is refused as such, and 404 a well-formed name with no file behind it.
  for (const auto& [path, status] : cases) {
    const httplib::Result answer = Get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, status) << path;
    // "ftyp" stands near the start of each video made here, so finding it would mean that a
    // refused request still got video data.
    EXPECT_EQ(answer->body.find("ftyp"), std::string::npos) << path;
  }
}

TEST_F(VideoServerTest, OperatorAddsRemovesAndListsVideos) {
  ASSERT_FALSE(Listed().is_null());
  const std::filesystem::path made = content.path() / "made.mp4";
  Write(made, FakeVideo('c', 5000));
  ASSERT_EQ(Command({"video", "add", made.string(), "--name", "campaign_03.mp4"}), 0);
  EXPECT_EQ(Listed().back(), Base() + "/campaign_03.mp4") << "listed under the address of the others";
  const httplib::Result added = Get("/Video/campaign_03.mp4");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->body, FakeVideo('c', 5000));

  // Added again: the new file, in its old place.
  Write(made, FakeVideo('d', 10));
  // Replaces a file of about 200 kB with one of 34 bytes; the body check below would notice any
  // rest of the old one.
  ASSERT_EQ(Command({"video", "add", made.string(), "--name", "campaign_01.mp4"}), 0);
  EXPECT_EQ(Listed()[0], Base() + "/campaign_01.mp4");
  EXPECT_EQ(Listed().size(), 3u);
  EXPECT_EQ(Get("/Video/campaign_01.mp4")->body, FakeVideo('d', 10));

  // Refused: nothing stored, nothing listed.
  Write(content.path() / "notes.txt", "plain text");
  // In turn: content that is not MP4, a name that leaves the folder, a wrong ending, a file that
  // does not exist, and the removal of an unknown video.
  for (const std::vector<std::string>& refused :
       {std::vector<std::string>{"video", "add", (content.path() / "notes.txt").string(), "--name", "notes.mp4"},
        {"video", "add", made.string(), "--name", "../escape.mp4"},
        {"video", "add", made.string(), "--name", "clip.avi"},
        {"video", "add", (content.path() / "absent.mp4").string()},
        {"video", "remove", "absent.mp4"}}) {
    EXPECT_NE(Command(refused), 0) << refused[2];
  }
  EXPECT_EQ(Listed().size(), 3u);
  // The video folder lies directly inside the data folder, so "../escape.mp4" would have landed
  // here.
  EXPECT_FALSE(std::filesystem::exists(storage.dataDir() / "escape.mp4"));

  ASSERT_EQ(Command({"video", "remove", "campaign_02.mp4"}), 0);
  EXPECT_EQ(Get("/Video/campaign_02.mp4")->status, 404);
  EXPECT_EQ(Listed(), nlohmann::json({Base() + "/campaign_01.mp4", Base() + "/campaign_03.mp4"}));

  // Lists one stored video and one kept elsewhere, and leaves out campaign_03.mp4, so that each of
  // the three line forms of "video list" appears once.
  ASSERT_EQ(Command({"title-data", "set", "Video",
                     nlohmann::json({Base() + "/campaign_01.mp4", "https://cdn.example/elsewhere.mp4"}).dump()}),
            0);
  std::string listing;
  ASSERT_EQ(Command({"video", "list"}, &listing), 0);
  // campaign_01.mp4 now has 10 + 24 = 34 bytes, which rounds to 0 kB; campaign_03.mp4 has 5000 +
  // 24 = 5024, which rounds to 5.
  EXPECT_EQ(listing, "campaign_01.mp4  0 kB  " + Base() + "/campaign_01.mp4\n" +
                         "elsewhere.mp4  not stored here  https://cdn.example/elsewhere.mp4\n" +
                         "campaign_03.mp4  5 kB  not listed\n");
}

}  // namespace
}  // namespace leapgrid::services::testing
