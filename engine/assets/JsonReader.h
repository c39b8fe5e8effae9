#pragma once
// Typed reading of scene and asset JSON, where every failure is a DataError naming the file,
// the JSON pointer of the value and what was expected.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/DataError.h"
#include "engine/core/StrictJson.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace quench {

class JsonReader {
 public:
  // `value` must outlive the reader and every reader made from it.
  JsonReader(const nlohmann::json& value, std::string file, std::string pointer = "");

  const nlohmann::json& value() const { return *value_; }
  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }

  // --- structure ---
  bool isObject() const { return value_->is_object(); }
  bool isArray() const { return value_->is_array(); }
  bool isNull() const { return value_->is_null(); }
  void expectObject(std::string_view what = "an object") const;
  void expectArray(std::string_view what = "an array") const;
  // Expects an object whose keys are all among `keys`.
  void allowOnly(std::initializer_list<std::string_view> keys, std::string_view what = "this object") const;
  bool has(std::string_view key) const;
  // A member that must be present.
  JsonReader at(std::string_view key) const;
  std::optional<JsonReader> find(std::string_view key) const;
  JsonReader at(size_t index) const;
  size_t size() const;  ///< elements of an array (expects one)

  // --- this value as ... ---
  bool asBool() const;
  int asInt() const;
  float asFloat() const;
  std::string asString() const;
  Vector2 asVector2() const;  ///< [x, y]
  Vector3 asVector3() const;  ///< [x, y, z]
  Color asColor() const;      ///< [r, g, b], [r, g, b, a], "#rrggbb" or "#rrggbbaa"

  // --- optional members with defaults ---
  bool flag(std::string_view key, bool fallback) const;
  int integer(std::string_view key, int fallback) const;
  float number(std::string_view key, float fallback) const;
  std::string text(std::string_view key, std::string fallback) const;
  Vector3 vector3(std::string_view key, Vector3 fallback) const;
  Color color(std::string_view key, Color fallback) const;

  // A number member that must lie in lo..hi.
  float numberIn(std::string_view key, float fallback, float lo, float hi) const;
  int integerIn(std::string_view key, int fallback, int lo, int hi) const;

  // Objects and arrays inside one another in one file; the game's own stay under 20, and an
  // object hierarchy of about half this depth fits.
  static constexpr size_t maxDocumentDepth = 256;

  [[noreturn]] void fail(const std::string& problem) const;

  // "the string \"fast\"", "the number 3", "an array of 2", ... for messages.
  static std::string describe(const nlohmann::json& value);
  // One reference token of a JSON pointer ("a/b" -> "a~1b").
  static std::string escapeToken(std::string_view key);
  static std::optional<Color> parseHexColor(std::string_view text);
  // A float as the JSON number with the fewest digits that reads back as the same float
  // (0.1f is written 0.1, not 0.10000000149011612).
  static nlohmann::json number(float value);
  // Parses a whole document; malformed text is a DataError giving the line and column, and so
  // are a key given twice in one object, a number beyond double range and nesting deeper than
  // maxDocumentDepth (checked while parsing, so nothing that walks the result can run out of
  // stack).
  // `progress`, if set, hears the share (0..1) of the text parsed now and then.
  // `stream`, if set, takes the arrays it chooses out of the document as they are read.
  static nlohmann::json parseDocument(std::string_view text, const std::string& file,
                                      const std::function<void(float)>& progress = {},
                                      StrictJson::Stream* stream = nullptr);

 private:
  const nlohmann::json* value_;
  std::string file_;
  std::string pointer_;
};

}  // namespace quench
