/*
 * Checks that the grid text is written in one exact form but read in several looser ones, and that
 * bad text fails with a message naming the line and, for a bad entry, its place. Most comparisons
 * use one worked level, built both as a grid and as text by separate helpers, so that writer and
 * reader are each held to a fixed answer. A last test sends random grids through both.
 */
#include "level/grid_text.h"

#include <gtest/gtest.h>

#include <string>

#include "level/level_format_error.h"
#include "level/map_data.h"
#include "platform/base/random.h"

namespace leapgrid {
namespace {

// The level with a floor, a start, a spike and the exit.
TileGrid WorkedExample() {
  TileGrid grid(kMapWidth, kMapHeight);
  for (int x = 0; x < kMapWidth; ++x) grid(x, 0) = 10;
  grid(1, 1) = 20;
  grid(7, 1) = 40;
  grid(14, 1) = 30;
  return grid;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::string WorkedExampleText() {
  // Row 1 has its codes at columns 1, 7 and 14, matching the cells set in WorkedExample; cells not
  // set there are expected as -1.
  std::string text = Repeat("10,", 16) + "\n-1,20,-1,-1,-1,-1,-1,40,-1,-1,-1,-1,-1,-1,30,-1,";
  for (int line = 2; line < 16; ++line) text += "\n" + Repeat("-1,", 16);
  return text;
}

TEST(GridTextTest, WritesTheWorkedExampleExactly) {
  const std::string text = WriteGridText(WorkedExample());
  EXPECT_EQ(text, WorkedExampleText());
  // Sixteen rows are joined by fifteen line feeds, with none after the last row.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15);
  EXPECT_EQ(text.back(), ',');

  const TileGrid back = ReadGridText(text);
  EXPECT_EQ(back.Width(), 16);
  EXPECT_EQ(back.Height(), 16);
  EXPECT_EQ(back(14, 1), 30);
  EXPECT_EQ(back, WorkedExample());
}

TEST(GridTextTest, ForgivingFormsReadTheSame) {
  const std::string canonical = WorkedExampleText();
  std::string noLastComma;
  for (size_t i = 0; i < canonical.size(); ++i) {
    // Skips a comma only where a line or the text ends, so the separators between entries remain.
    if (canonical[i] == ',' && (i + 1 == canonical.size() || canonical[i + 1] == '\n')) continue;
    noLastComma += canonical[i];
  }
  // Blanks around every entry, none after a line's last comma.
  std::string spaced = " ";
  for (size_t i = 0; i < canonical.size(); ++i) {
    const char c = canonical[i];
    const bool lineEnd = i + 1 == canonical.size() || canonical[i + 1] == '\n';
    if (c == ',') {
      spaced += lineEnd ? "\t," : "\t, ";
    } else {
      spaced += c;
      if (c == '\n') spaced += ' ';
    }
  }
  const std::string variants[] = {
      canonical + "\n",
      "\n\n" + canonical + "\n\n\n",
      [&] {
        std::string s = canonical;
        // Inserting two line feeds before the existing one leaves three in a row, which is two
        // empty lines for the reader to skip.
        s.insert(s.find('\n'), "\n\n");  // blank lines between rows
        return s;
      }(),
      noLastComma,
      spaced,
  };
  for (const std::string& text : variants) {
    SCOPED_TRACE(text.substr(0, 60));
    EXPECT_EQ(ReadGridText(text), WorkedExample());
  }
}

TEST(GridTextTest, SizeComesFromTheFirstLineAndExtraEntriesAreIgnored) {
  const TileGrid grid = ReadGridText("1,2,\n3,4,5,6,\n+7,-8,");
  ASSERT_EQ(grid.Width(), 2);
  ASSERT_EQ(grid.Height(), 3);
  EXPECT_EQ(grid(0, 1), 3);
  EXPECT_EQ(grid(1, 1), 4);
  EXPECT_EQ(grid(0, 2), 7);
  EXPECT_EQ(grid(1, 2), -8);
}

TEST(GridTextTest, EmptyGridWritesAndReadsAsTheEmptyText) {
  EXPECT_EQ(WriteGridText(TileGrid()), "");
  EXPECT_TRUE(ReadGridText("").Empty());
  EXPECT_TRUE(ReadGridText("\n\n").Empty());
}

TEST(GridTextTest, BadTextFailsNamingThePlace) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  const Case cases[] = {
      {"1,2,3,\n4,5,", "line 1 has 2 entries, fewer than the 3 of line 0"},
      {"1,2,\n3,x,", "line 1 entry 1: \"x\" is not a decimal integer"},
      {"1,2 3,", "entry 1: \"2 3\" is not a decimal integer"},
      {"1,0x10,", "\"0x10\" is not a decimal integer"},
      {"1,2147483648,", "\"2147483648\" is outside the 32-bit range"},
      {"1,2,\r\n3,4,\r", "line 0 entry 2: \"\\x0d\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadGridText(c.text);
      ADD_FAILURE() << "read";
    } catch (const LevelFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
  // Both extremes have ten digits, more than the fast parser takes, so they reach ParseInt32.
  EXPECT_EQ(ReadGridText("-2147483648,2147483647,")(0, 0), INT32_MIN);
}

TEST(GridTextTest, AWideFirstLineOverManyShortLinesFailsWithoutAHugeGrid) {
  // Under half a megabyte of text (about a kilobyte packed) whose size from
  // the first line and the line count would be 10^10 cells.
  constexpr int kSide = 100000;
  std::string text;
  for (int i = 0; i < kSide; ++i) text += "1,";
  for (int i = 1; i < kSide; ++i) text += "\n1";
  try {
    ReadGridText(text);
    ADD_FAILURE() << "read";
  } catch (const LevelFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("line 1 has 1 entry, fewer than the 100000 of line 0"), std::string::npos)
        << e.what();
  }
}

TEST(GridTextTest, AFailedReadKeepsTheRecordsGrid) {
  MapData level;
  level.MapTildDatasFromStr(WorkedExampleText());
  // The second line is one entry short, so the read throws after codes have already been parsed;
  // none of them may reach the record.
  EXPECT_THROW(level.MapTildDatasFromStr("1,2,\n3,"), LevelFormatError);
  EXPECT_EQ(level.mapTileDatas, WorkedExample());
  EXPECT_EQ(level.MapTildDatasToStr(), WorkedExampleText());
}

TEST(GridTextTest, RandomGridsReadBackEqual) {
  // The fixed seed repeats the same grids on every run, so a failure can be reproduced.
  Random::InitState(2024);
  for (int round = 0; round < 50; ++round) {
    const int width = Random::Range(1, 20);
    const int height = Random::Range(1, 20);
    TileGrid grid(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // A non-empty code is a multiple of ten plus a small digit: draws of 12 and 3 give 123.
        grid(x, y) = Random::Range(0, 4) == 0 ? kEmptyCell : Random::Range(0, 18) * 10 + Random::Range(0, 4);
      }
    }
    ASSERT_EQ(ReadGridText(WriteGridText(grid)), grid);
  }
}

}  // namespace
}  // namespace leapgrid
