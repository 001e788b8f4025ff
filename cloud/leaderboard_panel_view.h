// Builds the leaderboard panel (LeaderboardPanel) on the main canvas, hidden,
// and registers its row template.
#pragma once

namespace leapgrid {

class GameObject;
class LeaderboardPanel;

LeaderboardPanel& BuildLeaderboardPanel(GameObject& canvas);

}  // namespace leapgrid
