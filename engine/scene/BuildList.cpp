/*
 * Reads the ordered scene list from JSON and looks scenes up by name or index. read loads the text
 * and hands it to parse, which checks entries one at a time and asks find whether a name is
 * already taken. The first bad entry throws, so a caller gets a whole list or none.
 */
#include "engine/scene/BuildList.h"

#include <charconv>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"

namespace quench {

BuildList BuildList::read(AssetDatabase& assets, const std::string& path) {
  const std::string text = assets.readText(path);
  const nlohmann::json doc = JsonReader::parseDocument(text, path);
  return parse(JsonReader(doc, path), assets);
}

BuildList BuildList::parse(const JsonReader& r, AssetDatabase& assets) {
  r.allowOnly({"type", "scenes"}, "a build list");
  if (auto type = r.find("type"); !type || type->value() != "buildList")
    (type ? *type : r).fail("expected \"type\": \"buildList\"");
  BuildList list;
  const JsonReader scenes = r.at("scenes");
  scenes.expectArray("an array of {\"name\", \"file\"} entries");
  for (size_t i = 0; i < scenes.size(); ++i) {
    const JsonReader e = scenes.at(i);
    e.allowOnly({"name", "file"}, "a build list entry");
    Entry entry{e.at("name").asString(), e.at("file").asString()};
    if (entry.name.empty()) e.at("name").fail("a scene needs a name");
    if (list.find(entry.name) >= 0) e.at("name").fail("the name \"" + entry.name + "\" is given twice");
    // With an error_code a failed lookup counts as "not a file" instead of throwing a filesystem
    // exception, so it ends in the message below.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(assets.resolve(entry.file), ec))
      e.at("file").fail("missing file: there is no scene file \"" + entry.file + "\" in " + assets.root().string());
    list.scenes_.push_back(std::move(entry));
  }
  return list;
}

int BuildList::find(std::string_view nameOrIndex) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == nameOrIndex) return static_cast<int>(i);
  int index = -1;
  // The whole text must be an index in range: with three scenes "2" gives 2, while "3", "-1" and
  // "2x" give -1.
  auto [end, ec] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
  if (ec == std::errc() && end == nameOrIndex.data() + nameOrIndex.size() && index >= 0 &&
      index < static_cast<int>(scenes_.size()))
    return index;
  return -1;
}

}  // namespace quench
