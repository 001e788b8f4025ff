#include "platform/tilemap/ground_outline.h"

#include <algorithm>
#include <map>
#include <set>

namespace leapgrid {
namespace {

struct Edge {
  GridCell from;
  GridCell to;  // a corner point, in cell units
  int dx;
  int dy;
};

// Turn from direction a to b: +1 left, 0 straight, -1 right.
int Turn(int ax, int ay, int bx, int by) {
  int cross = ax * by - ay * bx;
  return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

}  // namespace

std::vector<std::vector<Vector2>> GroundOutlines(std::span<const GridCell> solidCells, Vector2 cellSize) {
  std::set<GridCell> solid(solidCells.begin(), solidCells.end());
  auto isSolid = [&](int x, int y) { return solid.count({x, y}) != 0; };

  // Every side between a solid and an empty cell, running with the solid on its left.
  std::vector<Edge> edges;
  for (const GridCell& c : solid) {
    int x = c.x;
    int y = c.y;
    if (!isSolid(x, y - 1)) edges.push_back({{x, y}, {x + 1, y}, 1, 0});
    if (!isSolid(x + 1, y)) edges.push_back({{x + 1, y}, {x + 1, y + 1}, 0, 1});
    if (!isSolid(x, y + 1)) edges.push_back({{x + 1, y + 1}, {x, y + 1}, -1, 0});
    if (!isSolid(x - 1, y)) edges.push_back({{x, y + 1}, {x, y}, 0, -1});
  }
  std::multimap<GridCell, size_t> startingAt;
  for (size_t i = 0; i < edges.size(); ++i) startingAt.emplace(edges[i].from, i);

  // Each edge continues with the edge leaving its end; where two leave (cells
  // touching at a corner) the left turn keeps hugging the same cell.
  auto next = [&](size_t i) {
    const Edge& e = edges[i];
    auto [first, last] = startingAt.equal_range(e.to);
    size_t best = first->second;
    int bestTurn = -2;
    for (auto it = first; it != last; ++it) {
      const Edge& n = edges[it->second];
      int turn = Turn(e.dx, e.dy, n.dx, n.dy);
      if (n.dx == -e.dx && n.dy == -e.dy) turn = -2;  // never straight back
      if (turn > bestTurn) {
        bestTurn = turn;
        best = it->second;
      }
    }
    return best;
  };

  std::vector<std::vector<Vector2>> loops;
  std::vector<bool> used(edges.size(), false);
  std::vector<size_t> chain;
  for (size_t start = 0; start < edges.size(); ++start) {
    if (used[start]) continue;
    chain.clear();
    for (size_t i = start; !used[i]; i = next(i)) {
      used[i] = true;
      chain.push_back(i);
    }
    // Keep only the corners: points where the direction changes.
    std::vector<Vector2> loop;
    for (size_t k = 0; k < chain.size(); ++k) {
      const Edge& in = edges[chain[(k + chain.size() - 1) % chain.size()]];
      const Edge& out = edges[chain[k]];
      if (in.dx == out.dx && in.dy == out.dy) continue;
      loop.push_back({static_cast<float>(out.from.x) * cellSize.x, static_cast<float>(out.from.y) * cellSize.y});
    }
    loops.push_back(std::move(loop));
  }
  return loops;
}

}  // namespace leapgrid
