// leapgrid: the game.
#include <iostream>

#include "app/game_program.h"
#include "app/program_options.h"

int main(int argc, char** argv) {
  leapgrid::ProgramOptions options;
  // Any code ends the program here, even 0: help returns 0, and only an empty optional starts the
  // game.
  if (auto code = leapgrid::ParseProgramOptions(argc, argv, options, std::cout, std::cerr)) return *code;
  return leapgrid::RunGame(options, std::cout, std::cerr);
}
