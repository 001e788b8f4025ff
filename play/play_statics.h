// The static state of play (the simulation's, the pause reasons, the query
// buffers) back to its start values: what a fresh process has. For tools and
// tests that play many levels in one process, each in a new engine.
#pragma once

#include <filesystem>

namespace leapgrid {

void ResetPlayStatics();

// What a fresh process starts with (play statics, application facts) and a
// save store over `saveFolder` with a fast key: the save is thrown away. For
// tests, benchmarks and tools that run the game in-process.
void ResetForThrowAwayRun(const std::filesystem::path& saveFolder);

// Only the save store part of ResetForThrowAwayRun: a fresh store over
// `saveFolder` with a fast key, as the next start of a throw-away run opens
// it; the rest of the process keeps its state.
void OpenThrowAwaySave(const std::filesystem::path& saveFolder);

}  // namespace leapgrid
