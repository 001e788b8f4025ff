#include "browse/level_picture.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/core/resources.h"

namespace leapgrid {
namespace {

constexpr int32_t n = kLevelPictureCellPixels;

// The colour of pixel (u, v) of cell (x, y), u right and v up inside the cell.
std::array<uint8_t, 3> CellPixel(const PixelImage& p, const TileGrid& g, int32_t x, int32_t y, int32_t u, int32_t v) {
  const uint8_t* at = p.At(x * n + u, (g.Height() - 1 - y) * n + (n - 1 - v));
  return {at[0], at[1], at[2]};
}

TEST(LevelPictureTest, EachCellIsDrawnWhereTheGridHasItWithTheTopRowFirst) {
  TileGrid grid(16, 16);
  grid(0, 0) = 10;   // ground, bottom left
  grid(5, 5) = 40;   // spike pointing up
  grid(9, 5) = 42;   // spike turned twice: pointing down
  grid(3, 12) = 990; // a kind this build does not know
  const PixelImage picture = DrawLevelPicture(grid);
  ASSERT_EQ(picture.width, 16 * n);
  ASSERT_EQ(picture.height, 16 * n);
  ASSERT_EQ(picture.rgba.size(), static_cast<size_t>(16 * n * 16 * n * 4));
  const auto background = CellPixel(picture, grid, 15, 15, 0, 0);
  const auto ground = CellPixel(picture, grid, 0, 0, 0, 0);
  EXPECT_NE(ground, background);
  // The bottom-left corner of the picture is the last row's first pixel.
  EXPECT_EQ(picture.At(0, picture.height - 1)[0], ground[0]);
  EXPECT_EQ(picture.At(0, 0)[0], background[0]);
  EXPECT_EQ(picture.At(0, 0)[3], 255);

  const auto spike = CellPixel(picture, grid, 5, 5, n / 2, 0);
  EXPECT_NE(spike, background);
  // Pointing up: a full base, a narrow tip.
  EXPECT_EQ(CellPixel(picture, grid, 5, 5, 0, 0), spike);
  EXPECT_EQ(CellPixel(picture, grid, 5, 5, 0, n - 1), background);
  EXPECT_EQ(CellPixel(picture, grid, 5, 5, n / 2, n - 1), spike);
  // Turned twice it points down.
  EXPECT_EQ(CellPixel(picture, grid, 9, 5, 0, n - 1), spike);
  EXPECT_EQ(CellPixel(picture, grid, 9, 5, 0, 0), background);
  EXPECT_EQ(CellPixel(picture, grid, 3, 12, 2, 2), background);
}

TEST(LevelPictureTest, APictureIsDrawnOncePerGridAndSharedByName) {
  Resources resources;
  TileGrid a(16, 16);
  a(1, 1) = 20;
  TileGrid b = a;
  b(2, 1) = 30;
  const std::string nameA = LevelPictureSprite(resources, a);
  ASSERT_FALSE(nameA.empty());
  EXPECT_EQ(nameA.rfind(kLevelPicturePrefix, 0), 0u);
  auto first = resources.Load<PixelImage>(nameA);
  ASSERT_TRUE(first);
  EXPECT_EQ(LevelPictureSprite(resources, a), nameA);
  EXPECT_EQ(resources.Load<PixelImage>(nameA), first);  // not drawn again
  EXPECT_NE(LevelPictureSprite(resources, b), nameA);
  EXPECT_EQ(LevelPictureSprite(resources, TileGrid()), "");
}

}  // namespace
}  // namespace leapgrid
