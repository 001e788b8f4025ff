// The static state of the simulation's components (key count, stop grounds,
// portal images, role table, pools) back to its start values: what a fresh
// process has. For tools, tests and the level server, which play many levels
// in one process, each in a new engine.
#pragma once

namespace leapgrid {

void ResetSimStatics();

}  // namespace leapgrid
