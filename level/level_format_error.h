// The error of every level text reader: a grid text, a level string (Base64,
// gzip) or a record read from JSON that is not what it should be. The message
// names what is wrong and where.
#pragma once

#include <stdexcept>

namespace leapgrid {

class LevelFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace leapgrid
