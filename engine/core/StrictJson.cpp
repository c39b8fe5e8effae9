#include "engine/core/StrictJson.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <iterator>
#include <vector>

namespace quench {

namespace {

using Json = nlohmann::json;

// Walks the text for the parser, remembering how far it has read (so the handler can place a
// problem it finds itself) and reporting the share read every 64 KiB.
struct Cursor {
  const char* begin = nullptr;
  const char* at = nullptr;
  size_t size = 1;
  const std::function<void(float)>* progress = nullptr;
};

class CursorIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CursorIterator() = default;
  CursorIterator(const char* at, Cursor* cursor) : at_(at), cursor_(cursor) {}
  reference operator*() const { return *at_; }
  CursorIterator& operator++() {
    ++at_;
    if (cursor_) {
      cursor_->at = at_;
      const auto read = static_cast<size_t>(at_ - cursor_->begin);
      if (cursor_->progress && (read & 0xFFFF) == 0)
        (*cursor_->progress)(static_cast<float>(read) / static_cast<float>(cursor_->size));
    }
    return *this;
  }
  CursorIterator operator++(int) {
    CursorIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const CursorIterator& o) const { return at_ == o.at_; }
  bool operator!=(const CursorIterator& o) const { return at_ != o.at_; }

 private:
  const char* at_ = nullptr;
  Cursor* cursor_ = nullptr;
};

std::string shortened(std::string s) {
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

// Builds the document as nlohmann's own DOM reader does, with the checks added, handing the
// elements of streamed arrays to the stream instead of keeping them.
class Builder final : public nlohmann::json_sax<Json> {
 public:
  Builder(const StrictJson::Limits& limits, const Cursor& cursor, StrictJson::Stream* stream)
      : limits_(limits), cursor_(cursor), stream_(stream) {}

  Json root;
  bool failed = false;
  size_t failedAt = 0;  ///< byte offset of the problem
  std::string pointerAtFailure;
  std::string what;
  std::exception_ptr streamFailure;  ///< what a stream callback threw

  bool null() override { return put(Json(nullptr)); }
  bool boolean(bool v) override { return put(Json(v)); }
  bool number_integer(number_integer_t v) override { return put(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return put(Json(v)); }
  bool string(string_t& v) override { return put(Json(std::move(v))); }
  bool binary(binary_t& v) override { return put(Json::binary(std::move(v))); }

  bool start_object(std::size_t) override { return open(Json::object()); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& k) override {
    Level& level = levels_.back();
    if (level.value->contains(k)) {
      // Point at the key itself: the parser has just read its closing quote.
      level.key = k;
      // The parser has just read the closing quote: step back to the opening one.
      const size_t afterKey = currentOffset();
      const size_t start = afterKey >= k.size() + 2 ? afterKey - k.size() - 2 : 0;
      return refuse("the key \"" + shortened(k) + "\" appears twice in this object; keep one of them", start);
    }
    level.key = k;
    level.slot = &(*level.value)[k];
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    std::string detail = e.what();
    // nlohmann's text is "[json.exception.parse_error.101] parse error at line 1, column 3: why";
    // keep the why: the place is given by the caller in its own words.
    if (const size_t column = detail.find("column "); column != std::string::npos) {
      if (const size_t colon = detail.find(": ", column); colon != std::string::npos) detail.erase(0, colon + 2);
    } else if (const size_t close = detail.find("] "); close != std::string::npos) {
      detail.erase(0, close + 2);
    }
    if (detail.rfind("number overflow parsing", 0) == 0)
      detail += " (the number is too large to be read; use one within about 1e308)";
    // A syntax error has no sound place in the document, only in the text.
    const bool syntax = detail.rfind("number overflow", 0) != 0;
    // `position` is just past the offending token; a number is best shown where it starts.
    size_t at = position > 0 ? position - 1 : 0;
    if (!syntax && position >= token.size()) at = position - token.size();
    return refuse(detail, at, !syntax);
  }

 private:
  struct Level {
    Json* value;            ///< the container being filled (for a streamed array, its placeholder)
    std::string key;        ///< the member being read, for objects
    Json* slot = nullptr;   ///< where that member's value goes
    size_t count = 0;       ///< arrays: elements placed so far
    bool streamed = false;  ///< an array whose elements go to the stream
    Json element;           ///< streamed arrays: the element being read
  };

  size_t currentOffset() const { return static_cast<size_t>(cursor_.at - cursor_.begin); }

  // The pointer of what is being read through the first `levels` levels.
  std::string pointer(size_t levels) const {
    // Containers are placed in their parent when they open, so an outer array's last element
    // is the one being read; the innermost level's next element is not placed yet.
    std::string p;
    for (size_t i = 0; i < levels; ++i) {
      const Level& level = levels_[i];
      if (!level.streamed && level.value->is_object()) {
        if (level.slot != nullptr || !level.key.empty()) {
          p += '/';
          p += StrictJson::pointerToken(level.key);
        }
      } else {
        const size_t n = level.count;
        p += '/';
        p += std::to_string(i + 1 < levels_.size() && n > 0 ? n - 1 : n);
      }
    }
    return p;
  }
  std::string pointer() const { return pointer(levels_.size()); }

  bool refuse(std::string why, size_t offset, bool withPointer = true) {
    if (failed) return false;
    failed = true;
    failedAt = offset;
    if (withPointer) pointerAtFailure = pointer();
    what = std::move(why);
    return false;
  }

  // Runs a stream callback; what it throws stops the reading and is kept for parse().
  template <class F>
  bool guarded(F&& call) {
    try {
      call();
      return true;
    } catch (...) {
      streamFailure = std::current_exception();
      return false;
    }
  }

  // Places a finished value where the parser is; returns where it went (nullptr: the stream took
  // it, or refused it).
  Json* place(Json&& v) {
    if (levels_.empty()) {
      root = std::move(v);
      return &root;
    }
    Level& level = levels_.back();
    if (level.streamed) {
      ++level.count;
      level.element = std::move(v);
      return &level.element;
    }
    if (level.value->is_array()) {
      ++level.count;
      level.value->push_back(std::move(v));
      return &level.value->back();
    }
    Json* slot = level.slot;
    level.slot = nullptr;
    *slot = std::move(v);
    return slot;
  }

  // A scalar, complete as it is read.
  bool put(Json&& v) {
    const bool toStream = !levels_.empty() && levels_.back().streamed;
    if (toStream && !begin()) return false;
    place(std::move(v));
    return !toStream || deliver();
  }

  // Tells the stream that an element of the innermost (streamed) level begins.
  bool begin() {
    std::string where = pointer(levels_.size() - 1);
    where += '/';
    where += std::to_string(levels_.back().count);
    return guarded([&] { stream_->elementBegins(where); });
  }

  // Hands the element just completed in the innermost (streamed) level to the stream.
  bool deliver() {
    return guarded([&] { stream_->element(std::move(levels_.back().element)); });
  }

  bool open(Json&& container) {
    if (levels_.size() >= limits_.maxDepth)
      return refuse("objects and arrays are nested more than " + std::to_string(limits_.maxDepth) +
                        " deep, far more than any file of the game needs; check the file was not "
                        "generated by mistake",
                    currentOffset() > 0 ? currentOffset() - 1 : 0);
    if (!levels_.empty() && levels_.back().streamed && !begin()) return false;
    if (stream_ && container.is_array() && !levels_.empty() && levels_.back().slot != nullptr) {
      // An array member: the stream may take it.
      Level& owner = levels_.back();
      using Owner = StrictJson::Stream::Owner;
      const Owner place = levels_.size() == 1                    ? Owner::Document
                          : levels_[levels_.size() - 2].streamed ? Owner::Element
                                                                 : Owner::Other;
      Json* slot = owner.slot;
      *slot = Json::array();
      bool streamIt = false;
      if (!guarded([&] { streamIt = stream_->streams(*owner.value, owner.key, place); })) return false;
      if (streamIt) {
        owner.slot = nullptr;
        levels_.push_back(Level{slot, {}, nullptr, 0, true, {}});
        return true;
      }
    }
    Json* where = place(std::move(container));
    levels_.push_back(Level{where, {}, nullptr, 0, false, {}});
    return true;
  }

  bool close() {
    const bool wasStreamed = levels_.back().streamed;
    levels_.pop_back();
    if (wasStreamed) return guarded([&] { stream_->arrayEnds(); });
    return levels_.empty() || !levels_.back().streamed || deliver();
  }

  const StrictJson::Limits& limits_;
  const Cursor& cursor_;
  StrictJson::Stream* stream_;
  // A deque: streamed elements are filled through pointers into the levels that hold them.
  std::deque<Level> levels_;
};

}  // namespace

std::optional<nlohmann::json> StrictJson::parse(std::string_view text, const Limits& limits, Problem& problem,
                                                const std::function<void(float)>& progress, Stream* stream) {
  Cursor cursor;
  cursor.begin = text.data();
  cursor.at = text.data();
  cursor.size = std::max<size_t>(1, text.size());
  cursor.progress = progress ? &progress : nullptr;
  Builder builder(limits, cursor, stream);
  const char* b = text.data();
  bool ok = false;
  try {
    ok = Json::sax_parse(CursorIterator(b, &cursor), CursorIterator(b + text.size(), &cursor), &builder);
  } catch (const std::exception& e) {
    // sax_parse reports through parse_error; this is only for what it may still throw.
    if (!builder.failed) {
      builder.failed = true;
      builder.failedAt = static_cast<size_t>(cursor.at - cursor.begin);
      builder.what = e.what();
    }
  }
  if (builder.streamFailure) std::rethrow_exception(builder.streamFailure);
  if (ok && !builder.failed) return std::move(builder.root);

  problem = Problem{};
  problem.pointer = builder.pointerAtFailure;
  problem.what = builder.failed ? builder.what : "the text is not JSON";
  const size_t at = std::min(builder.failedAt, text.size());
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++problem.line;
      problem.column = 1;
    } else {
      ++problem.column;
    }
  }
  return std::nullopt;
}

std::string StrictJson::pointerToken(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace quench
