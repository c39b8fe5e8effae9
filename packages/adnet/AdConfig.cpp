/*
 * Turns the text of the ads settings file into an AdConfig, or into one error line that says where
 * the data is wrong. load() reads the file and hands its text to parse(), which runs the strict
 * JSON parser and passes the document on to fromJson(), the entry for callers that already hold
 * parsed JSON. From there readConfig() walks the sections, and its small readers overwrite a
 * default only when the key is present. The first bad value throws a ConfigError that fromJson()
 * catches, so a caller gets a complete config or none.
 */
#include "packages/adnet/AdConfig.h"

#include <cctype>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/DataFile.h"
#include "engine/core/StrictJson.h"

namespace quench::adnet {

namespace {

using nlohmann::json;

// Bad data, thrown inside this file only and turned into the error line by parse().
struct ConfigError {
  std::string pointer;
  // Follows the word "expected" in parse()'s error line. It describes the value wanted and doesn't
  // quote the one found, which may be an identifier.
  std::string expected;
};

std::string child(const std::string& pointer, std::string_view key) { return pointer + "/" + std::string(key); }

// Checks that `j` is an object with no keys outside `allowed`, and returns the same reference so
// that a caller can check and bind at once. Call it before looking up keys: find() on a value that
// is not an object just returns end(), so a section of the wrong type would otherwise pass as an
// empty one.
const json& object(const json& j, const std::string& pointer, std::initializer_list<std::string_view> allowed) {
  // The root's pointer is the empty string, shown as "/" so that the error line has a visible
  // place in it.
  if (!j.is_object()) throw ConfigError{pointer.empty() ? "/" : pointer, "an object"};
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) {
      std::string list;
      for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      throw ConfigError{child(pointer, key), "no such key (known keys here: " + list + ")"};
    }
  }
  return j;
}

// A missing key leaves `out` untouched, which is how defaults survive. A key that is present but
// null or "" is an error, not a way to clear the value.
void readString(const json& parent, std::string_view key, const std::string& pointer, std::string& out) {
  auto it = parent.find(key);
  if (it == parent.end()) return;
  // The type test has to come first: get_ref() throws the library's own exception on a non-string,
  // and fromJson() catches only ConfigError.
  if (!it->is_string() || it->get_ref<const std::string&>().empty())
    throw ConfigError{child(pointer, key), "a non-empty string"};
  out = it->get<std::string>();
}

void readBool(const json& parent, std::string_view key, const std::string& pointer, bool& out) {
  auto it = parent.find(key);
  if (it == parent.end()) return;
  if (!it->is_boolean()) throw ConfigError{child(pointer, key), "true or false"};
  out = it->get<bool>();
}

// Both bounds are inclusive and are compared as double before the conversion to T. `what` is plain
// text, so it must be kept in step with `lo` and `hi` at each call.
template <class T>
void readNumber(const json& parent, std::string_view key, const std::string& pointer, T& out, double lo, double hi,
                const char* what) {
  auto it = parent.find(key);
  if (it == parent.end()) return;
  if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi)
    throw ConfigError{child(pointer, key), what};
  out = it->get<T>();
}

bool isHexId(const std::string& s) {
  if (s.size() != 32) return false;
  // unsigned char because std::isxdigit is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  for (unsigned char c : s)
    if (!std::isxdigit(c)) return false;
  return true;
}

AdConfig readConfig(const json& root) {
  AdConfig config;
  // Called for its check alone; the returned reference is not needed here.
  object(root, "", {"type", "primary", "secondary", "simulation"});
  // The comparison is also unequal for a value that is not a string, so "type": 5 is refused like
  // a wrong name.
  if (auto type = root.find("type"); type != root.end() && *type != "adsConfig")
    throw ConfigError{"/type", "\"adsConfig\" (or no type at all)"};

  if (auto p = root.find("primary"); p != root.end()) {
    object(*p, "/primary", {"liveIds", "sampleIds", "testDevices"});
    if (auto ids = p->find("liveIds"); ids != p->end()) {
      const std::string at = "/primary/liveIds";
      object(*ids, at, {"app", "banner", "interstitial", "rewarded"});
      readString(*ids, "app", at, config.liveAppId);
      readString(*ids, "banner", at, config.liveBannerId);
      readString(*ids, "interstitial", at, config.liveInterstitialId);
      readString(*ids, "rewarded", at, config.liveRewardedId);
    }
    if (auto ids = p->find("sampleIds"); ids != p->end()) {
      const std::string at = "/primary/sampleIds";
      object(*ids, at, {"app", "banner", "interstitial", "rewarded"});
      readString(*ids, "app", at, config.sampleAppId);
      readString(*ids, "banner", at, config.sampleBannerId);
      readString(*ids, "interstitial", at, config.sampleInterstitialId);
      readString(*ids, "rewarded", at, config.sampleRewardedId);
    }
    if (auto devices = p->find("testDevices"); devices != p->end()) {
      const std::string at = "/primary/testDevices";
      // The keys are device names chosen in the file, so object() with its fixed list of keys does
      // not fit here.
      if (!devices->is_object()) throw ConfigError{at, "an object of device names and ids"};
      for (const auto& [name, id] : devices->items()) {
        if (!id.is_string() || !isHexId(id.get<std::string>()))
          throw ConfigError{child(at, name), "a test-device id of 32 hexadecimal digits"};
        config.testDevices[name] = id.get<std::string>();
      }
    }
  }

  if (auto s = root.find("secondary"); s != root.end()) {
    object(*s, "/secondary", {"gameId", "placements"});
    readString(*s, "gameId", "/secondary", config.secondaryGameId);
    if (auto list = s->find("placements"); list != s->end()) {
      const std::string at = "/secondary/placements";
      if (!list->is_array()) throw ConfigError{at, "an array of placements"};
      for (size_t i = 0; i < list->size(); ++i) {
        // The array index becomes part of the pointer: a bad id in the second placement is
        // reported at /secondary/placements/1/id.
        const std::string itemAt = at + "/" + std::to_string(i);
        const json& item = object((*list)[i], itemAt, {"id", "showable"});
        AdSimulationSettings::Placement placement;
        readString(item, "id", itemAt, placement.id);
        // readString() lets a missing key pass and refuses an empty string, so an id still empty
        // here was left out of the item.
        if (placement.id.empty()) throw ConfigError{child(itemAt, "id"), "the placement's id"};
        readBool(item, "showable", itemAt, placement.showable);
        config.simulation.placements.push_back(std::move(placement));
      }
    }
  }

  if (auto sim = root.find("simulation"); sim != root.end()) {
    const std::string at = "/simulation";
    object(*sim, at,
           {"seed", "loadLatency", "loadLatencyJitter", "fillRate", "closeAtOnce", "closeDelay", "videoLength",
            "reward"});
    AdSimulationSettings& out = config.simulation;
    if (auto seed = sim->find("seed"); seed != sim->end()) {
      // The JSON parser stores only whole numbers without a minus sign as unsigned, so -1 and 1.5
      // both fail here.
      if (!seed->is_number_unsigned()) throw ConfigError{child(at, "seed"), "a whole number of 0 or more"};
      out.seed = seed->get<uint64_t>();
    }
    readNumber(*sim, "loadLatency", at, out.loadLatency, 0, 3600, "seconds from 0 to 3600");
    readNumber(*sim, "loadLatencyJitter", at, out.loadLatencyJitter, 0, 3600, "seconds from 0 to 3600");
    readNumber(*sim, "fillRate", at, out.fillRate, 0, 1, "a share from 0 to 1");
    readBool(*sim, "closeAtOnce", at, out.closeAtOnce);
    // The limit comes from the constant but the message spells the number out, so the two have to
    // change together.
    readNumber(*sim, "closeDelay", at, out.closeDelay, 0, AdSimulationSettings::kMaxCloseDelay,
               "seconds from 0 to 5 (the close control must come within 5 s)");
    readNumber(*sim, "videoLength", at, out.videoLength, 0, 600, "seconds from 0 to 600");
    if (auto reward = sim->find("reward"); reward != sim->end()) {
      const std::string rewardAt = at + "/reward";
      object(*reward, rewardAt, {"type", "amount"});
      readString(*reward, "type", rewardAt, out.rewardType);
      readNumber(*reward, "amount", rewardAt, out.rewardAmount, 0, 1e9, "an amount from 0 to 1e9");
    }
  }
  return config;
}

}  // namespace

// The map's std::less<> lets find() take the string_view directly, without building a std::string
// for the lookup.
std::string AdConfig::testDeviceId(std::string_view deviceName) const {
  if (auto it = testDevices.find(deviceName); it != testDevices.end()) return it->second;
  if (auto it = testDevices.find("placeholder"); it != testDevices.end()) return it->second;
  return {};
}

std::filesystem::path AdConfig::defaultPath() { return std::filesystem::path(QUENCH_SOURCE_ASSETS) / "config" / "ads.json"; }

std::optional<AdConfig> AdConfig::parse(std::string_view text, std::string_view source, std::string& error) {
  StrictJson::Problem problem;
  StrictJson::Limits limits;
  // The deepest known data is a placement, four levels down (root, secondary, placements, item),
  // so 16 leaves ample room.
  limits.maxDepth = 16;
  std::optional<json> parsed = StrictJson::parse(text, limits, problem);
  if (!parsed) {
    error = std::string(source) + ": not valid JSON (" + problem.what + " at line " + std::to_string(problem.line) +
            ", column " + std::to_string(problem.column) + "). Fix the file's syntax; every key of it is optional.";
    return std::nullopt;
  }
  const json& root = *parsed;
  std::string pointer, expected;
  std::optional<AdConfig> config = fromJson(root, pointer, expected);
  if (!config) error = std::string(source) + ": " + pointer + ": expected " + expected + ". Fix the value in the file.";
  return config;
}

// Writes `pointer` and `expected` only on failure; on success they keep what the caller had in
// them.
std::optional<AdConfig> AdConfig::fromJson(const nlohmann::json& root, std::string& pointer, std::string& expected) {
  try {
    return readConfig(root);
  } catch (const ConfigError& e) {
    pointer = e.pointer;
    expected = e.expected;
    return std::nullopt;
  }
}

// An unreadable file and bad contents end alike, with nullopt and a line in `error` that starts
// with the path.
std::optional<AdConfig> AdConfig::load(const std::filesystem::path& path, std::string& error) {
  std::string text;
  if (const DataFile::Result read = DataFile::read(path, size_t{1} << 20, text); !read) {
    error = path.string() + ": cannot read the ads settings file (" + read.problem +
            "). Check that it exists, is a plain file and is readable.";
    return std::nullopt;
  }
  return parse(text, path.string(), error);
}

}  // namespace quench::adnet
