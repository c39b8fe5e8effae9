#include "engine/core/StrictJson.h"

#include <gtest/gtest.h>

#include <string>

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
  EXPECT_NE(problem.what.find(c.what), std::string::npos) << problem.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, StrictJsonRefusal, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quench
