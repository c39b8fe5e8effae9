/*
 * Loads scenes, templates, build lists and other assets, and turns a DataError into a message
 * instead of letting it out. checkFile settles whether a name is an asset or a file outside the
 * assets folder, and checkDocument picks the parser for JSON. checkAll takes the build list and
 * its scenes first, then the rest of the folder, with one set of seen paths so that no file is
 * checked twice.
 */
#include "engine/scene/SceneChecker.h"

#include "engine/core/DataFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneParser.h"

namespace quench {

namespace {

// A JSON document checked by what its "type" says it is.
void checkDocument(AssetDatabase& assets, const std::string& text, const std::string& label, bool isAsset) {
  const nlohmann::json doc = JsonReader::parseDocument(text, label);
  const JsonReader r(doc, label);
  // A missing "type" and one that is not a string both read as empty: an asset then passes as
  // plain data, while a file outside the folder fails below.
  const std::string type = r.isObject() && r.has("type") && r.at("type").value().is_string() ? r.at("type").asString() : "";
  SceneParser parser(assets);
  if (type == "scene") {
    parser.parseScene(text, label);
  } else if (type == "buildList") {
    BuildList::parse(r, assets);
  } else if (isAsset && type.empty()) {
    // A plain data file (settings of some subsystem): being well-formed is all we can check.
  } else if (isAsset) {
    // Templates inside the assets folder come here too, since isAsset is tested first; label is
    // then the asset path.
    assets.load(label);
  } else if (type == "template") {
    parser.parseTemplate(r);
  } else {
    r.fail("expected a scene, a template or a build list (\"type\": \"scene\", \"template\" or \"buildList\")");
  }
}

}  // namespace

std::string SceneChecker::checkFile(AssetDatabase& assets, const std::string& file) {
  try {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string assetPath = file;
    bool onDisk = false;
    if (fs::is_regular_file(file, ec)) {
      // A path on disk: inside the assets folder it is checked as that asset.
      const fs::path abs = fs::weakly_canonical(fs::absolute(file), ec);
      const fs::path root = fs::weakly_canonical(assets.root(), ec);
      // Purely lexical, hence the canonical paths above: with the root /a/assets,
      // /a/assets/scenes/Demo.json gives scenes/Demo.json, while /a/x.json gives ../x.json and
      // counts as outside.
      const fs::path rel = abs.lexically_relative(root);
      if (!rel.empty() && *rel.begin() != "..") {
        assetPath = rel.generic_string();
      } else {
        onDisk = true;
      }
    }
    if (onDisk) {
      std::string text;
      if (const DataFile::Result read = DataFile::read(file, AssetDatabase::maxFileBytes, text); !read)
        throw DataError(file, "", "cannot read it: " + read.problem);
      checkDocument(assets, text, file, false);
    } else if (std::filesystem::path(assetPath).extension() == ".json") {
      checkDocument(assets, assets.readText(assetPath), assetPath, true);
    } else {
      assets.load(assetPath);
    }
  } catch (const DataError& e) {
    return e.message();
  }
  return "";
}

std::vector<std::string> SceneChecker::checkFiles(AssetDatabase& assets, const std::vector<std::string>& files) {
  std::vector<std::string> errors;
  for (const std::string& f : files)
    if (std::string e = checkFile(assets, f); !e.empty()) errors.push_back(std::move(e));
  return errors;
}

std::vector<std::string> SceneChecker::checkAll(AssetDatabase& assets, int* checkedCount) {
  // The list itself is marked as seen and counted up front, so the folder walk passes over it.
  std::set<std::string> seen{BuildList::kDefaultPath};
  std::vector<std::string> errors;
  int count = 1;
  try {
    // The build list's scenes are read as scenes whatever their content claims.
    const BuildList list = BuildList::read(assets);
    for (auto& e : list.scenes()) {
      if (!seen.insert(e.file).second) continue;
      ++count;
      // One bad scene adds its message and the loop goes on; the outer catch is for the list
      // itself, after which the folder is still walked.
      try {
        SceneParser(assets).parseSceneFile(e.file);
      } catch (const DataError& err) {
        errors.push_back(err.message());
      }
    }
  } catch (const DataError& e) {
    errors.push_back(e.message());
  }
  for (const std::string& f : assets.listFiles()) {
    if (!AssetDatabase::hasLoaderFor(f) || !seen.insert(f).second) continue;
    ++count;
    if (std::string e = checkFile(assets, f); !e.empty()) errors.push_back(std::move(e));
  }
  if (checkedCount) *checkedCount = count;
  return errors;
}

}  // namespace quench
