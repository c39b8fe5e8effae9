/*
 * Reads and checks the store settings, and builds the web addresses the menu opens. Loading
 * returns a new value and leaves the shared settings of the run untouched; the caller has to
 * assign it to them. The address builders encode the name they are given but insert the host as it
 * is, which is why loading limits the host to plain characters.
 */
#include "game/menus/StoreConfig.h"

#include <cctype>
#include <cstdio>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonReader.h"

namespace quench::game {

StoreConfig StoreConfig::load(AssetDatabase& assets, const std::string& path) {
  const std::string text = assets.readText(path);
  const nlohmann::json doc = JsonReader::parseDocument(text, path, {});
  JsonReader r(doc, path);
  r.expectObject("the store settings: {\"host\": ..., \"developer\": ..., \"package\": ...}");
  r.allowOnly({"host", "developer", "package"}, "the store settings");
  StoreConfig c;
  // The field's present value, here the default, is handed in as the fallback for a key that is
  // left out.
  c.host = r.text("host", c.host);
  c.developer = r.text("developer", c.developer);
  c.package = r.text("package", c.package);
  // An empty text written in the file is refused with an error that points at its key.
  auto notEmpty = [&r](const char* key, const std::string& v) {
    if (v.empty()) r.at(key).fail("expected a text that is not empty");
  };
  notEmpty("host", c.host);
  notEmpty("developer", c.developer);
  notEmpty("package", c.package);
  // The host ends up in a web address; anything but a plain name would change where it leads.
  for (char ch : c.host)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-'))
      r.at("host").fail("expected a host name such as \"play.google.com\" (letters, digits, dots and dashes)");
  return c;
}

// Created on the first call and returned by reference, so an assignment at start-up is seen by
// later callers.
StoreConfig& StoreConfig::current() {
  static StoreConfig c;
  return c;
}

std::string encodeQueryValue(const std::string& value) {
  std::string out;
  // The bytes are taken as unsigned because isalnum is undefined for negative values, which plain
  // char can give for non-ASCII text.
  for (unsigned char ch : value) {
    if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      // Room for the percent sign, two hex digits and the closing zero: a space (32) becomes %20
      // and an ampersand %26.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", ch);
      out += buf;
    }
  }
  return out;
}

std::string developerPageUrl(const std::string& host, const std::string& developer) {
  return "https://" + host + "/store/apps/developer?id=" + encodeQueryValue(developer);
}

std::string detailsPageUrl(const std::string& host, const std::string& packageId) {
  return "https://" + host + "/store/apps/details?id=" + encodeQueryValue(packageId);
}

}  // namespace quench::game
