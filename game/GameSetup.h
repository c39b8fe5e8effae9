#pragma once

namespace quench {
class World;
}

namespace quench::game {

// The engine systems a game world runs on (physics, navigation, animation, particles, audio,
// UI and the GUI pass); the window adds rendering. Systems already there are kept.
void installEngineSystems(World& world, bool openAudioDevice);

// Plugs the game into the application before it runs: --level and --robot become the
// mission state, the kit's player-death handling opens the HUD's failure dialog, and the
// state dump shows the mission fields under "statics"/"GameConstants".
// The game's own flags, beside the engine's and the window's.
struct GameOptions {
  bool sound = true;      ///< false keeps the audio device closed (--no-sound, headless runs)
  bool autoplay = false;  ///< --autoplay: the autoplayer plays every mission that runs
  static const char* usage();
};
void installGame(const GameOptions& options);

}  // namespace quench::game
