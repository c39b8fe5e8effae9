/*
 * Parses good and bad JSON text and checks both the resulting document and the exact place and
 * wording of a refusal. Good text is compared with what nlohmann::json makes of it. The table of
 * refused texts drives two parameterised tests, one parsing plainly and one with a stream
 * attached, and both must report the same problem. The streams share TakeEveryArray, which records
 * elements as they finish; subclasses narrow what it takes or throw from it.
 */
#include "engine/core/StrictJson.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quench {
namespace {

TEST(StrictJsonTest, ReadsWhatTheLibraryReads) {
  for (const char* text : {R"({"a": [1, 2.5, "x", null, true, {"b": {}}], "c": -7})", "[]", "3", "\"s\""}) {
    SCOPED_TRACE(text);
    StrictJson::Problem problem;
    const auto doc = StrictJson::parse(text, problem);
    ASSERT_TRUE(doc.has_value()) << problem.what;
    EXPECT_EQ(*doc, nlohmann::json::parse(text));
  }
}

// Joins the part to itself the given number of times; zero gives an empty string. With "/0" and
// 256 it builds the pointer to an array 256 levels inside the outermost one.
std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

struct Refused {
  const char* name;
  std::string text;
  size_t maxDepth;
  size_t line, column;
  std::string pointer;
  const char* what;  // a part of the problem
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in
// failures, where it would otherwise print the struct's raw bytes.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

const Refused kRefused[] = {
    {"NumberBeyondDouble", "{\"a\": [1,\n  1e400]}", 256, 2, 3, "/a/1", "number overflow parsing '1e400'"},
    {"KeyTwice", "{\"a\": 1,\n \"b\": {\"c\": 1, \"c\": 2}}", 256, 2, 16, "/b/c", "the key \"c\" appears twice"},
    {"TooDeep", "{\"a\": [[[[1]]]]}", 3, 1, 9, "/a/0/0", "nested more than 3 deep"},
    {"FiftyThousandDeep", std::string(50000, '[') + std::string(50000, ']'), 256, 1, 257, repeated("/0", 256),
     "nested more than 256"},
    {"SyntaxHasNoPointer", "{\"a\": [1, }", 256, 1, 11, "", "syntax error"},
    {"Empty", "", 256, 1, 1, "", "unexpected end of input"},
};

class StrictJsonRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(StrictJsonRefusal, SaysWhereAndWhy) {
  const Refused& c = GetParam();
  StrictJson::Problem problem;
  StrictJson::Limits limits;
  limits.maxDepth = c.maxDepth;
  EXPECT_FALSE(StrictJson::parse(c.text, limits, problem).has_value());
  EXPECT_EQ(problem.line, c.line);
  EXPECT_EQ(problem.column, c.column);
  EXPECT_EQ(problem.pointer, c.pointer);
  // Only a part of the message is compared, so the wording around it may change without touching
  // the table.
  EXPECT_NE(problem.what.find(c.what), std::string::npos) << problem.what;
}

// Streams every array member it is offered (or those a subclass chooses), noting each element
// with its pointer.
class TakeEveryArray : public StrictJson::Stream {
 public:
  std::vector<std::string> seen;
  bool streams(const nlohmann::json&, std::string_view, Owner) override { return true; }
  void elementBegins(const std::string& pointer) override { open_.push_back(pointer); }
  // The value comes once the element is complete. Its pointer is the one pushed last, because
  // elements of a streamed array nested inside it have begun and finished in between.
  void element(nlohmann::json&& value) override {
    seen.push_back(open_.back() + " = " + value.dump());
    open_.pop_back();
  }
  void arrayEnds() override { seen.push_back("end"); }

 private:
  // Pointers of the elements begun but not yet finished, innermost last. It holds more than one
  // when a streamed array lies inside an element of another.
  std::vector<std::string> open_;
};

// A problem inside a streamed element is placed as in the whole document.
TEST_P(StrictJsonRefusal, SaysTheSameWhenItsArraysAreStreamed) {
  const Refused& c = GetParam();
  // The same text is parsed twice, and the plain parse sets the expectation, so this test needs no
  // expected places of its own.
  StrictJson::Problem whole, streamed;
  StrictJson::Limits limits;
  limits.maxDepth = c.maxDepth;
  TakeEveryArray stream;
  EXPECT_FALSE(StrictJson::parse(c.text, limits, whole).has_value());
  EXPECT_FALSE(StrictJson::parse(c.text, limits, streamed, {}, &stream).has_value());
  EXPECT_EQ(streamed.line, whole.line);
  EXPECT_EQ(streamed.column, whole.column);
  EXPECT_EQ(streamed.pointer, whole.pointer);
  EXPECT_EQ(streamed.what, whole.what);
}

INSTANTIATE_TEST_SUITE_P(Cases, StrictJsonRefusal, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StrictJsonTest, AStreamTakesTheArraysItChoosesElementByElement) {
  // Streams the member "items" (and "items" inside its elements); keeps everything else.
  class Items : public TakeEveryArray {
   public:
    std::vector<std::string> offered;
    // Notes the key, the kind of owner and the owner's content at the moment of the offer, whether
    // or not the array is then taken. The answer is yes for "items" at whatever level it appears.
    bool streams(const nlohmann::json& owner, std::string_view key, Owner where) override {
      offered.push_back(std::string(key) + (where == Owner::Document  ? " of the document"
                                            : where == Owner::Element ? " of an element"
                                                                      : " elsewhere") +
                        " holding " + owner.dump());
      return key == "items";
    }
  } stream;
  StrictJson::Problem problem;
  const auto doc = StrictJson::parse(R"({"n": 1, "items": [{"a": [1], "items": [2, 3]}, 4], "z": {"k": []}})", {}, problem,
                                     {}, &stream);
  ASSERT_TRUE(doc.has_value()) << problem.what;
  EXPECT_EQ(*doc, nlohmann::json::parse(R"({"n": 1, "items": [], "z": {"k": []}})")) << "streamed arrays stay, empty";
  // Inner elements come first: 2 and 3 are delivered and their array ends before the element that
  // holds them is handed over. By then its "items" is empty, while "a", which was declined, still
  // has its 1.
  EXPECT_EQ(stream.seen, (std::vector<std::string>{"/items/0/items/0 = 2", "/items/0/items/1 = 3", "end",
                                                    R"(/items/0 = {"a":[1],"items":[]})", "/items/1 = 4", "end"}));
  // At the time of an offer the owner holds the members read so far plus the offered key with an
  // empty array. That is why "z" is absent from the first entry. The keys print sorted, "items"
  // before "n". The array "k" belongs to an object that is neither the document nor a streamed
  // element, hence "elsewhere".
  EXPECT_EQ(stream.offered, (std::vector<std::string>{R"(items of the document holding {"items":[],"n":1})",
                                                       R"(a of an element holding {"a":[]})",
                                                       R"(items of an element holding {"a":[1],"items":[]})",
                                                       R"(k elsewhere holding {"k":[]})"}));

  // What a callback throws leaves parse() as it was thrown, and the reading stops there.
  class Refusing : public TakeEveryArray {
   public:
    void element(nlohmann::json&& value) override {
      // Thrown before the base class records anything, so 2 never reaches seen.
      if (value == 2) throw std::runtime_error("two is not allowed");
      TakeEveryArray::element(std::move(value));
    }
  } refusing;
  EXPECT_THROW(
      {
        try {
          StrictJson::parse(R"({"a": [1, 2, 3]})", {}, problem, {}, &refusing);
        } catch (const std::runtime_error& e) {
          // EXPECT_THROW checks only the type, so the message is checked here and the exception is
          // thrown on for the outer macro to see.
          EXPECT_STREQ(e.what(), "two is not allowed");
          throw;
        }
      },
      std::runtime_error);
  // Neither 3 nor the "end" of the array follows, which shows that no callback ran after the
  // throw.
  EXPECT_EQ(refusing.seen, (std::vector<std::string>{"/a/0 = 1"}));
}

}  // namespace
}  // namespace quench
