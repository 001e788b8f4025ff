// The static state of play's components (key count, stop grounds, portal
// images, role table, pools, pause reasons, query buffers) back to its
// start values: what a fresh process has. For tools and tests that play
// many levels in one process, each in a new engine.
#pragma once

namespace leapgrid {

void ResetPlayStatics();

}  // namespace leapgrid
