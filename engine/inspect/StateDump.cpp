#include "engine/inspect/StateDump.h"

#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/JsonReader.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StaticsInfo.h"
#include "engine/core/World.h"
#include "engine/scene/FieldCodec.h"

namespace quench {

namespace {

nlohmann::json vec(Vector3 v) { return {JsonReader::number(v.x), JsonReader::number(v.y), JsonReader::number(v.z)}; }

nlohmann::json euler(const Quaternion& q) {
  ValueOps ops;
  ops.kind = FieldKind::Euler;
  return FieldCodec::write(ops, &q);
}

nlohmann::json dumpObject(const GameObject& go, std::string path) {
  const Transform& t = go.transform();
  nlohmann::json o;
  o["path"] = std::move(path);
  o["name"] = go.name();
  o["tag"] = go.tag();
  o["activeSelf"] = go.activeSelf();
  o["activeInHierarchy"] = go.activeInHierarchy();
  o["position"] = vec(t.position());
  o["euler"] = euler(t.rotation());
  o["localPosition"] = vec(t.localPosition());
  o["localEuler"] = euler(t.localRotation());
  o["localScale"] = vec(t.localScale());
  nlohmann::json comps = nlohmann::json::array();
  for (size_t i = 1; i < go.components().size(); ++i) {
    const Component& c = *go.components()[i];
    if (c.isBeingDestroyed()) continue;
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    comps.push_back({{"type", c.type().name}, {"enabled", b ? b->enabled() : true}, {"fields", FieldCodec::writeFields(c)}});
  }
  o["components"] = std::move(comps);
  return o;
}

// Parents before children, children in order. The walk keeps its own stack, since a hierarchy
// made in code can be deeper than the call stack, and hands each child its parent's path, since
// working every path out again from the root costs the square of the depth.
void dumpTree(const GameObject& root, nlohmann::json& out) {
  std::vector<std::pair<const GameObject*, std::string>> todo;
  todo.emplace_back(&root, "/" + root.name());
  while (!todo.empty()) {
    auto [go, path] = std::move(todo.back());
    todo.pop_back();
    if (go->isBeingDestroyed()) continue;
    const std::vector<Transform*>& children = go->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      todo.emplace_back(&(*it)->gameObject(), path + "/" + (*it)->gameObject().name());
    out.push_back(dumpObject(*go, std::move(path)));
  }
}

}  // namespace

nlohmann::json StateDump::capture(World& world) {
  nlohmann::json d;
  const Time& time = world.time();
  d["frame"] = time.frameCount;
  // Every engine object alive, in the scene or not: what a leak across scene loads shows in.
  d["liveObjects"] = Object::liveCount();
  d["time"] = time.time;
  d["unscaledTime"] = time.unscaledTime;
  d["timeScale"] = JsonReader::number(time.timeScale);
  d["scene"] = {{"index", world.scenes().activeIndex()}, {"name", world.scenes().activeName()}};
  nlohmann::json objects = nlohmann::json::array();
  for (const GameObject* root : world.roots()) dumpTree(*root, objects);
  d["objects"] = std::move(objects);
  nlohmann::json settings = nlohmann::json::object();
  for (auto& [key, value] : world.settings().all()) settings[key] = value;
  d["settings"] = std::move(settings);
  nlohmann::json log = nlohmann::json::array();
  for (const LogLine& line : Log::recent())
    log.push_back({{"level", line.level == LogLevel::Error ? "error" : "info"}, {"text", line.text}});
  d["log"] = std::move(log);
  nlohmann::json st = nlohmann::json::object();
  for (const StaticsType* holder : StaticsRegistry::all()) {
    nlohmann::json fields = nlohmann::json::object();
    for (const StaticField& f : holder->fields) fields[f.info.name] = FieldCodec::write(f.info.ops, f.address);
    st[holder->name] = std::move(fields);
  }
  d["statics"] = std::move(st);
  nlohmann::json systems = nlohmann::json::object();
  world.forEachSystem([&](const Subsystem& s) {
    if (const char* name = s.dumpName()) s.dumpState(systems[name]);
  });
  d["systems"] = std::move(systems);
  return d;
}

bool StateDump::write(World& world, const std::filesystem::path& file, std::string& error) {
  const std::string text = capture(world).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string reason;
  // Written whole or not at all; through a link to its target; never over a device or a FIFO.
  if (!AtomicFile::write(file, text, reason)) {
    error = "cannot write the state dump " + file.string() + ": " + reason + "; check that the folder exists and is writable";
    return false;
  }
  return true;
}

}  // namespace quench
