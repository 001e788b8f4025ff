#pragma once

#include <istream>
#include <string>

namespace leapgrid::level_tool {

// The whole stream as text.
std::string ReadAll(std::istream& in);

// The text without blanks, tabs and line breaks at either end.
std::string Trim(std::string text);

}  // namespace leapgrid::level_tool
