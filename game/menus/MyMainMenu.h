#pragma once
// The main menu: play, more games, rate us, exit and the sound toggle. Starts the banner,
// runs play at normal speed and keeps the screen awake.
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"

namespace quench::game {

class MyMainMenu : public Behaviour {
 public:
  Ref<Image> soundImage;
  AssetRef<Sprite> soundOn;
  AssetRef<Sprite> soundOff;
  Ref<GameObject> loadingScreenBG;
  Ref<Image> fillImage;

  void start() override;

  // The level selection, the scene after this one.
  void Play();
  void LoadTheLevel(int a);
  // The store's page of the publisher's games, and this game's page.
  void More();
  void RateUs();
  void Exit();
  void ToggleSound();

 private:
  // The two readers of "ToggleSounds" disagree on a missing key: the icon reads it as off,
  // the volume as on, so a fresh install plays sound under the "off" icon.
  void ToggleSprites();
  void CheckSounds();
  std::shared_ptr<AsyncOperation> ao;
};

}  // namespace quench::game
