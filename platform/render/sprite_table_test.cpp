/*
 * Checks the table built from text in memory, from a manifest on disk and from small SVG files.
 * The in-memory cases cover defaults, lookups and the frame chosen at a time; the disk cases write
 * to a temporary folder to cover missing files and the size read from a picture.
 */
#include "platform/render/sprite_table.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {
namespace {

// Nothing has to exist under /art: building the table tolerates files it cannot open.
SpriteTable Parse(const std::string& json) { return SpriteTable::Parse(json, "/art", "sprites.json"); }

TEST(SpriteTableTest, ReadsSpritesWithDefaultsAndAnimations) {
  const SpriteTable table = Parse(R"({"version": 1, "pixelsPerUnit": 32,
      "sprites": {"Spike": {"file": "tiles/spike.svg"},
                  "Door": {"file": "tiles/door.svg", "size": [1, 2], "pivot": [0.5, 0]},
                  "Box": {"file": "ui/box.svg", "border": [24, 8, 24, 16]},
                  "Saw_0": {"file": "saw0.svg"}, "Saw_1": {"file": "saw1.svg"}},
      "animations": {"Saw": {"frames": ["Saw_0", "Saw_1"], "fps": 10}}})");
  EXPECT_EQ(table.pixelsPerUnit(), 32.0f);
  const SpriteInfo* spike = table.Find("Spike");
  // ASSERT rather than EXPECT, because the lines below dereference the pointer.
  ASSERT_NE(spike, nullptr);
  EXPECT_EQ(spike->file, std::filesystem::path("/art/tiles/spike.svg"));
  EXPECT_EQ(spike->size, Vector2(1, 1));
  EXPECT_EQ(spike->pivot, Vector2(0.5f, 0.5f));
  EXPECT_FALSE(spike->border.has_value());
  EXPECT_EQ(table.Find("Door")->size, Vector2(1, 2));
  EXPECT_EQ(table.Find("Door")->pivot, Vector2(0.5f, 0));
  EXPECT_EQ((*table.Find("Box")->border)[1], 8.0f);
  EXPECT_EQ(table.Find("Nothing"), nullptr);

  // An animation shows its frames in turn and loops; a plain name is itself.
  EXPECT_EQ(table.Resolve("Saw", 0.0)->name, "Saw_0");
  // At 10 fps, 0.15 s is frame 1, and 0.25 s is frame 2, which wraps to frame 0 of the two.
  EXPECT_EQ(table.Resolve("Saw", 0.15)->name, "Saw_1");
  EXPECT_EQ(table.Resolve("Saw", 0.25)->name, "Saw_0");
  EXPECT_EQ(table.Resolve("Spike", 5.0)->name, "Spike");
  EXPECT_EQ(table.Resolve("Nothing", 0.0), nullptr);
}

TEST(SpriteTableTest, AMissingFileIsNamed) {
  ScopedTempFolder folder;
  std::ofstream(folder.path() / "here.svg") << "<svg/>";
  {
    // The inner block closes the stream, so the whole text is on disk before Load reads it.
    std::ofstream table(folder.path() / "sprites.json");
    table << R"({"version": 1, "sprites": {"Here": {"file": "here.svg"}, "Gone": {"file": "gone.svg"}}})";
  }
  // Load succeeds although gone.svg is absent; only CheckFiles objects.
  const SpriteTable table = SpriteTable::Load(folder.path() / "sprites.json");
  try {
    table.CheckFiles();
    ADD_FAILURE() << "a missing file passed";
  } catch (const SpriteTableError& error) {
    // The message must carry both the file and the sprite name, so the faulty manifest entry can
    // be found.
    EXPECT_NE(std::string(error.what()).find("gone.svg"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("\"Gone\""), std::string::npos) << error.what();
  }
  EXPECT_THROW(SpriteTable::Load(folder.path() / "none.json"), SpriteTableError);
}

TEST(SpriteTableTest, APictureKeepsTheShapeItsSvgGives) {
  ScopedTempFolder folder;
  struct Case {
    const char* svg;
    Vector2 size;
  };
  // In order: a size after an XML prolog, a viewBox alone, single quotes with units beside a
  // stroke-width decoy, an element with no size, and text with no svg element.
  const Case cases[] = {
      {R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="300" height="100">)", {300, 100}},
      {R"(<svg viewBox="0 0 64 128" xmlns="http://www.w3.org/2000/svg">)", {64, 128}},
      {R"(<svg stroke-width="3" width='40px' height='20px'>)", {40, 20}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg">)", {0, 0}},
      {"not a picture", {0, 0}},
  };
  for (const Case& c : cases) {
    const auto file = folder.path() / "p.svg";
    // Opening the stream truncates the file, so nothing of the previous case remains, and the
    // temporary closes it before the read.
    std::ofstream(file) << c.svg << "</svg>";
    EXPECT_EQ(SpriteTable::ReadPictureSize(file), c.size) << c.svg;
  }
}

}  // namespace
}  // namespace leapgrid
