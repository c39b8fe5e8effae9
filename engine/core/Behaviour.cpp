/*
 * Passes a behaviour's requests on to its world: a change of the enabled flag goes to the world's
 * sync, routines and delayed calls to its scheduler. Requests that cannot work stop here with an
 * error line naming the type and the object, so the scheduler never sees them.
 */
#include "engine/core/Behaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace quench {

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the sync, so the world sees the new value when it looks at this behaviour.
  enabled_ = enabled;
  world().syncBehaviour(*this);
}

bool Behaviour::defines(CallbackBit bit) const { return (type().callbacks & bit) != 0; }

RoutineId Behaviour::startRoutine(Routine routine) {
  if (!gameObject().activeInHierarchy() || isBeingDestroyed()) {
    Log::error("Routine not started on " + type().name + " of \"" + gameObject().name() +
               "\": the object is inactive or being destroyed; activate it first.");
    return {};
  }
  return world().scheduler().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) { world().scheduler().stop(id); }
void Behaviour::stopAllRoutines() { world().scheduler().stopAll(*this); }

void Behaviour::invoke(std::string_view method, float delay) {
  const MethodInfo* m = type().findMethod(method);
  // An unknown name and a method that takes an argument are refused alike; the null test must come
  // first.
  if (!m || m->arg != ArgKind::None) {
    Log::error("Delayed call \"" + std::string(method) + "\" on " + type().name + " of \"" + gameObject().name() +
               "\" does nothing: the type describes no such method without arguments.");
    return;
  }
  world().scheduler().invoke(*this, *m, delay);
}

void Behaviour::cancelInvoke() { world().scheduler().cancelInvoke(*this, ""); }
void Behaviour::cancelInvoke(std::string_view method) { world().scheduler().cancelInvoke(*this, method); }
bool Behaviour::isInvoking(std::string_view method) const { return world().scheduler().isInvoking(*this, method); }

}  // namespace quench
