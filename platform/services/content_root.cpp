/*
 * Picks the content folder anew on each call, preferring a non-empty environment variable over the
 * compiled-in default, and joins relative paths to it.
 */
#include "platform/services/content_root.h"

#include <cstdlib>

namespace leapgrid {

std::filesystem::path ContentRoot() {
  const char* fromEnvironment = std::getenv("LEAPGRID_CONTENT_DIR");
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') return std::filesystem::path(fromEnvironment);
  return std::filesystem::path(LEAPGRID_DEFAULT_CONTENT_DIR);
}

std::filesystem::path ContentPath(std::string_view relative) { return ContentRoot() / std::filesystem::path(relative); }

}  // namespace leapgrid
