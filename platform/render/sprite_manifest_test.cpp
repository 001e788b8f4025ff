/*
 * Exercises the manifest reader with JSON texts held in the tests. Good input must arrive in the
 * structs with defaults filled in, and bad input must end in a SpriteManifestError whose message
 * points to the culprit. The "/art" folder need not exist, because parsing only stores and joins
 * paths; the last test alone goes to the file system, with a path that cannot be opened.
 */
#include "platform/render/sprite_manifest.h"

#include <gtest/gtest.h>

namespace leapgrid {
namespace {

// Spike gives nothing but its file and so shows the defaults, while the other sprites each set
// some of the optional keys.
TEST(SpriteManifest, ReadsEntriesWithTheirDefaults) {
  const SpriteManifest manifest = ParseSpriteManifest(R"({
    "version": 1, "pixelsPerUnit": 32,
    "sprites": {
      "Spike": {"file": "tiles/spike.svg"},
      "Tip": {"file": "guide/tip.svg", "size": [6, 2], "pivot": [0, 1]},
      "TipBox": {"file": "ui/tip_box.svg", "border": [24, 20, 24, 28]},
      "Cover": {"file": "ui/cover.svg", "maxPixels": 512} },
    "animations": {"Blink": {"frames": ["Spike", "Tip"], "fps": 4, "loop": false}} })",
                                                      "test.json", "/art");
  // Exact comparison works because the numbers used here, such as 32 and 0.5, have exact float
  // values.
  EXPECT_EQ(manifest.pixelsPerUnit, 32.0f);
  const SpriteEntry& spike = manifest.Get("Spike");
  EXPECT_EQ(spike.size, (std::array<float, 2>{1, 1}));
  EXPECT_EQ(spike.pivot, (std::array<float, 2>{0.5f, 0.5f}));
  EXPECT_FALSE(spike.border.has_value());
  EXPECT_FALSE(spike.maxPixels.has_value());
  // An unset optional never equals a value, so this also proves that the key was read.
  EXPECT_EQ(manifest.Get("Cover").maxPixels, 512);
  EXPECT_EQ(manifest.Get("Tip").size, (std::array<float, 2>{6, 2}));
  EXPECT_EQ(manifest.Get("Tip").pivot, (std::array<float, 2>{0, 1}));
  EXPECT_EQ(manifest.Get("TipBox").border, (std::array<float, 4>{24, 20, 24, 28}));
  EXPECT_EQ(manifest.FileOf("TipBox"), std::filesystem::path("/art/ui/tip_box.svg"));
  const SpriteAnimation& blink = manifest.animations.at("Blink");
  EXPECT_EQ(blink.frames, (std::vector<std::string>{"Spike", "Tip"}));
  EXPECT_EQ(blink.fps, 4.0f);
  EXPECT_FALSE(blink.loop);
}

TEST(SpriteManifest, AMissingNameIsAnErrorNamingIt) {
  const SpriteManifest manifest =
      ParseSpriteManifest(R"({"version": 1, "sprites": {"A": {"file": "a.svg"}}})", "test.json", "/art");
  try {
    manifest.Get("Saw");
    // Reached only when Get returns. An exception of another type is not caught below and fails
    // the test as well.
    FAIL() << "no error";
  } catch (const SpriteManifestError& error) {
    EXPECT_NE(std::string(error.what()).find("\"Saw\""), std::string::npos) << error.what();
  }
}

// Each case carries a single mistake, so the fragment in `mentions` shows that the intended check
// refused it. For example, the size [1] fails on its length, while [0, 1] passes that and fails on
// being positive.
TEST(SpriteManifest, RefusesBadManifestsNamingTheFileAndEntry) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {R"({"sprites": {}})", "version"},
      {R"({"version": 2, "sprites": {}})", "version 2"},
      {R"({"version": 1})", "\"sprites\""},
      {R"({"version": 1, "sprites": {"A": {}}})", "sprite \"A\""},
      {R"({"version": 1, "sprites": {"A": {"file": "../secret.svg"}}})", "inside the art folder"},
      {R"({"version": 1, "sprites": {"A": {"file": "/etc/a.svg"}}})", "inside the art folder"},
      {R"({"version": 1, "sprites": {"A": {"file": "a.svg", "size": [1]}}})", "\"size\""},
      {R"({"version": 1, "sprites": {"A": {"file": "a.svg", "size": [0, 1]}}})", "positive"},
      {R"({"version": 1, "sprites": {"A": {"file": "a.svg", "border": [1, 2, 3, "4"]}}})", "\"border\""},
      {R"({"version": 1, "sprites": {"A": {"file": "a.svg", "border": [1, -2, 3, 4]}}})", "negative"},
      {R"({"version": 1, "sprites": {"A": {"file": "a.svg", "maxPixels": 0}}})", "\"maxPixels\""},
      {R"({"version": 1, "sprites": {"A": {"file": "a.svg", "maxPixels": 2.5}}})", "\"maxPixels\""},
      {R"({"version": 1, "pixelsPerUnit": 0, "sprites": {}})", "pixelsPerUnit"},
      {R"({"version": 1, "sprites": {"A": {"file": "a.svg"}}, "animations": {"Go": {"frames": ["A", "B"]}}})",
       "frame \"B\""},
      {R"({"version": 1, "sprites": {"A": {"file": "a.svg"}}, "animations": {"Go": {"frames": []}}})", "animation \"Go\""},
      {R"({"version": 1, "sprites": {"A": {"file": "a.svg"}}, "animations": {"Go": {"frames": ["A"], "fps": -1}}})",
       "\"fps\""},
  };
  // ADD_FAILURE lets the loop go on, where FAIL would leave the test at the first accepted
  // manifest and hide the cases after it.
  for (const Case& c : cases) {
    try {
      ParseSpriteManifest(c.json, "sprites.json", "/art");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const SpriteManifestError& error) {
      const std::string message = error.what();
      // The source name has to appear whichever check threw, including those deep inside an entry,
      // which get it through `where`.
      EXPECT_NE(message.find("sprites.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << c.json << " -> " << message;
    }
  }
}

// The whole path is expected in the message, since ReadSpriteManifest reports the path it was
// given when the file does not open.
TEST(SpriteManifest, AMissingFileIsAnErrorNamingIt) {
  try {
    ReadSpriteManifest("/nonexistent/art/sprites.json");
    FAIL() << "no error";
  } catch (const SpriteManifestError& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/art/sprites.json"), std::string::npos);
  }
}

}  // namespace
}  // namespace leapgrid
