#pragma once

namespace quench::game {

// Plugs the game into the application before it runs: --level and --robot become the
// mission state, and the state dump shows the mission fields under "statics"/"GameConstants".
void installGame();

}  // namespace quench::game
