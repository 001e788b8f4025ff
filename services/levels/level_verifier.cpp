/*
 * Splits the upload check in two so that the cheap half can run alone: CheckLevelStr unpacks a
 * level string into grid text and its hash, and LevelVerifier::Verify replays a record on that
 * result. Bad input leaves either half as a WireError, kLevelStrError from the first and
 * kRecordVerifyFailed from the second. What Verify returns is rebuilt from parsed values, not
 * copied from the client's strings.
 */
#include "services/levels/level_verifier.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <charconv>
#include <exception>

#include "level/compress_string.h"
#include "level/map_data.h"
#include "level/map_record.h"
#include "level/map_tile_data.h"
#include "level/tile_grid.h"
#include "level/tile_type.h"
#include "platform/base/utf8.h"
#include "play/sim/level_runner.h"
#include "services/levels/wire.h"

namespace leapgrid::services::levels {

namespace {

// A grid text of 16 lines of 16 codes is under 1 kB.
constexpr size_t kMaxGridTextBytes = 16 * 1024;

// Gives 64 lower-case digits, two per byte; the zero padding keeps byte 10 as "0a", so the length
// never varies.
std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

// A cell is kind * 10 plus a last digit from 0 to 3: 23 is kind 2 with digit 3, while 7 (kind 0)
// and 14 (digit 4) are refused.
bool IsLevelCell(int32_t code) {
  if (code == kEmptyCell) return true;
  if (code < 0) return false;
  const int32_t kind = code / 10;
  return kind > 0 && IsKnownTileType(kind) && code % 10 <= 3;
}

// Decimal ticks separated by commas, each from 0 up, never going back.
std::vector<int32_t> ParseRecord(std::string_view text) {
  std::vector<int32_t> ticks;
  // An empty record is valid and means no jumps at all.
  if (text.empty()) return ticks;
  size_t start = 0;
  // The bound is inclusive so that a trailing comma yields one more, empty piece and is refused:
  // "5," fails, "5,5" passes.
  while (start <= text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    const std::string_view piece = text.substr(start, end - start);
    int32_t tick = -1;
    const auto [at, error] = std::from_chars(piece.data(), piece.data() + piece.size(), tick);
    if (piece.empty() || error != std::errc() || at != piece.data() + piece.size() || tick < 0 ||
        (!ticks.empty() && tick < ticks.back()) || ticks.size() == LevelVerifier::kMaxTicks) {
      throw WireError(codes::kRecordVerifyFailed);
    }
    ticks.push_back(tick);
    start = end + 1;
  }
  return ticks;
}

}  // namespace

CheckedGrid CheckLevelStr(std::string_view levelStr) {
  MapData level;
  try {
    const std::string text = CompressString::GetDatasetByString(levelStr, kMaxGridTextBytes);
    level.MapTildDatasFromStr(text);
  } catch (const std::exception&) {
    // Unpacking and parsing failures of every kind end up as the one code the client gets.
    throw WireError(codes::kLevelStrError);
  }
  const TileGrid& grid = level.mapTileDatas;
  if (grid.Width() != kMapWidth || grid.Height() != kMapHeight) throw WireError(codes::kLevelStrError);
  for (int32_t y = 0; y < grid.Height(); ++y) {
    for (int32_t x = 0; x < grid.Width(); ++x) {
      if (!IsLevelCell(grid(x, y))) throw WireError(codes::kLevelStrError);
    }
  }
  CheckedGrid checked;
  // Hashing the text written back from the parsed grid, not the input, gives equal grids equal
  // hashes however their strings were compressed.
  checked.gridText = level.MapTildDatasToStr();
  checked.gridHash = Sha256Hex(checked.gridText);
  return checked;
}

LevelVerifier::LevelVerifier(std::filesystem::path contentRoot) : contentRoot_(std::move(contentRoot)) {}

// The cells are not checked again here, so `grid` has to come from CheckLevelStr.
VerifiedLevel LevelVerifier::Verify(CheckedGrid grid, std::string_view record) const {
  VerifiedLevel verified;
  verified.ticks = ParseRecord(record);
  MapData level;
  level.MapTildDatasFromStr(grid.gridText);
  LevelRunOptions options;
  options.record = verified.ticks;
  options.maxSteps = kMaxSteps;
  options.contentRoot = contentRoot_;
  LevelRunResult result;
  {
    // Only the run itself is under the lock; parsing and packing of other uploads can go on
    // meanwhile.
    std::lock_guard lock(mutex_);
    result = RunLevel(level, options);
  }
  if (result.outcome != RunOutcome::Win) throw WireError(codes::kRecordVerifyFailed);
  verified.steps = result.steps;
  verified.record = MapRecord::TickToStr(verified.ticks);
  verified.gridText = std::move(grid.gridText);
  verified.gridHash = std::move(grid.gridHash);
  // Reads verified.gridText because grid.gridText was moved from just above.
  verified.levelStr = CompressString::GetStringByDataset(verified.gridText);
  return verified;
}

}  // namespace leapgrid::services::levels
