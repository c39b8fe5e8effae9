#pragma once
// The level selection: one button per mission, unlocked up to the one after the highest
// completed ("LockLevels"); a button stores its mission in currentLevel and moves on to the
// vehicle selection. Back returns to the main menu and shows an ad.
#include <memory>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"

namespace quench::game {

class LevelSelection : public Behaviour {
 public:
  // Mission order; each has a Button and, as its first child, the image of the lock.
  std::vector<Ref<GameObject>> Buttons;
  AssetRef<Sprite> Empty;  ///< replaces the lock on an unlocked button
  Ref<GameObject> loadingScreenBG;
  Ref<Image> fillImage;
  // A loading bar that fills by `fakeIncrement` every `fakeTimer` seconds before the load
  // starts, instead of showing the real progress.
  bool isFakeLoadingBar = false;
  float fakeIncrement = 0.3f;
  float fakeTimer = 1.0f;  ///< (s)

  void start() override;

  // `a`: the mission number, 1 to 10.
  void LoadLevel(int a);
  void BckBtn();
  void LoadLevelWithLoading(int a);

  int unlockedUpTo() const { return unlockLevels; }

 private:
  Routine FakeLoadingBar(int a);
  int unlockLevels = 0;  ///< the highest button index unlocked
  std::shared_ptr<AsyncOperation> ao;
};

}  // namespace quench::game
