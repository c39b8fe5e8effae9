/*
 * Reveals a message by appending one character per step from a routine. A new text stops the
 * running routine, stores the message and starts over, so that two routines do not write into the
 * same label. The sound source is taken from the object, or added to it, on awake.
 */
#include "game/menus/TextTyper.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench::game {

QUENCH_COMPONENT(TextTyper) {
  type.field("letterPause", &TextTyper::letterPause).range(0, 1).unit("s");
  type.field("typeClip", &TextTyper::typeClip);
  type.field("textComp", &TextTyper::textComp);
  type.method("SetTypeWriterText", &TextTyper::SetTypeWriterText);
}

void TextTyper::awake() {
  AudioSource* source = gameObject().getComponent<AudioSource>();
  if (!source) {
    source = &gameObject().addComponent<AudioSource>();
    source->playOnAwake = false;
  }
  typeSound = source;
}

void TextTyper::SetTypeWriterText(const std::string& txt) {
  stopAllRoutines();
  if (Text* t = textComp.get()) t->text.clear();
  message = txt;
  startRoutine(TypeText());
}

Routine TextTyper::TypeText() {
  if (Text* t = textComp.get()) t->text.clear();
  // A copy: a new text replaces `message` while this routine is being stopped.
  const std::string text = message;
  for (char c : text) {
    // A clip longer than the pause is left to finish, so the typing sounds do not pile up.
    if (AudioSource* s = typeSound.get(); s && !s->isPlaying()) s->playOneShot(typeClip);
    if (Text* t = textComp.get()) t->text += c;
    // The pause also follows the last character: 20 characters at 0.05 s take about 1 s.
    co_await waitForSeconds(letterPause);
  }
}

}  // namespace quench::game
