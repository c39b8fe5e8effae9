#pragma once
#include <string>

namespace quench {
class World;
struct LaunchOptions;
}

namespace quench::game {

// The engine systems a game world runs on (physics, navigation, animation, particles, audio,
// UI and the GUI pass); the window adds rendering. Systems already there are kept.
void installEngineSystems(World& world, bool openAudioDevice);

// Plugs the game into the application before it runs: --level and --robot become the
// mission state and the kit's player-death handling opens the HUD's failure dialog. (The
// mission fields reach the state dump through their own description, in GameConstants.cpp.)
// The game's own flags, beside the engine's and the window's.
struct GameOptions {
  bool sound = true;      ///< false keeps the audio device closed (--no-sound, headless runs)
  bool autoplay = false;  ///< --autoplay: the autoplayer plays every mission that runs
  std::string recordScript;  ///< --record-script FILE: the autoplayer's input, written as a script

  // Takes the game's flag at argv[i] (and its value, moving i on); false if it is not one.
  // A flag missing its value sets `error`.
  bool parseFlag(int argc, char** argv, int& i, std::string& error);
  static const char* usage();
};
void installGame(const GameOptions& options);

// The robot skins the mission scene carries (GamePlayScript.playerTextures); --robot picks one.
inline constexpr int kRobotSkins = 4;
// --level outside 1..10 or --robot outside 1..kRobotSkins: the message that refuses the run
// (exit status 2); empty when they are fine. installGame registers it with the application.
std::string checkLaunchOptions(const LaunchOptions& options);

}  // namespace quench::game
