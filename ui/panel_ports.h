// The panels of the main scene that later modules build, as game control and
// the UI manager call them. They sit with the UI manager, which owns the
// panels and which game control builds on. Each real panel implements its
// interface; the null ones do nothing (and report themselves as not shown);
// the main scene puts "coming soon" stand-ins (ui/coming_soon.h) where a
// player can reach a panel that is not there yet.
#pragma once

#include <cstdint>
#include <string>

#include "level/tile_type.h"

namespace leapgrid {

// The in-level panel (pause, tutorial and skip buttons while a level runs).
class ScenePanelPort {
 public:
  virtual ~ScenePanelPort() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Brings the panel in step with the level just started.
  virtual void RefreshPanel() = 0;
};

// The level browser (built-in, random, own, ranked and found levels), as
// game control, the editor and the UI manager drive it.
class LevelBrowserPort {
 public:
  virtual ~LevelBrowserPort() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsActive() const = 0;
  // Page 0, item 0 (around a change of the level source).
  virtual void ResetSelectedIndex() = 0;
  // Selects level `levelIndex` of the current source.
  virtual void SetSelectedIndex(int32_t levelIndex) = 0;
  virtual void RefreshPanel() = 0;
  // Redraws the selected item (after a vote).
  virtual void RefreshSelectedItemUI() = 0;
  // Brings the own levels in step with the level server.
  virtual void RefreshCreatorLevels() = 0;
  // A level of `levelType` was won: marks it passed and unlocks the next one.
  virtual void PassAndUnlockLevel(int32_t passedLevel, LevelType levelType) = 0;
  virtual void UnLockLevel(int32_t levelIndex, LevelType levelType) = 0;
};

// The dialog that adds a server level to one of the favourite lists.
class AddLevelToFavoritePanelPort {
 public:
  virtual ~AddLevelToFavoritePanelPort() = default;
  virtual void Show(int32_t levelId) = 0;
};

// The comments of one server level (its id as text).
class CommentPanelPort {
 public:
  virtual ~CommentPanelPort() = default;
  virtual void Show(const std::string& levelId) = 0;
  // While open, switches to the thread of `levelId` (the browser's selection).
  virtual void Follow(const std::string& levelId) { (void)levelId; }
};

// The favourite lists panel (the browser for `Favorite` levels).
class FavoritePanelPort {
 public:
  virtual ~FavoritePanelPort() = default;
  virtual void Show() = 0;
};

// The collections panel (the browser for `Collection` levels).
class CollectionPanelPort {
 public:
  virtual ~CollectionPanelPort() = default;
  virtual void Show() = 0;
  virtual bool IsActive() const = 0;
  // Fetches the collections from the level server.
  virtual void GetDatas() = 0;
  // Redraws the selected level's item (after a vote).
  virtual void RefreshSelectedLevelItemUI() = 0;
};

// The settings panel; initialised once when the main scene starts.
class SettingsPanelPort {
 public:
  virtual ~SettingsPanelPort() = default;
  virtual void Init() = 0;
  virtual void Show() = 0;
};

// The account panel.
class AccountPanelPort {
 public:
  virtual ~AccountPanelPort() = default;
  virtual void Show() = 0;
  // Rebuilds the shown account facts (after logins and uploads).
  virtual void RefreshPanel() = 0;
  // Offers the password-reset mail for the address (confirmation, cool-down).
  virtual void SendAccountRecoverEmail(const std::string& email) = 0;
};

class NullScenePanel final : public ScenePanelPort {
 public:
  void Show() override {}
  void Hide() override {}
  void RefreshPanel() override {}
  static NullScenePanel& Shared();
};

class NullLevelBrowser final : public LevelBrowserPort {
 public:
  void Show() override {}
  void Hide() override {}
  bool IsActive() const override { return false; }
  void ResetSelectedIndex() override {}
  void SetSelectedIndex(int32_t levelIndex) override { (void)levelIndex; }
  void RefreshPanel() override {}
  void RefreshSelectedItemUI() override {}
  void RefreshCreatorLevels() override {}
  // Logs that the pass is not recorded.
  void PassAndUnlockLevel(int32_t passedLevel, LevelType levelType) override;
  void UnLockLevel(int32_t levelIndex, LevelType levelType) override {
    (void)levelIndex;
    (void)levelType;
  }
  static NullLevelBrowser& Shared();
};

class NullFavoritePanel final : public FavoritePanelPort {
 public:
  void Show() override {}
  static NullFavoritePanel& Shared();
};

class NullCollectionPanel final : public CollectionPanelPort {
 public:
  void Show() override {}
  bool IsActive() const override { return false; }
  void GetDatas() override {}
  void RefreshSelectedLevelItemUI() override {}
  static NullCollectionPanel& Shared();
};

class NullSettingsPanel final : public SettingsPanelPort {
 public:
  void Init() override {}
  void Show() override {}
  static NullSettingsPanel& Shared();
};

class NullAccountPanel final : public AccountPanelPort {
 public:
  void Show() override {}
  void RefreshPanel() override {}
  void SendAccountRecoverEmail(const std::string&) override {}
  static NullAccountPanel& Shared();
};

}  // namespace leapgrid
