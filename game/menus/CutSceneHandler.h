#pragma once
// The story cut-scene's steps, called by the scene's timeline and its skip and back buttons:
// the doctor is alarmed and shot, the story texts are typed one after another, and after the
// last one the mission loads.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/menus/TextTyper.h"

namespace quench::game {

class CutSceneHandler : public Behaviour {
 public:
  Ref<GameObject> Doctor;  ///< with an Animator that has the states "scared" and "Death"
  Ref<GameObject> Chair;   ///< kinematic bodies until the doctor turns
  Ref<GameObject> table;
  Ref<GameObject> bloodSplash;
  Ref<AudioSource> shoot;
  Ref<AudioSource> die;
  Ref<AudioSource> laugh;
  Ref<AudioSource> bgSound;
  std::vector<std::string> objectives;  ///< the story texts, in order
  int currentIndex = 0;                 ///< the next story text
  Ref<TextTyper> showtextTyping;
  Ref<GameObject> loading;

  void AlertDoctor();
  void playLaughSound();
  void changeText();
  void skip();
  void Back();

 private:
  Routine playAnim();
};

}  // namespace quench::game
