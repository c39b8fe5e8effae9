#pragma once
// The menus' world: the build list of the game made in code (each scene holds one marker
// object named after it), audio without a device, the platform with a recording launcher,
// and helpers to open a scene and to run a load to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/state/GameConstants.h"
#include "tests/support/Harness.h"

namespace quench::game {

class MenuFixture : public ::testing::Test {
 protected:
  static constexpr const char* kScenes[] = {"Splash", "Main Menu", "LevelSelection", "VehicleSelection", "Story",
                                            "GamePlay"};

  MenuFixture() {
    GameConstants::resetForNewRun();
    AudioSettings audio;
    audio.openDevice = false;
    this->audio = &h.world().addSystem<AudioSystem>(audio);
    PlatformSettings p;
    p.launcher = [this](const std::string&, const std::vector<std::string>& args) {
      opened.push_back(args.empty() ? "" : args.back());
      return true;
    };
    platform = &h.world().addSystem<Platform>(h.world(), p);
    std::vector<SceneDefinition> list;
    for (const char* name : kScenes)
      list.emplace_back(name, [n = std::string(name)](World& w) { w.createObject("In " + n); });
    h.world().scenes().setBuildList(std::move(list));
  }

  // Replaces the scene at once by build index; objects made afterwards belong to it.
  void open(int index) { ASSERT_TRUE(h.world().scenes().loadNow(index)); }
  int activeScene() { return h.world().scenes().activeIndex(); }
  // Frames until the scene changes (at most `limit`); the new index.
  int runUntilSceneChanges(int limit = 30) {
    const int before = activeScene();
    for (int i = 0; i < limit && activeScene() == before; ++i) h.frames(1);
    return activeScene();
  }

  testing::Harness h;
  AudioSystem* audio = nullptr;
  Platform* platform = nullptr;
  std::vector<std::string> opened;  ///< addresses handed to the launcher
};

}  // namespace quench::game
