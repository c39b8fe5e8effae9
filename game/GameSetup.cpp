#include "game/GameSetup.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataError.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gui/GuiSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/shell/Application.h"
#include "engine/shell/LaunchOptions.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/Autoplayer.h"
#include "game/menus/StoreConfig.h"
#include "game/mission/UIScript.h"
#include "game/state/GameConstants.h"
#include "packages/adnet/AdOverlay.h"
#include "packages/character/SceneController.h"

namespace quench::game {

void installEngineSystems(World& world, bool openAudioDevice) {
  // Physics steps first; animation, particles (which ray-cast into the stepped world) and
  // navigation follow in the late step; the canvases draw before the GUI pass.
  if (!world.findSystem<PhysicsWorld>()) world.addSystem<PhysicsWorld>();
  if (!world.findSystem<NavigationSystem>()) world.addSystem<NavigationSystem>();
  if (!world.findSystem<AnimationSystem>()) world.addSystem<AnimationSystem>();
  if (!world.findSystem<ParticleSimulation>()) world.addSystem<ParticleSimulation>();
  if (!world.findSystem<AudioSystem>()) {
    AudioSettings audio;
    audio.openDevice = openAudioDevice;
    world.addSystem<AudioSystem>(audio);
  }
  // The legacy screen texts and pictures lie under the canvases (a dialog or the loading
  // screen covers the HUD's heat number); the behaviours' GUI pass draws over both.
  if (!world.findSystem<GuiSystem>()) world.addSystem<GuiSystem>();
  if (!world.findSystem<UiSystem>()) world.addSystem<UiSystem>();
  // A shown ad covers everything, so it draws last.
  if (!world.findSystem<adnet::AdOverlay>()) world.addSystem<adnet::AdOverlay>();
}

const char* GameOptions::usage() {
  return "  --autoplay                 the autoplayer plays the running mission to its end with the\n"
         "                             player's own controls, logging what it does; the run ends\n"
         "                             with the mission\n"
         "  --record-script FILE       with --autoplay: write the input it gives as a script\n";
}

bool GameOptions::parseFlag(int argc, char** argv, int& i, std::string& error) {
  const std::string flag = argv[i];
  if (flag == "--autoplay") {
    autoplay = true;
    return true;
  }
  if (flag == "--record-script" || flag.rfind("--record-script=", 0) == 0) {
    if (flag != "--record-script") recordScript = flag.substr(16);
    else if (i + 1 < argc) recordScript = argv[++i];
    if (recordScript.empty()) error = "--record-script needs a file to write the script to";
    return true;
  }
  return false;
}

std::string checkLaunchOptions(const LaunchOptions& options) {
  if (options.level && (*options.level < 1 || *options.level > GameConstants::kLevelCount))
    return "--level " + std::to_string(*options.level) + " is not a mission; give one from 1 to " +
           std::to_string(GameConstants::kLevelCount);
  if (options.robot && (*options.robot < 1 || *options.robot > kRobotSkins))
    return "--robot " + std::to_string(*options.robot) + " is not a robot skin; give one from 1 to " +
           std::to_string(kRobotSkins);
  return "";
}

void installGame(const GameOptions& game) {
  Application::addOptionCheck(&checkLaunchOptions);
  const bool sound = game.sound;
  if (game.autoplay) {
    auto autoplayer = std::make_shared<Autoplayer>();
    std::shared_ptr<std::ofstream> recording;
    if (!game.recordScript.empty()) {
      recording = std::make_shared<std::ofstream>(game.recordScript);
      if (*recording) {
        *recording << "# Played by the autoplayer (quench --autoplay --record-script); input only.\n";
        autoplayer->recordTo(recording.get());
      } else {
        Log::error("--record-script: cannot write \"" + game.recordScript + "\"; check the folder exists and is writable");
      }
    }
    Application::addFrameHook([autoplayer, recording](World& world) { autoplayer->beforeFrame(world); });
    Application::addStartupHook(
        [autoplayer](const LaunchOptions& options, World&) {
          autoplayer->setEndsRun(!options.script);
          autoplayer->takeTemperament(options.seed);
        });
  }
  Application::addStartupHook([sound](const LaunchOptions& options, World& world) {
    installEngineSystems(world, sound && !options.headless);
    // A player's window bakes navigation meshes in the background, as it loads scenes; a script
    // or a headless run bakes in the frame that asks, to play the same on every machine.
    world.findSystem<NavigationSystem>()->setBackgroundBakes(!world.scenes().deterministicLoads());
    // Store pages, quitting and keeping the screen awake; headless runs only log addresses.
    // Which store and which game the pages are of is the build's setting, in its config file.
    StoreConfig& store = StoreConfig::current();
    // An assets folder without the file (tools, tests) keeps the defaults; a broken one is named.
    SceneLoader* loader = world.findSystem<SceneLoader>();
    if (loader && std::filesystem::exists(loader->assets().resolve(StoreConfig::kDefaultPath))) {
      try {
        store = StoreConfig::load(loader->assets());
      } catch (const DataError& e) {
        Log::error(e.message() + " The store buttons use " + store.host + " until it is mended.");
      }
    }
    if (!world.findSystem<Platform>()) {
      PlatformSettings platform = options.headless ? PlatformSettings::headless() : PlatformSettings{};
      platform.applicationId = store.package;
      platform.storeHost = store.host;
      world.addSystem<Platform>(world, platform);
    }
    // In range: checkLaunchOptions refused the run otherwise.
    if (options.level) GameConstants::currentLevel = *options.level;
    if (options.robot) GameConstants::currentRobot = *options.robot;
  });
  // The kit's scene controller hands the player's death to the mission HUD.
  character::SceneController::onPlayerDeathHandled.add([] {
    if (UIScript* hud = UIScript::instanse.get()) hud->Dia_Failed();
  });
}

}  // namespace quench::game
