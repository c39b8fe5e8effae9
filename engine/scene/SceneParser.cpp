/*
 * Turns JSON into SceneData in two passes: the first checks the objects and numbers them in
 * pre-order, the second replaces the paths in reference fields with those numbers. A scene's
 * objects are normally taken by ObjectStream while the text is being parsed; when they could not
 * be streamed, and for templates, parseObject walks the finished JSON tree instead. Both routes
 * check an object through parseOwn and number it before its children, so they give the same
 * result. References wait for the second pass because a path may name an object that comes later
 * in the file.
 */
#include "engine/scene/SceneParser.h"

#include <algorithm>
#include <unordered_map>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Tags.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Prefab.h"

namespace quench {

namespace {

// Initialising this constant is what registers the recipe, during static initialisation; its value
// is not used. A template asset becomes a Prefab that shares ownership of its parsed, read-only
// SceneData.
[[maybe_unused]] const bool templateRecipeRegistered = [] {
  AssetDatabase::registerRecipe("template", [](const JsonReader& r, AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
    SceneParser parser(ctx.database());
    return std::make_shared<Prefab>(std::make_shared<const SceneData>(parser.parseTemplate(r)));
  });
  return true;
}();

// Counts the single-character insertions, deletions and replacements that turn one name into the
// other, ignoring case: "Dor" and "door" are 1 apart. One row of the usual table is enough: before
// row[j] is overwritten it holds the value for one character less of a, and diag keeps the one to
// the left of that.
size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// " Did you mean \"X\"?" for the closest of `candidates`, when it is close.
std::string suggestion(std::string_view wrong, const std::vector<std::string>& candidates) {
  const std::string* best = nullptr;
  size_t bestDistance = 0;
  for (auto& c : candidates) {
    const size_t d = editDistance(wrong, c);
    if (!best || d < bestDistance) {
      best = &c;
      bestDistance = d;
    }
  }
  // The limit grows with the name: 2 edits up to five letters, 5 edits for ten. On a tie the
  // earlier candidate wins, and with no candidates nothing is suggested.
  if (best && bestDistance <= std::max<size_t>(2, wrong.size() / 2)) return "; did you mean \"" + *best + "\"?";
  return "";
}

std::string list(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "(none)" : out;
}

// Serves as the total for progress, so malformed parts are tolerated here (a list that is no array
// counts 0) and are left for parsing to report.
int countObjects(const nlohmann::json& objects) {
  if (!objects.is_array()) return 0;
  int n = 0;
  for (auto& o : objects) {
    ++n;
    if (o.is_object())
      if (auto it = o.find("children"); it != o.end()) n += countObjects(*it);
  }
  return n;
}

// Finds the objects paths name inside a file (the first match among siblings, as look-ups in
// the world do). Long sibling lists get a name index on first use, so resolving a reference
// per object stays linear in the scene's size.
class PathIndex {
 public:
  // The index keeps addresses of the sibling lists and views of the names, so the tree must not be
  // moved, resized or renamed while it is in use.
  explicit PathIndex(const std::vector<ObjectData>& roots) : roots_(roots) {}

  // The path must not be empty, as its first character, the leading "/", is dropped unread.
  // "/Door/Handle" looks for Door among the roots, then Handle among Door's children; "/" alone
  // finds nothing.
  const ObjectData* find(std::string_view path) {
    path.remove_prefix(1);
    const std::vector<ObjectData>* level = &roots_;
    const ObjectData* found = nullptr;
    while (!path.empty()) {
      const size_t slash = path.find('/');
      const std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      found = child(*level, part);
      if (!found) return nullptr;
      level = &found->children;
    }
    return found;
  }

 private:
  const ObjectData* child(const std::vector<ObjectData>& level, std::string_view name) {
    if (level.size() <= 8) {
      for (const ObjectData& o : level)
        if (o.name == name) return &o;
      return nullptr;
    }
    auto [it, fresh] = indexes_.try_emplace(&level);
    // try_emplace leaves an existing entry alone, so of siblings with equal names the first is
    // kept, just as the short scan above finds it.
    if (fresh)
      for (const ObjectData& o : level) it->second.try_emplace(o.name, &o);
    auto hit = it->second.find(name);
    return hit == it->second.end() ? nullptr : hit->second;
  }

  const std::vector<ObjectData>& roots_;
  std::unordered_map<const std::vector<ObjectData>*, std::unordered_map<std::string_view, const ObjectData*>> indexes_;
};

}  // namespace

// Shared by the whole recursion of parseObject, so next runs on across siblings and levels and
// ends as the object count. Progress is scaled into progressFrom..progressTo, this stage's part of
// the load.
struct SceneParser::Work {
  int next = 0;      ///< pre-order index of the next object
  int total = 0;     ///< objects in the file
  SceneProgress progress;
  float progressFrom = 0, progressTo = 1;
};

bool SceneParser::fits(const ValueOps& ops, const ComponentType& type) {
  // The answer is kept per accepting function and component type for this parser's lifetime; the
  // false is a placeholder, replaced at once on a first request.
  auto [it, fresh] = fitCache_.try_emplace({ops.acceptsType, &type}, false);
  if (fresh) it->second = FieldCodec::fits(ops, type);
  return it->second;
}

SceneData SceneParser::parseSceneFile(const std::string& assetPath, const SceneProgress& progress) {
  const std::string text = assets_.readText(assetPath);
  if (progress) progress(0.05f);
  return parseScene(text, assetPath, progress);
}

// Reads a scene's objects one at a time as the text goes by, instead of holding the file whole
// as a JSON tree first: each object's own keys form a small tree that is checked and dropped at
// once, its children stream the same way. An object is checked as soon as its own keys are in
// (at its "children", when they come last as in every file the tools write), so of several
// faults the same one is reported as when the tree is walked after reading.
class SceneParser::ObjectStream final : public StrictJson::Stream {
 public:
  ObjectStream(SceneParser& parser, const std::string& file) : parser_(parser), file_(file) {}

  bool streamedObjects() const { return streamed_; }
  int objectCount() const { return next_; }
  std::vector<ObjectData> takeRoots() { return std::move(roots_); }

  bool streams(const nlohmann::json& owner, std::string_view key, Owner where) override {
    // Returning true takes the array's elements over through the calls below; false leaves the
    // array to be read into the tree.
    if (where == Owner::Document) {
      // Only once the file has said it is a scene; otherwise the whole tree is read and the
      // scene checks say what is wrong with it, as ever.
      if (key != "objects" || streamed_ || !owner.contains("type")) return false;
      checkSceneHeader(JsonReader(owner, file_));
      streamed_ = true;
      arrays_.push_back(Array{true, {}});
      return true;
    }
    if (where != Owner::Element || key != "children" || arrays_.empty() || elements_.empty()) return false;
    Element& e = elements_.back();
    // The name is the one key an object must have; without it yet, the check waits for the end.
    if (owner.contains("name")) {
      e.object = parser_.parseOwn(JsonReader(owner, file_, e.pointer), e.object.index, e.isRoot);
      // Remembered so that element() can tell whether the keys it finally receives are still the
      // ones checked here.
      e.checkedKeys = owner.size();
    }
    arrays_.push_back(Array{false, {}});
    return true;
  }

  void elementBegins(const std::string& pointer) override {
    Element e;
    // Numbered on opening, before any child opens, which gives pre-order: a root with one child,
    // then a second root, get 0, 1 and 2.
    e.object.index = next_++;
    e.isRoot = arrays_.back().roots;
    e.pointer = pointer;
    elements_.push_back(std::move(e));
  }

  void element(nlohmann::json&& value) override {
    Element& e = elements_.back();
    // Keys after "children" are checked now, with the rest again (the check has no effects).
    if (e.checkedKeys == 0 || !value.is_object() || value.size() != e.checkedKeys) {
      // parseOwn returns a fresh object without children, so those already streamed are set aside
      // and put back.
      std::vector<ObjectData> children = std::move(e.object.children);
      e.object = parser_.parseOwn(JsonReader(value, file_, e.pointer), e.object.index, e.isRoot);
      e.object.children = std::move(children);
    }
    // Moved out before the pop destroys its element. The object's own children array has ended by
    // now, so the top of arrays_ is the list it belongs to.
    ObjectData done = std::move(e.object);
    elements_.pop_back();
    arrays_.back().objects.push_back(std::move(done));
  }

  void arrayEnds() override {
    Array finished = std::move(arrays_.back());
    arrays_.pop_back();
    if (finished.roots) {
      roots_ = std::move(finished.objects);
    } else {
      // The finished array's elements have all been popped, so the top element is the object that
      // owns these children.
      elements_.back().object.children = std::move(finished.objects);
    }
  }

 private:
  // An object whose text is still being read. elements_ is a stack of these, from the root down to
  // the innermost open object, and pointer is the place that messages about it name.
  struct Element {
    ObjectData object;
    bool isRoot = false;
    size_t checkedKeys = 0;  ///< own keys checked at "children" (0: not yet)
    std::string pointer;
  };
  // A list still being filled, "objects" when roots is set, otherwise some object's "children".
  // Lists nest, so arrays_ is a stack as well.
  struct Array {
    bool roots = false;
    std::vector<ObjectData> objects;
  };

  SceneParser& parser_;
  const std::string& file_;
  bool streamed_ = false;
  int next_ = 0;
  std::vector<Array> arrays_;
  std::vector<Element> elements_;
  std::vector<ObjectData> roots_;
};

void SceneParser::checkSceneHeader(const JsonReader& r) {
  r.expectObject("a scene: {\"type\": \"scene\", \"objects\": [...]}");
  // Compares the JSON value itself, so a "type" that is not a string fails too. The message points
  // at the key when there is one, else at the document.
  if (auto type = r.find("type"); !type || type->value() != "scene")
    (type ? *type : r).fail("expected \"type\": \"scene\" (a template has \"type\": \"template\" and an \"object\")");
  r.allowOnly({"type", "name", "objects"}, "a scene file");
  r.text("name", "");
}

SceneData SceneParser::parseScene(std::string_view text, const std::string& file, const SceneProgress& progress) {
  SceneProgress parsing;
  // Reading the file took the first 0.05 and parsing covers the next 0.5, so halfway through the
  // text reports 0.3. Objects then run from 0.55 to 0.95, and resolved references end at 1.
  if (progress) parsing = [&](float p) { progress(0.05f + 0.5f * p); };
  ObjectStream stream(*this, file);
  const nlohmann::json doc = JsonReader::parseDocument(text, file, parsing, &stream);
  JsonReader r(doc, file);
  // For a streamed scene this is the second check: the first saw the keys ahead of "objects", this
  // one also covers those after it.
  checkSceneHeader(r);
  SceneData data;
  data.file = file;
  data.name = r.text("name", "");
  const JsonReader objects = r.at("objects");
  objects.expectArray("an array of objects");
  Work work;
  work.progressFrom = 0.55f;
  work.progressTo = 0.95f;
  if (stream.streamedObjects()) {
    data.roots = stream.takeRoots();
    work.next = stream.objectCount();
    // The same steps a walk of the whole tree reports, so a scripted load takes the frames it
    // always has.
    if (progress)
      for (int i = 0; i < work.next; i += 256)
        progress(work.progressFrom + (work.progressTo - work.progressFrom) * static_cast<float>(i) / static_cast<float>(work.next));
  } else {
    work.total = countObjects(objects.value());
    work.progress = progress;
    data.roots.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) data.roots.push_back(parseObject(objects.at(i), work, true));
  }
  data.objectCount = work.next;
  resolveReferences(data, "/objects");
  if (progress) progress(1.0f);
  return data;
}

SceneData SceneParser::parseTemplate(const JsonReader& r) {
  r.allowOnly({"type", "object"}, "a template file");
  SceneData data;
  data.file = r.file();
  Work work;
  const JsonReader object = r.at("object");
  // Passed as not a root, so a template that sets "survivesLoads" to true is refused.
  data.roots.push_back(parseObject(object, work, false));
  data.name = data.roots.front().name;
  data.objectCount = work.next;
  resolveReferences(data, "/object");
  return data;
}

ObjectData SceneParser::parseObject(const JsonReader& j, Work& work, bool isRoot) {
  // Taken before the children are parsed, since references and the builder rely on pre-order
  // numbers. Progress is heard at every 256th object, and a total of 0, as for templates, reports
  // nothing.
  const int index = work.next++;
  if (work.progress && (index & 255) == 0 && work.total > 0)
    work.progress(work.progressFrom +
                  (work.progressTo - work.progressFrom) * static_cast<float>(index) / static_cast<float>(work.total));
  // The object's own keys come before its children, so a fault in a parent is reported ahead of
  // one below it.
  ObjectData o = parseOwn(j, index, isRoot);
  if (auto kids = j.find("children")) {
    o.children.reserve(kids->size());
    for (size_t i = 0; i < kids->size(); ++i) o.children.push_back(parseObject(kids->at(i), work, false));
  }
  return o;
}

ObjectData SceneParser::parseOwn(const JsonReader& j, int index, bool isRoot) {
  j.allowOnly({"name", "tag", "active", "survivesLoads", "transform", "components", "children"}, "an object");
  ObjectData o;
  o.index = index;
  const JsonReader name = j.at("name");
  o.name = name.asString();
  if (o.name.empty() || o.name.find('/') != std::string::npos)
    name.fail("expected a name that is not empty and holds no \"/\" (paths use it), got " + JsonReader::describe(name.value()));
  if (auto tag = j.find("tag")) {
    o.tag = tag->asString();
    if (!tagIndex(o.tag)) {
      std::vector<std::string> tags(kTags.begin(), kTags.end());
      tag->fail("the tag \"" + o.tag + "\" is not in the tag list (" + list(tags) + ")" + suggestion(o.tag, tags));
    }
  }
  o.active = j.flag("active", true);
  if (auto s = j.find("survivesLoads")) {
    o.survivesLoads = s->asBool();
    // Writing false is accepted anywhere; true is refused below the roots.
    if (o.survivesLoads && !isRoot) s->fail("only root objects of a scene can survive scene loads");
  }
  if (auto t = j.find("transform")) {
    t->allowOnly({"position", "rotation", "scale"}, "a transform");
    o.position = t->vector3("position", {});
    // The file holds degrees and ObjectData a quaternion, so the conversion happens here; without
    // the key the default rotation stays.
    if (auto rot = t->find("rotation")) {
      if (!rot->isArray() || rot->size() != 3)
        rot->fail("expected Euler angles [x, y, z] in degrees, got " + JsonReader::describe(rot->value()));
      o.rotation = Quaternion::euler(rot->asVector3());
    }
    o.scale = t->vector3("scale", {1, 1, 1});
  }
  if (auto comps = j.find("components")) {
    comps->expectArray("an array of components");
    o.components.reserve(comps->size());
    for (size_t i = 0; i < comps->size(); ++i) o.components.push_back(parseComponent(comps->at(i)));
  }
  // The children are parsed by the callers, but the kind is checked here, so that a value which is
  // no array fails on both routes.
  if (auto kids = j.find("children")) kids->expectArray("an array of objects");
  return o;
}

ComponentData SceneParser::parseComponent(const JsonReader& j) {
  j.allowOnly({"type", "enabled", "fields"}, "a component");
  ComponentData c;
  const JsonReader typeKey = j.at("type");
  const std::string typeName = typeKey.asString();
  // Tested ahead of the registry look-up, so the message can name the right key.
  if (typeName == "Transform") typeKey.fail("the transform is set by the object's \"transform\" key, not as a component");
  c.type = TypeRegistry::find(typeName);
  if (!c.type) {
    std::vector<std::string> known;
    for (const ComponentType* t : TypeRegistry::all()) known.push_back(t->name);
    typeKey.fail("unknown component type \"" + typeName + "\"" + suggestion(typeName, known) +
                 " (component types are described with QUENCH_COMPONENT beside their class)");
  }
  if (!c.type->create)
    typeKey.fail(typeName + " cannot be created from data: it is abstract or has no default constructor");
  if (auto enabled = j.find("enabled")) {
    c.enabled = enabled->asBool();
    // For a type that is not a behaviour the key itself is refused, even when it says true.
    if (!c.type->isBehaviour) enabled->fail(typeName + " is not a behaviour and cannot be disabled");
  }
  if (auto fields = j.find("fields")) {
    fields->expectObject("an object of field values by name");
    c.fields.reserve(fields->value().size());
    // nlohmann::json keeps keys sorted, so the fields are checked and stored in name order, not in
    // the order the file writes them.
    for (auto it = fields->value().begin(); it != fields->value().end(); ++it) {
      const JsonReader value = fields->at(it.key());
      const FieldInfo* field = c.type->findField(it.key());
      if (!field) {
        std::vector<std::string> names;
        for (const FieldInfo* f : c.type->fields()) names.push_back(f->name);
        value.fail(typeName + " has no field \"" + it.key() + "\"" + suggestion(it.key(), names) + "; its fields are " +
                   list(names));
      }
      c.fields.push_back(FieldData{field, FieldCodec::parse(field->ops, value, typeName + "." + field->name, &assets_, field)});
    }
  }
  return c;
}

// Fills in node and slot of each reference the file gives, which needs the whole tree with its
// final numbers. Slot 0 is the transform and slot k + 1 the component at position k, the layout
// SceneBuilder uses for its slots.
void SceneParser::resolveReferences(SceneData& data, const std::string& rootPointer) {
  // Walks the tree again, rebuilding JSON pointers as it goes, so each failure can say where.
  const bool isTemplate = rootPointer == "/object";
  PathIndex paths(data.roots);
  std::function<void(const ValueOps&, FieldValue&, std::string&, const std::string&)> resolveValue =
      [&](const ValueOps& ops, FieldValue& v, std::string& pointer, const std::string& label) {
        if (auto* arr = std::get_if<FieldValue::Array>(&v.value)) {
          for (size_t i = 0; i < arr->size(); ++i) {
            // One string serves the whole walk: each level appends its part and cuts back to the
            // mark, so siblings start from the same prefix.
            const size_t mark = pointer.size();
            pointer += '/';
            pointer += std::to_string(i);
            resolveValue(*ops.element, (*arr)[i], pointer, label);
            pointer.resize(mark);
          }
          return;
        }
        if (auto* s = std::get_if<StructValue>(&v.value)) {
          const auto& members = ops.structType->fields;
          for (size_t i = 0; i < members.size(); ++i) {
            // Members the file left out have nothing to resolve, and those whose type cannot hold
            // a reference are passed over.
            if (!s->given[i] || !holdsReferences(members[i].ops)) continue;
            const size_t mark = pointer.size();
            pointer += '/';
            pointer += JsonReader::escapeToken(members[i].name);
            resolveValue(members[i].ops, s->members[i], pointer, label + "." + members[i].name);
            pointer.resize(mark);
          }
          return;
        }
        auto* ref = std::get_if<RefValue>(&v.value);
        if (!ref) return;
        auto fail = [&](const std::string& problem) {
          throw DataError(data.file, pointer, label + " (" + fieldKindName(ops.kind) + "): " + problem);
        };
        const ObjectData* target = paths.find(ref->path);
        if (!target)
          fail("reference to nothing: no object at the path \"" + ref->path + "\" in this file" +
               (isTemplate ? " (paths in a template start with its root's name, \"/" + data.roots.front().name + "\")" : ""));
        ref->node = target->index;
        // A reference to an object needs no component, so its slot is left as it was.
        if (ops.kind == FieldKind::ObjectRef) return;
        const ComponentType* named = ref->typeName.empty() ? nullptr : FieldCodec::findType(ref->typeName);
        // A type named in the reference narrows the choice but does not replace the field's own
        // condition: the component must satisfy both.
        auto matches = [&](const ComponentType& t) { return named ? t.isA(*named) && fits(ops, t) : fits(ops, t); };
        // The transform is tried first, so it wins over listed components whenever it fits. After
        // it the first match in file order is taken: the second listed component gives slot 2.
        if (matches(typeOf<Transform>())) {
          ref->slot = 0;
          return;
        }
        for (size_t k = 0; k < target->components.size(); ++k)
          if (matches(*target->components[k].type)) {
            ref->slot = static_cast<int>(k + 1);
            return;
          }
        fail("reference to nothing: the object \"" + ref->path + "\" has no " + (named ? ref->typeName : FieldCodec::shortName(ops.refTypeName)));
      };

  std::string pointer;
  std::function<void(ObjectData&)> walk = [&](ObjectData& o) {
    for (size_t ci = 0; ci < o.components.size(); ++ci) {
      ComponentData& c = o.components[ci];
      for (FieldData& f : c.fields) {
        // Checked before the pointer is extended, which spares fields without references the
        // string work.
        if (!holdsReferences(f.field->ops)) continue;
        const size_t mark = pointer.size();
        pointer += "/components/" + std::to_string(ci) + "/fields/" + JsonReader::escapeToken(f.field->name);
        resolveValue(f.field->ops, f.value, pointer, c.type->name + "." + f.field->name);
        pointer.resize(mark);
      }
    }
    for (size_t i = 0; i < o.children.size(); ++i) {
      const size_t mark = pointer.size();
      pointer += "/children/" + std::to_string(i);
      walk(o.children[i]);
      pointer.resize(mark);
    }
  };
  for (size_t i = 0; i < data.roots.size(); ++i) {
    // A template holds a single object straight under its key, so no number follows; a scene's
    // third root starts at "/objects/2", and a field below it reads like
    // "/objects/2/components/0/fields/target".
    pointer = isTemplate ? rootPointer : rootPointer + "/" + std::to_string(i);
    walk(data.roots[i]);
  }
}

}  // namespace quench
