/*
 * Reads typed values out of a parsed JSON document and throws a DataError naming the file and
 * place when a value does not fit. Going down to a key or index gives a new reader whose pointer
 * is one step longer, so an error deep in a document still tells where it arose. The as... methods
 * demand a type, and the lookups by key add a fallback for an absent key. parseDocument comes
 * first, turning text into the document that readers then refer to.
 */
#include "engine/assets/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/core/StrictJson.h"

namespace quench {

// Keeps the address of the value, not a copy, so the document must outlive this reader and those
// derived from it.
JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string pointer)
    : value_(&value), file_(std::move(file)), pointer_(std::move(pointer)) {}

// Throws on every call, so code after it may rely on the condition that was tested.
void JsonReader::fail(const std::string& problem) const { throw DataError(file_, pointer_, problem); }

// Words a value for the end of a "got ..." message. Arrays and objects are only summarized, which
// keeps the message to one short line.
std::string JsonReader::describe(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "the number " + v.dump();
    case nlohmann::json::value_t::string: {
      std::string s = v.get<std::string>();
      // A longer string keeps 37 bytes plus three dots, 40 in all.
      if (s.size() > 40) s = s.substr(0, 37) + "...";
      return "the string \"" + s + "\"";
    }
    case nlohmann::json::value_t::array: return "an array of " + std::to_string(v.size());
    case nlohmann::json::value_t::object: return "an object";
    default: return "a value of another kind";
  }
}

std::string JsonReader::escapeToken(std::string_view key) { return StrictJson::pointerToken(key); }

// Returns nothing for malformed text instead of throwing, and leaves the error to the caller.
// Digits of either case are accepted.
std::optional<Color> JsonReader::parseHexColor(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // Alpha starts at 1 and keeps that value when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < text.size() / 2; ++i) {
    int v = 0;
    for (size_t k = 0; k < 2; ++k) {
      const char c = text[i * 2 + k];
      int d;
      if (c >= '0' && c <= '9') {
        d = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
      } else {
        return std::nullopt;
      }
      // Two digits make one channel: "8f" gives 8 * 16 + 15 = 143, or about 0.56 after the
      // division by 255.
      v = v * 16 + d;
    }
    channels[i] = static_cast<float>(v) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

void JsonReader::expectObject(std::string_view what) const {
  if (!value_->is_object()) fail("expected " + std::string(what) + ", got " + describe(*value_));
}

void JsonReader::expectArray(std::string_view what) const {
  if (!value_->is_array()) fail("expected " + std::string(what) + ", got " + describe(*value_));
}

// Catches misspelt keys, which lookups with a fallback would otherwise pass over silently. It
// stops at the first unknown key.
void JsonReader::allowOnly(std::initializer_list<std::string_view> keys, std::string_view what) const {
  expectObject();
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known = known || it.key() == k;
    if (known) continue;
    std::string list;
    for (std::string_view k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
    // Thrown directly instead of through fail, so that the pointer names the unknown key and not
    // the object around it.
    throw DataError(file_, pointer_ + "/" + escapeToken(it.key()),
                    "unknown key \"" + it.key() + "\" in " + std::string(what) + "; the keys allowed are " + list);
  }
}

// Answers false for a value that is not an object, where find and at throw.
bool JsonReader::has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

// For required keys. A missing one is reported at the object itself, since it has no place of its
// own.
JsonReader JsonReader::at(std::string_view key) const {
  expectObject();
  auto it = value_->find(key);
  if (it == value_->end()) fail("missing the key \"" + std::string(key) + "\"");
  return JsonReader(*it, file_, pointer_ + "/" + escapeToken(key));
}

// For optional keys. A key whose value is null is still found, so callers that allow null must
// test for it.
std::optional<JsonReader> JsonReader::find(std::string_view key) const {
  expectObject();
  auto it = value_->find(key);
  if (it == value_->end()) return std::nullopt;
  return JsonReader(*it, file_, pointer_ + "/" + escapeToken(key));
}

// Only the kind of value is checked here; the index must be below size().
JsonReader JsonReader::at(size_t index) const {
  expectArray();
  return JsonReader((*value_)[index], file_, pointer_ + "/" + std::to_string(index));
}

size_t JsonReader::size() const {
  expectArray();
  return value_->size();
}

bool JsonReader::asBool() const {
  if (!value_->is_boolean()) fail("expected true or false, got " + describe(*value_));
  return value_->get<bool>();
}

int JsonReader::asInt() const {
  // True for signed and unsigned integers alike but not for floats, so 3.0 is refused even though
  // it is whole.
  if (value_->is_number_integer()) {
    // Unsigned values are compared as unsigned, because the largest would turn negative in an
    // int64_t and could pass the test. 2147483647 is accepted and 2147483648 is not.
    if (value_->is_number_unsigned()) {
      const auto u = value_->get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else {
      const auto i = value_->get<int64_t>();
      if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
    }
    fail("expected a whole number that fits 32 bits, got " + describe(*value_));
  }
  fail("expected a whole number, got " + describe(*value_));
}

float JsonReader::asFloat() const {
  if (!value_->is_number()) fail("expected a number, got " + describe(*value_));
  const double d = value_->get<double>();
  // The test is made after narrowing: 1e39 is finite as a double but infinite as a float.
  if (!std::isfinite(static_cast<float>(d))) fail("expected a number within float range, got " + describe(*value_));
  return static_cast<float>(d);
}

std::string JsonReader::asString() const {
  if (!value_->is_string()) fail("expected a string, got " + describe(*value_));
  return value_->get<std::string>();
}

Vector2 JsonReader::asVector2() const {
  if (!value_->is_array() || value_->size() != 2) fail("expected [x, y], got " + describe(*value_));
  // Elements are read through at(), so a wrong one is reported at its own index, such as "/0".
  return {at(0).asFloat(), at(1).asFloat()};
}

Vector3 JsonReader::asVector3() const {
  if (!value_->is_array() || value_->size() != 3) fail("expected [x, y, z], got " + describe(*value_));
  return {at(0).asFloat(), at(1).asFloat(), at(2).asFloat()};
}

// Hex digits are scaled to 0..1, while array numbers are taken as written, without scaling or
// clamping.
Color JsonReader::asColor() const {
  const char* expected = "expected a colour as [r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\", got ";
  if (value_->is_string()) {
    auto c = parseHexColor(value_->get_ref<const std::string&>());
    if (!c) fail(expected + describe(*value_));
    return *c;
  }
  if (!value_->is_array() || (value_->size() != 3 && value_->size() != 4)) fail(expected + describe(*value_));
  Color c{at(0).asFloat(), at(1).asFloat(), at(2).asFloat(), 1.0f};
  if (value_->size() == 4) c.a = at(3).asFloat();
  return c;
}

// The fallback stands in only for an absent key. A value of the wrong type, null included, still
// throws; the lookups below behave the same way.
bool JsonReader::flag(std::string_view key, bool fallback) const {
  auto m = find(key);
  return m ? m->asBool() : fallback;
}

int JsonReader::integer(std::string_view key, int fallback) const {
  auto m = find(key);
  return m ? m->asInt() : fallback;
}

float JsonReader::number(std::string_view key, float fallback) const {
  auto m = find(key);
  return m ? m->asFloat() : fallback;
}

std::string JsonReader::text(std::string_view key, std::string fallback) const {
  auto m = find(key);
  return m ? m->asString() : fallback;
}

Vector3 JsonReader::vector3(std::string_view key, Vector3 fallback) const {
  auto m = find(key);
  return m ? m->asVector3() : fallback;
}

Color JsonReader::color(std::string_view key, Color fallback) const {
  auto m = find(key);
  return m ? m->asColor() : fallback;
}

// Converts a float for writing as JSON, which has no infinity or NaN, so those become null.
nlohmann::json JsonReader::number(float value) {
  if (!std::isfinite(value)) return nullptr;
  char buf[32];
  // to_chars writes the shortest text that reads back as the same float, so 0.1f is stored as 0.1
  // and not as 0.10000000149. One byte is held back for the terminator strtod needs.
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf) - 1, value);
  if (ec != std::errc()) return static_cast<double>(value);
  *end = '\0';
  const double d = std::strtod(buf, nullptr);
  // Whole values become integers, so 3.0f is written as 3. The bound keeps the cast well within
  // int64_t.
  if (d == std::floor(d) && std::fabs(d) < 1e15) return static_cast<int64_t>(d);
  return d;
}

nlohmann::json JsonReader::parseDocument(std::string_view text, const std::string& file,
                                         const std::function<void(float)>& progress, StrictJson::Stream* stream) {
  StrictJson::Problem problem;
  StrictJson::Limits limits;
  limits.maxDepth = maxDocumentDepth;
  // On failure, problem holds the position and cause for the message below. The depth limit set
  // above bounds how deeply the document may nest.
  std::optional<nlohmann::json> doc = StrictJson::parse(text, limits, problem, progress, stream);
  if (!doc) {
    throw DataError(file, problem.pointer,
                    "malformed JSON at line " + std::to_string(problem.line) + ", column " +
                        std::to_string(problem.column) + ": " + problem.what + "; fix the file in a JSON-aware editor");
  }
  return std::move(*doc);
}

namespace {
// Prints range limits in their short form, so a bound of 0.001f reads 0.001 in the message.
std::string formatNumber(float v) { return JsonReader::number(v).dump(); }
}  // namespace

// Both ends of the range are allowed. Only a value from the document is checked; the fallback is
// returned as it is.
float JsonReader::numberIn(std::string_view key, float fallback, float lo, float hi) const {
  auto m = find(key);
  if (!m) return fallback;
  const float v = m->asFloat();
  // Reported through m, so the pointer names the key. NaN would slip past both comparisons, but
  // asFloat has already refused it.
  if (v < lo || v > hi) m->fail("expected a number from " + formatNumber(lo) + " to " + formatNumber(hi) + ", got " + describe(m->value()));
  return v;
}

// The whole-number twin of numberIn. asInt has already refused fractions and values beyond an int,
// so only the caller's range is left to test.
int JsonReader::integerIn(std::string_view key, int fallback, int lo, int hi) const {
  auto m = find(key);
  if (!m) return fallback;
  const int v = m->asInt();
  if (v < lo || v > hi)
    m->fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + describe(m->value()));
  return v;
}

}  // namespace quench
