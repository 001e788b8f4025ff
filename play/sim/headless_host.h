// HeadlessHost: the host of a level played without the game around it (the
// level runner, the tools, the level server's upload check, the simulation's
// tests). It keeps no lives or progress: a death or reaching the exit only
// ends the run, which the caller reads from isGameEnd and the character.
#pragma once

#include <cstdint>

#include "play/sim/sim_host.h"

namespace leapgrid {

class HeadlessHost : public SimHost {
 public:
  // The character's role (its look only).
  int32_t roleId = 0;

  void DieInLevel() override {}
  // The run is over; nothing restarts it.
  void GameRestart() override {}
  // Ends the run and hides the character, as the game does.
  void Win() override;
  int32_t RoleId() const override { return roleId; }
  void SaveRoleId(int32_t id) override { roleId = id; }

 protected:
  void Awake() override { PublishHost(); }
  void OnDestroy() override { WithdrawHost(); }
};

}  // namespace leapgrid
