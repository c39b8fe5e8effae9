#pragma once
// Types a text into a label one character at a time, with a typing sound.
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace quench::game {

class TextTyper : public Behaviour {
 public:
  float letterPause = 0.05f;  ///< (s) of game time between two characters
  AssetRef<AudioClip> typeClip;
  Ref<Text> textComp;

  void awake() override;

  // Types `txt`, replacing at once whatever was being typed.
  void SetTypeWriterText(const std::string& txt);

  const std::string& typing() const { return message; }

 private:
  Routine TypeText();
  Ref<AudioSource> typeSound;
  std::string message;
};

}  // namespace quench::game
