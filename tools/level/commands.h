// The subcommands of leapgrid-level, one file each. A command reports bad input
// by throwing; main prints the message on one line and exits with kBadInput.
#pragma once

#include <CLI/CLI.hpp>

#include <stdexcept>
#include <string>

namespace leapgrid::level_tool {

inline constexpr int kBadInput = 2;

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void AddDecodeCommand(CLI::App& app);
void AddEncodeCommand(CLI::App& app);
void AddTicksCommand(CLI::App& app);

}  // namespace leapgrid::level_tool
