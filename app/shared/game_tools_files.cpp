/*
 * Reads, writes and copies whole files and builds two folder addresses. Both readers load raw
 * bytes through one helper, and only the text reader then changes them. Failures in reading,
 * writing and copying reach the caller as FileError, whether they began as a stream state, a store
 * exception or an error code.
 */
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/shared/game_tools.h"
#include "platform/services/content_root.h"
#include "platform/store/atomic_file.h"
#include "platform/store/data_folder.h"

namespace leapgrid {
namespace {

std::string Describe(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

template <typename Bytes>
Bytes ReadAll(const std::filesystem::path& path) {
  // Cleared first so that a failed open does not report a stale error from an earlier call.
  errno = 0;
  // Binary mode prevents newline translation, which would alter image data.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(Describe("cannot open", path));
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileError(Describe("cannot read", path));
  return bytes;
}

}  // namespace

std::string GameTools::ReadFile(const std::filesystem::path& fullPath) {
  std::string text = ReadAll<std::string>(fullPath);
  // Drops a leading UTF-8 byte order mark of three bytes; one found later in the text is kept.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

void GameTools::WriteFile(const std::filesystem::path& fullPath, std::string_view message) {
  try {
    WriteFileAtomically(fullPath, message);
  } catch (const StoreIoError& error) {
    // Translated so that callers need to catch only one exception type.
    throw FileError(error.what());
  }
}

void GameTools::CopyFile(const std::filesystem::path& oldFullPath, const std::filesystem::path& newFullPath) {
  std::error_code error;
  std::filesystem::copy_file(oldFullPath, newFullPath, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    throw FileError("cannot copy " + oldFullPath.string() + " to " + newFullPath.string() + ": " + error.message());
  }
}

std::vector<uint8_t> GameTools::ReadPNG(const std::filesystem::path& path) {
  const std::string bytes = ReadAll<std::string>(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string GameTools::StreamFilePath() { return "jar:file://" + ContentRoot().generic_string() + "!/assets/"; }

std::string GameTools::PersistentDataPath() { return "file://" + leapgrid::PersistentDataPath().generic_string() + "/"; }

}  // namespace leapgrid
