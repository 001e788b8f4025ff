// Builds the start screen ("StartPanel") on the main canvas: the title
// artwork of each language, the level-source buttons (built-in, random, own
// levels, collections), the shop, ranking, settings and account buttons, the
// tutorial video button, the collection message and the version; and the
// coins/lives bar above it ("PlayerTopData"). The UI manager wires the
// level-source and account buttons; the others are wired here: each opens
// its panel, or tells the player it is coming while no panel is plugged in.
#pragma once

namespace leapgrid {

class GameObject;
class UiManager;

void BuildStartScreen(GameObject& canvas, UiManager& ui);
// The coins and lives counters, each its button (game control shows the
// hint), the "GuideTip" marker and the pulsing number.
void BuildTopBar(GameObject& canvas, UiManager& ui);

}  // namespace leapgrid
