// A save store pointed at a throw-away folder, with a cheap key derivation, a
// manual real-time clock and the load-error tip captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shared/game_tools.h"
#include "data/game_data_manager.h"
#include "platform/base/log.h"
#include "platform/store/atomic_file.h"
#include "platform/store/scoped_temp_folder.h"

namespace leapgrid {

inline constexpr uint32_t kTestKdfIterations = 1000;

class SaveStoreTest : public ::testing::Test {
 public:
  void SetUp() override {
    PointStoreAtFolder();
    GameDataManager::SetRealtimeClock([this] { return realtime; });
    GameDataManager::showLoadErrorTip = [this](const std::string& text) { tips.push_back(text); };
    GameTools::ResetPauseState();
    logWasEnabled_ = log::IsEnabled();
    log::SetEnabled(false);
  }

  void TearDown() override {
    log::SetEnabled(logWasEnabled_);
    GameDataManager::SetRealtimeClock({});
    GameDataManager::showLoadErrorTip = {};
    GameTools::ResetPauseState();
  }

  void PointStoreAtFolder() {
    GameDataManager::ResetStore(folder.path());
    GameDataManager::settings.kdfIterations = kTestKdfIterations;
  }

  // The app closed and started again: memory gone, the same folder.
  void Restart() {
    PointStoreAtFolder();
    GameDataManager::GameStartLoadData();
  }

  std::string SavePath() const { return GameDataManager::GetRealFullPath(); }

  // The file on disk once the writes handed over have landed.
  std::optional<std::string> FileBytes() const {
    GameDataManager::FinishWriting();
    return ReadWholeFile(SavePath());
  }

  // The file on disk (as FileBytes) read by a separate serializer.
  SaveFile::Document FileDocument() const {
    GameDataManager::FinishWriting();
    SaveSettings settings = GameDataManager::settings;
    settings.encrypt = true;
    SaveFile file;
    file.LoadFromDisk(settings);
    return file.document();
  }

  // Writes `document` as the save file, encrypted under `password`.
  void WriteFile(const SaveFile::Document& document, const std::string& password) const {
    SaveSettings settings = GameDataManager::settings;
    settings.password = password;
    SaveFile file;
    for (const auto& [key, value] : document.items()) file.Save(key, value);
    file.StoreToDisk(settings);
  }

  ScopedTempFolder folder{"leapgrid-save"};
  float realtime = 0;
  std::vector<std::string> tips;

 private:
  bool logWasEnabled_ = true;
};

}  // namespace leapgrid
