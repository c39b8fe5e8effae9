/*
 * Maps each kind of audio event to a short lowercase word, or "?" for values outside the enum.
 */
#include "engine/audio/AudioEvent.h"

namespace quench {

const char* audioEventKindName(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::Play: return "play";
    case AudioEventKind::OneShot: return "oneshot";
    case AudioEventKind::Stop: return "stop";
    case AudioEventKind::End: return "end";
  }
  return "?";
}

}  // namespace quench
