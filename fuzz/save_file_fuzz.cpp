// The save file: the input is read as the bytes of an encrypted file, and again
// as the plain document inside one (encrypted here under the build's password,
// since forged bytes never pass the authentication). A document that decrypts
// is read into every record and written back, as the game's first flush does.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "build_settings.h"
#include "data/game_data_manager.h"
#include "data/save_cache.h"
#include "platform/base/log.h"
#include "platform/store/save_cipher.h"
#include "platform/store/save_file.h"

namespace {

using namespace leapgrid;

// Key rounds a header may ask for within the build's bound are lowered so that
// every run stays fast; counts above the bound stay as they are.
std::string WithCheapKey(std::string_view bytes) {
  std::string file(bytes);
  if (file.size() < 10) return file;
  uint32_t rounds = 0;
  for (int i = 0; i < 4; ++i) rounds |= static_cast<uint32_t>(static_cast<unsigned char>(file[6 + i])) << (8 * i);
  if (rounds > 1000 && rounds <= kMaxKdfIterations) {
    for (int i = 0; i < 4; ++i) file[6 + i] = static_cast<char>(1000 >> (8 * i));
  }
  return file;
}

void LoadRecords(const std::string& plain) {
  const SaveFile::Document document = ParseSaveDocument(plain);
  GameDataManager::ResetStore("/nonexistent-leapgrid-fuzz");
  for (const auto& [key, value] : document.items()) save_cache::Copy().Save(key, value);
  save_cache::LoadEveryKey();
  GameDataManager::ThisGameSave();
  SaveSettings settings;
  settings.encrypt = false;
  save_cache::Copy().Serialize(settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  log::SetEnabled(false);
  static SaveCipher cipher;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    LoadRecords(cipher.Decrypt(WithCheapKey(input), build::kSavePassword));
  } catch (const std::exception&) {
  }
  try {
    const std::string file = cipher.Encrypt(input, build::kSavePassword, 1000);
    LoadRecords(cipher.Decrypt(file, build::kSavePassword));
  } catch (const std::exception&) {
  }
  return 0;
}
