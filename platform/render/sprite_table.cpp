/*
 * Builds the table of sprites and animations from a manifest and answers lookups by name. Load and
 * Parse both end in FromManifest, which joins each file to the art root and peeks into it for the
 * picture's own shape. A file that cannot be read only leaves that shape at zero, so a missing
 * picture surfaces in the separate CheckFiles pass. Resolve tries animations first and turns a
 * time into a frame name, which it looks up as a sprite.
 */
#include "platform/render/sprite_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace leapgrid {
SpriteTable SpriteTable::Load(const std::filesystem::path& file) { return FromManifest(ReadSpriteManifest(file)); }

SpriteTable SpriteTable::Parse(std::string_view text, const std::filesystem::path& folder,
                               const std::string& source) {
  return FromManifest(ParseSpriteManifest(text, source, folder));
}

namespace {

// The value of attribute `name` in the element text `element`, or empty.
std::string Attribute(const std::string& element, const std::string& name) {
  for (size_t at = element.find(name); at != std::string::npos; at = element.find(name, at + 1)) {
    // White space must precede the name, so the "width" inside stroke-width="3" is passed over and
    // the search goes on to a real width attribute.
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(element[at - 1]));
    size_t p = at + name.size();
    while (p < element.size() && std::isspace(static_cast<unsigned char>(element[p]))) ++p;
    if (!starts || p >= element.size() || element[p] != '=') continue;
    ++p;
    while (p < element.size() && std::isspace(static_cast<unsigned char>(element[p]))) ++p;
    if (p >= element.size() || (element[p] != '"' && element[p] != '\'')) continue;
    // The value ends at the same kind of quote that opened it, so the other kind may appear
    // inside.
    const size_t end = element.find(element[p], p + 1);
    if (end == std::string::npos) return {};
    return element.substr(p + 1, end - p - 1);
  }
  return {};
}

float Length(const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // strtof stops at the first character that is no number, so "40px" gives 40. Missing, zero,
  // negative and non-finite values all become 0, which ReadPictureSize takes as not given.
  return end != text.c_str() && std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

}  // namespace

Vector2 SpriteTable::ReadPictureSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // Cut to the bytes really read, since a short file leaves the rest of the buffer as padding.
  head.resize(static_cast<size_t>(in.gcount()));
  const size_t start = head.find("<svg");
  if (start == std::string::npos) return {};
  const size_t end = head.find('>', start);
  const std::string element = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
  Vector2 size{Length(Attribute(element, "width")), Length(Attribute(element, "height"))};
  // Both sides are needed; with only one, the viewBox decides. "0 0 64 128" skips the origin and
  // gives 64 by 128.
  if (size.x > 0.0f && size.y > 0.0f) return size;
  std::istringstream box(Attribute(element, "viewBox"));
  float x = 0.0f;
  float y = 0.0f;
  if (box >> x >> y >> size.x >> size.y && size.x > 0.0f && size.y > 0.0f) return size;
  return {};
}

SpriteTable SpriteTable::FromManifest(const SpriteManifest& manifest) {
  SpriteTable table;
  table.pixelsPerUnit_ = manifest.pixelsPerUnit;
  for (const auto& [name, entry] : manifest.sprites) {
    SpriteInfo info;
    info.name = name;
    info.file = manifest.artRoot / entry.file;
    info.size = {entry.size[0], entry.size[1]};
    info.pivot = {entry.pivot[0], entry.pivot[1]};
    info.border = entry.border;
    info.maxPixels = entry.maxPixels;
    info.pictureSize = ReadPictureSize(info.file);
    table.sprites_.emplace(name, std::move(info));
  }
  table.animations_ = manifest.animations;
  return table;
}

void SpriteTable::CheckFiles() const {
  std::error_code error;
  for (const auto& [name, info] : sprites_) {
    // The error_code overload returns false instead of throwing its own exception, so an
    // unreadable path is also reported by sprite name.
    if (!std::filesystem::is_regular_file(info.file, error)) {
      throw SpriteTableError("sprite \"" + name + "\": file " + info.file.string() + " is missing");
    }
  }
}

const SpriteInfo* SpriteTable::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

const SpriteAnimation* SpriteTable::FindAnimation(std::string_view name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : &it->second;
}

const SpriteInfo* SpriteTable::Resolve(std::string_view name, double seconds) const {
  if (const SpriteAnimation* animation = FindAnimation(name)) {
    // Written as a negation so that a NaN rate is refused too.
    if (animation->frames.empty() || !(animation->fps > 0.0f)) return nullptr;
    const auto count = static_cast<long long>(animation->frames.size());
    auto index = static_cast<long long>(std::floor(std::max(0.0, seconds) * animation->fps));
    // Two frames at 10 fps after 0.25 s give index 2: looping wraps it to 0, otherwise it stays on
    // the last frame, 1.
    index = animation->loop ? index % count : std::min(index, count - 1);
    // Find, not Resolve: a frame must name a sprite, and a name that is no sprite gives null.
    return Find(animation->frames[static_cast<size_t>(index)]);
  }
  return Find(name);
}

}  // namespace leapgrid
