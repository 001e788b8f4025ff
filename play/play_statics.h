// The static state of play (the simulation's, the pause reasons, the query
// buffers) back to its start values: what a fresh process has. For tools and
// tests that play many levels in one process, each in a new engine.
#pragma once

namespace leapgrid {

void ResetPlayStatics();

}  // namespace leapgrid
