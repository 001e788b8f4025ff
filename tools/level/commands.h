// The subcommands of leapgrid-level, one file each. A command reports bad input
// by throwing; main prints the message on one line and exits with kBadInput.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace leapgrid::level_tool {

inline constexpr int kBadInput = 2;
// A check that ran but did not end in a win.
inline constexpr int kNotWon = 1;

// lint found errors in the level.
inline constexpr int kLintErrors = 1;

// The longest run a command plays: 10 million steps are 55 hours of play.
inline constexpr int32_t kMaxRunSteps = 10'000'000;

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by a command that ran to its end and wants main to exit with `code`.
struct ExitWith {
  int code;
};

void AddCheckCommand(CLI::App& app);
void AddDecodeCommand(CLI::App& app);
void AddEncodeCommand(CLI::App& app);
void AddLintCommand(CLI::App& app);
void AddSolveCommand(CLI::App& app);
void AddTicksCommand(CLI::App& app);

}  // namespace leapgrid::level_tool
