/*
 * Measures nesting in one pass with a counter instead of recursion, so the check itself uses no
 * more stack on deep text.
 */
#include "platform/base/json_text.h"

#include <algorithm>

namespace leapgrid {

size_t JsonNestingDepth(std::string_view text, size_t limit) {
  size_t depth = 0;
  size_t deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        deepest = std::max(deepest, ++depth);
        if (deepest > limit) return deepest;
        break;
      case ']':
      case '}':
        // Closers without an opener are ignored, since the unsigned depth would wrap below zero;
        // "]]]][[" stays at 0, then reaches 2.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

}  // namespace leapgrid
