/*
 * Reads the grid once, sorting the positions of well-formed cells into one list per tile kind, and
 * then runs the level rules over those lists. ReadCells has to come first, because the start,
 * exit, portal and key checks see only what it collected. Each check appends to one shared
 * findings list, so the order of calls in Run is the order of the result. No finding stops the
 * run, so one pass reports several faults together.
 */
#include "level/level_lint.h"

#include <fmt/format.h>

#include <algorithm>

#include "level/tile_type.h"

namespace leapgrid {
namespace {

struct Cell {
  int32_t x;
  int32_t y;
};

// A code is kind times ten plus turn: 163 is kind 16, turn 3. Division truncates towards zero, so
// -7 would give kind 0; callers rule out negative codes first.
int32_t KindOf(int32_t code) { return code / 10; }

// A position outside the grid is no kind at all, which lets callers ask about neighbours without
// checking bounds.
bool IsKind(const TileGrid& grid, int32_t x, int32_t y, TileType type) {
  if (x < 0 || y < 0 || x >= grid.Width() || y >= grid.Height()) return false;
  const int32_t code = grid(x, y);
  return code != kEmptyCell && code >= 0 && KindOf(code) == static_cast<int32_t>(type);
}

// Ground on all four sides: the character's body cannot reach the cell. The
// level's edge is open, so a cell on it is never walled in.
bool WalledIn(const TileGrid& grid, Cell c) {
  return IsKind(grid, c.x - 1, c.y, TileType::Ground) && IsKind(grid, c.x + 1, c.y, TileType::Ground) &&
         IsKind(grid, c.x, c.y - 1, TileType::Ground) && IsKind(grid, c.x, c.y + 1, TileType::Ground);
}

std::string CellList(const std::vector<Cell>& cells) {
  std::string out;
  for (const Cell& c : cells) out += fmt::format("{}({}, {})", out.empty() ? "" : ", ", c.x, c.y);
  return out;
}

class Linter {
 public:
  explicit Linter(const TileGrid& grid) : grid_(grid) {}

  std::vector<LintFinding> Run() {
    // The remaining checks still run after a size error; they use the grid's own width and height,
    // so they stay within it.
    if (grid_.Width() != kMapWidth || grid_.Height() != kMapHeight) {
      Error("grid-size", fmt::format("the grid is {} by {}; levels are {} by {}", grid_.Width(), grid_.Height(),
                                     kMapWidth, kMapHeight));
    }
    ReadCells();
    ExactlyOne(TileType::BirthPoint, "birth-point", "start (birth point)");
    ExactlyOne(TileType::WinPoint, "win-point", "exit (win point, also the door the keys open)");
    CheckPortals();
    for (const Cell& c : Cells(TileType::WinPoint)) {
      if (WalledIn(grid_, c)) Error("exit-walled-in", fmt::format("the exit at ({}, {}) is walled in by ground", c.x, c.y), c);
    }
    for (const Cell& c : Cells(TileType::Key)) {
      if (WalledIn(grid_, c)) Error("key-walled-in", fmt::format("the key at ({}, {}) is walled in by ground", c.x, c.y), c);
    }
    CheckGroundBelowStart();
    // A member is not moved implicitly on return, hence the explicit move. It empties findings_
    // while cells_ stays filled, so Run is meant for one call per Linter.
    return std::move(findings_);
  }

 private:
  void ReadCells() {
    for (int32_t y = 0; y < grid_.Height(); ++y) {
      for (int32_t x = 0; x < grid_.Width(); ++x) {
        const int32_t code = grid_(x, y);
        if (code == kEmptyCell) continue;
        const Cell cell{x, y};
        // The sign needs its own test: -7 % 10 is -7, which is not above 3. For 45 the remainder 5
        // is no turn.
        if (code < 0 || code % 10 > 3) {
          Error("bad-code", fmt::format("cell ({}, {}) holds {}, which is no kind and turn", x, y, code), cell);
        } else if (!IsKnownTileType(KindOf(code))) {
          Error("unknown-kind",
                fmt::format("cell ({}, {}) holds kind {}, newer than this game (highest {})", x, y, KindOf(code),
                            kMaxTileTypeValue),
                cell);
        } else if (KindOf(code) == static_cast<int32_t>(TileType::None)) {
          Error("none-kind", fmt::format("cell ({}, {}) holds the None kind, which no tile draws", x, y), cell);
        } else {
          // The kind is used directly as an array index, so the known-kind test above must stay
          // ahead of this: code 180 would ask for list 18. Cells are added row by row from y = 0,
          // and from x = 0 within a row.
          cells_[static_cast<size_t>(KindOf(code))].push_back(cell);
        }
      }
    }
  }

  const std::vector<Cell>& Cells(TileType type) const { return cells_[static_cast<size_t>(type)]; }

  // The finding points at the second cell in reading order, the first one too many: starts at (1,
  // 1) and (3, 1) are reported at (3, 1), while the message lists both.
  void ExactlyOne(TileType type, const std::string& check, const std::string& what) {
    const std::vector<Cell>& cells = Cells(type);
    if (cells.empty()) Error("no-" + check, fmt::format("the level has no {}", what));
    if (cells.size() > 1) {
      Error("several-" + check + "s", fmt::format("the level has {} of its {}: {}", cells.size(), what, CellList(cells)),
            cells[1]);
    }
  }

  // No portals and exactly two both pass. With more, the finding points at the third in reading
  // order.
  void CheckPortals() {
    const std::vector<Cell>& portals = Cells(TileType::Portal);
    if (portals.size() == 1) {
      Error("lone-portal", fmt::format("the portal at {} has no partner", CellList(portals)), portals[0]);
    } else if (portals.size() > 2) {
      Error("third-portal",
            fmt::format("the level has {} portals ({}); portals come in one pair", portals.size(), CellList(portals)),
            portals[2]);
    }
  }

  // A start that is not turned upside down needs something under it to run on.
  void CheckGroundBelowStart() {
    for (const Cell& start : Cells(TileType::BirthPoint)) {
      bool any = false;
      // Any non-empty cell lower in the column counts, whatever its kind and however far down. A
      // start on row 0 has no rows to scan and gets the warning.
      for (int32_t y = 0; y < start.y && !any; ++y) any = grid_(start.x, y) != kEmptyCell;
      if (!any) {
        findings_.push_back({LintSeverity::Warning, "nothing-below-start",
                             fmt::format("nothing is below the start at ({}, {}): the character falls out of the level",
                                         start.x, start.y),
                             start.x, start.y});
      }
    }
  }

  // The default cell of -1, -1 marks a finding about the whole level, such as a missing exit.
  void Error(const std::string& check, std::string message, Cell cell = {-1, -1}) {
    findings_.push_back({LintSeverity::Error, check, std::move(message), cell.x, cell.y});
  }

  // Held by reference, so the grid must outlive the Linter; LintLevel uses it up within one
  // expression.
  const TileGrid& grid_;
  std::vector<Cell> cells_[kTileTypes.size()];
  std::vector<LintFinding> findings_;
};

}  // namespace

std::vector<LintFinding> LintLevel(const TileGrid& grid) { return Linter(grid).Run(); }

bool HasLintErrors(const std::vector<LintFinding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const LintFinding& f) { return f.severity == LintSeverity::Error; });
}

}  // namespace leapgrid
