// Where the statistics server is and what an application calls itself there.
#pragma once

#include <string>

namespace leapgrid {

// The build's statistics server base address and test server address.
std::string StatsServerUrl();
std::string StatsTestServerUrl();
// The creation time as a file time (100 ns ticks since 1601, decimal): the
// default id a scene replaces with its own.
std::string FileTimeNow();

}  // namespace leapgrid
