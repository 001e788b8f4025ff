#include "platform/render/sprite_table.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace leapgrid {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& source, const std::string& what) {
  throw SpriteTableError("sprite table " + source + ": " + what);
}

template <size_t N>
std::array<float, N> Numbers(const json& value, const std::string& source, const std::string& where) {
  if (!value.is_array() || value.size() != N) Fail(source, where + " must be a list of " + std::to_string(N) + " numbers");
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) {
    if (!value[i].is_number()) Fail(source, where + " must be a list of " + std::to_string(N) + " numbers");
    out[i] = value[i].get<float>();
    if (!std::isfinite(out[i])) Fail(source, where + " holds a number that is not finite");
  }
  return out;
}

}  // namespace

SpriteTable SpriteTable::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SpriteTableError("sprite table " + file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.parent_path(), file.string());
}

SpriteTable SpriteTable::Parse(std::string_view text, const std::filesystem::path& folder,
                               const std::string& source) {
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) Fail(source, "is not a JSON object");
  if (!root.contains("version") || !root["version"].is_number_integer() || root["version"].get<int>() != kVersion) {
    Fail(source, "version must be " + std::to_string(kVersion));
  }
  SpriteTable table;
  if (root.contains("pixelsPerUnit")) {
    const json& ppu = root["pixelsPerUnit"];
    if (!ppu.is_number() || !(ppu.get<float>() > 0.0f)) Fail(source, "pixelsPerUnit must be a positive number");
    table.pixelsPerUnit_ = ppu.get<float>();
  }
  const json& sprites = root.contains("sprites") ? root["sprites"] : json::object();
  if (!sprites.is_object()) Fail(source, "sprites must be an object");
  for (const auto& [name, entry] : sprites.items()) {
    const std::string where = "sprite \"" + name + "\"";
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string() ||
        entry["file"].get<std::string>().empty()) {
      Fail(source, where + " needs a file");
    }
    SpriteInfo info;
    info.name = name;
    info.file = folder / entry["file"].get<std::string>();
    if (entry.contains("size")) {
      auto size = Numbers<2>(entry["size"], source, where + " size");
      if (!(size[0] > 0.0f && size[1] > 0.0f)) Fail(source, where + " size must be positive");
      info.size = {size[0], size[1]};
    }
    if (entry.contains("pivot")) {
      auto pivot = Numbers<2>(entry["pivot"], source, where + " pivot");
      info.pivot = {pivot[0], pivot[1]};
    }
    if (entry.contains("border")) {
      auto border = Numbers<4>(entry["border"], source, where + " border");
      for (float b : border) {
        if (b < 0.0f) Fail(source, where + " border must not be negative");
      }
      info.border = border;
    }
    table.sprites_.emplace(name, std::move(info));
  }
  const json& animations = root.contains("animations") ? root["animations"] : json::object();
  if (!animations.is_object()) Fail(source, "animations must be an object");
  for (const auto& [name, entry] : animations.items()) {
    const std::string where = "animation \"" + name + "\"";
    if (!entry.is_object() || !entry.contains("frames") || !entry["frames"].is_array() || entry["frames"].empty()) {
      Fail(source, where + " needs frames");
    }
    SpriteAnimation animation;
    for (const json& frame : entry["frames"]) {
      if (!frame.is_string() || table.sprites_.count(frame.get<std::string>()) == 0) {
        Fail(source, where + " names a frame that is no sprite: " + frame.dump());
      }
      animation.frames.push_back(frame.get<std::string>());
    }
    if (entry.contains("fps")) {
      if (!entry["fps"].is_number() || !(entry["fps"].get<float>() > 0.0f)) Fail(source, where + " fps must be positive");
      animation.fps = entry["fps"].get<float>();
    }
    if (entry.contains("loop")) {
      if (!entry["loop"].is_boolean()) Fail(source, where + " loop must be true or false");
      animation.loop = entry["loop"].get<bool>();
    }
    table.animations_.emplace(name, std::move(animation));
  }
  return table;
}

void SpriteTable::CheckFiles() const {
  std::error_code error;
  for (const auto& [name, info] : sprites_) {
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
    const auto count = static_cast<long long>(animation->frames.size());
    auto index = static_cast<long long>(std::floor(std::max(0.0, seconds) * animation->fps));
    index = animation->loop ? index % count : std::min(index, count - 1);
    return Find(animation->frames[static_cast<size_t>(index)]);
  }
  return Find(name);
}

}  // namespace leapgrid
