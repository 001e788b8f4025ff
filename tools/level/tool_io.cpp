#include "tools/level/tool_io.h"

#include <iterator>

namespace leapgrid::level_tool {

std::string ReadAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Trim(std::string text) {
  const char* white = " \t\r\n";
  const size_t first = text.find_first_not_of(white);
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(white);
  return text.substr(first, last - first + 1);
}

}  // namespace leapgrid::level_tool
