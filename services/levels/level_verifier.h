// LevelVerifier: the upload check of "set_level". It reads the level string
// (a 16 by 16 grid of known tile kinds), reads the replay record strictly,
// and plays the record with the game's own simulation, headless. Only a
// record that wins the level passes. What passes comes back in canonical
// form: the grid text, the level string made from it, the digest behind the
// duplicate test, and the run's length in steps.
//
// The simulation keeps process-wide state, so runs are one at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace leapgrid::services::levels {

struct VerifiedLevel {
  std::string gridText;
  std::string levelStr;
  // SHA-256 of the grid text, in hexadecimal.
  std::string gridHash;
  std::vector<int32_t> ticks;
  std::string record;
  // Fixed steps of the winning run.
  int32_t steps = 0;
};

// A level string's grid in canonical form; throws WireError(kLevelStrError).
struct CheckedGrid {
  std::string gridText;
  std::string gridHash;
};
CheckedGrid CheckLevelStr(std::string_view levelStr);

class LevelVerifier {
 public:
  // Steps a winning run may take (100 s of play).
  static constexpr int32_t kMaxSteps = 5000;
  // Jumps a record may hold.
  static constexpr size_t kMaxTicks = 2000;

  // `contentRoot` holds the tile catalogue the simulation builds from.
  explicit LevelVerifier(std::filesystem::path contentRoot);

  // Plays `record` on the checked grid (CheckLevelStr). Throws
  // WireError(kRecordVerifyFailed) for a record that does not parse or does not win.
  VerifiedLevel Verify(CheckedGrid grid, std::string_view record) const;

 private:
  std::filesystem::path contentRoot_;
  mutable std::mutex mutex_;
};

}  // namespace leapgrid::services::levels
