/*
 * Carries out the parsed commands one after another against a world. Time passes only in `frames`
 * and `seconds`, which call the frame function through `step`; the other commands act at once
 * between frames, so input they set waits for a later frame command to be seen. Once the frame
 * function returns false, `stopped_` stays set and nothing more is executed. A command that cannot
 * be carried out throws a ScriptError with its line.
 */
#include "engine/scripting/ScriptRunner.h"

#include "engine/assets/DataError.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/inspect/StateDump.h"
#include "engine/scene/FieldCodec.h"
#include "engine/ui/PointerTarget.h"

namespace quench {

namespace {

// A component that is not a Behaviour has no enabled state of its own, so its object's state
// decides.
bool isActive(const Component& c) {
  if (c.isBeingDestroyed() || !c.gameObject().activeInHierarchy()) return false;
  const auto* b = dynamic_cast<const Behaviour*>(&c);
  return !b || b->isActiveAndEnabled();
}

// Active components of `type` in scene order.
std::vector<Component*> activeOfType(World& world, const ComponentType& type) {
  std::vector<Component*> out;
  // A depth-first walk with its own stack. Roots and children are pushed in reverse so that the
  // first one is popped first: roots A (children B, C) and D come out as A, B, C, D.
  std::vector<GameObject*> stack(world.roots().rbegin(), world.roots().rend());
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // Skipping an inactive object also skips its children, which are never pushed.
    if (!go->activeInHierarchy()) continue;
    for (auto& c : go->components())
      if (c->type().isA(type) && isActive(*c)) out.push_back(c.get());
    auto& kids = go->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return out;
}

}  // namespace

ScriptRunner::ScriptRunner(World& world, Frame frame, AssetDatabase* assets, float delta)
    : world_(world), frame_(std::move(frame)), assets_(assets), delta_(delta) {
  // The default dump holds `this`, so the runner must stay where it was built.
  dump_ = [this](const std::filesystem::path& file, std::string& error) { return StateDump::write(world_, file, error); };
}

bool ScriptRunner::step() {
  if (stopped_) return false;
  if (!frame_(delta_)) stopped_ = true;
  return !stopped_;
}

// `stopped_` is not reset here: after an early end, another call runs no command and returns
// false.
bool ScriptRunner::run(const Script& script) {
  for (const ScriptCommand& c : script.commands()) {
    if (stopped_) break;
    execute(script, c);
  }
  return !stopped_;
}

void ScriptRunner::execute(const Script& script, const ScriptCommand& c) {
  auto fail = [&](const std::string& problem) { return ScriptError(script.file(), c.line, problem); };
  Input& input = world_.input();
  using K = ScriptCommand::Kind;
  switch (c.kind) {
    case K::Frames:
      for (long i = 0; i < c.count && step(); ++i) {
      }
      break;
    case K::Seconds: {
      // The small margin keeps rounding in the summed frame times from costing an extra frame when
      // the total lands just short of the goal. `seconds 0` puts the goal just before now and runs
      // none.
      const double until = world_.time().unscaledTime + c.number - 1e-9;
      while (world_.time().unscaledTime < until && step()) {
      }
      break;
    }
    case K::Delta: delta_ = static_cast<float>(c.number); break;
    case K::Click:
    case K::Press:
    case K::Release: {
      // The path is looked up when the line runs, so it can name an object that earlier frames
      // created.
      GameObject* go = world_.findByPath(c.text);
      if (!go) throw fail("no object at the path \"" + c.text + "\"");
      // A finger would land on what covers the game, not on the control under it.
      if (input.isHeld())
        throw fail("the control at \"" + c.text +
                   "\" is covered: something over the game (a shown ad) holds the input; close it first, for "
                   "example with `tap X Y` on its close control");
      PointerTarget* target = nullptr;
      bool inactive = false;
      for (auto& comp : go->components())
        if (auto* t = dynamic_cast<PointerTarget*>(comp.get())) {
          // The search goes past inactive targets to the first active one; `inactive` just
          // remembers that one was seen, to choose the message below.
          if (isActive(*comp)) {
            target = t;
            break;
          }
          inactive = true;
        }
      if (!target) {
        if (inactive || !go->activeInHierarchy())
          throw fail("the control at \"" + c.text + "\" is inactive or disabled; a finger cannot press it");
        throw fail("nothing at \"" + c.text + "\" takes pointer input (no component there is a PointerTarget)");
      }
      if (c.kind == K::Press) {
        target->pointerDown();
      } else if (c.kind == K::Release) {
        target->pointerUp();
      } else {
        // All three calls happen in order with no frame between them. A control that must be held
        // over frames needs `press`, a frame command and `release`.
        target->pointerDown();
        target->pointerUp();
        target->pointerClick();
      }
      break;
    }
    case K::Key: input.setKey(c.key, c.down); break;
    case K::Button: input.setButton(c.text, c.down); break;
    case K::Axis: input.setAxis(c.text, static_cast<float>(c.number)); break;
    case K::Pointer: input.setMousePosition(c.point); break;
    case K::Tap:
      input.setMousePosition(c.point);
      input.setMouseButton(0, true);
      input.setMouseButton(0, false);
      break;
    case K::Call: {
      auto found = activeOfType(world_, *c.type);
      if (found.empty()) throw fail("no active " + c.type->name + " to call " + c.method->name + " on");
      // The first in scene order gets the call. The argument already has the method's kind from
      // parsing.
      c.method->invoke(*found.front(), c.arg);
      break;
    }
    case K::Set: {
      // Must come before the component path: for a static field c.type is null.
      if (c.staticField) {
        try {
          FieldCodec::assignStatic(*c.statics, *c.staticField, JsonReader(c.value, script.file()), assets_);
        } catch (const DataError& e) {
          throw fail(e.problem() + e.trail());
        }
        break;
      }
      auto found = activeOfType(world_, *c.type);
      if (found.empty()) throw fail("no active " + c.type->name + " to set " + c.field->name + " on");
      // The list was gathered before the first assignment, so a value that switches components on
      // or off does not change which ones are set.
      for (Component* comp : found) {
        try {
          FieldCodec::assign(*c.field, *comp, JsonReader(c.value, script.file()), assets_);
        } catch (const DataError& e) {
          throw fail(e.problem() + e.trail());
        }
      }
      break;
    }
    case K::Dump: {
      std::string error;
      if (!dump_(c.text, error)) throw fail(error);
      break;
    }
  }
}

}  // namespace quench
