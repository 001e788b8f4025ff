#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace leapgrid::level_tool {

// The whole stream as text.
std::string ReadAll(std::istream& in);

// The text without blanks, tabs and line breaks at either end.
std::string Trim(std::string text);

// A tick text read strictly: any bad entry is an InputError naming `what`.
std::vector<int32_t> ReadTicks(const std::string& text, const char* what);

}  // namespace leapgrid::level_tool
