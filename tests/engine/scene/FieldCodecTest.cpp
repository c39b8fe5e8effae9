/*
 * Checks how FieldCodec turns JSON into component fields and back, with fields from bool up to
 * arrays of structs that hold references. JSON text is parsed and assigned to a field found by
 * name; the result is then written out as JSON again, looked at on the component, or caught as an
 * error message. Table cases run one after another on the same probe, so a case starts from the
 * value the one before it left. The paths in the cases lead to the two objects the fixture builds,
 * /Root and /Root/Child.
 */
#include "engine/scene/FieldCodec.h"

#include <gtest/gtest.h>

#include "engine/assets/Texture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssets.h"

namespace quench {
namespace {

// The names given to the codec are matched to these by position: "Rainy" is second in both lists,
// so it is stored as Weather::Rainy. A value added or moved here needs the same change in both
// names lists below.
enum class Weather { Sunny, Rainy, Foggy };

// A described plain struct, with a hint and a reference inside.
struct Span {
  float from = 0;
  float to = 1;  // 0..10
  Weather weather = Weather::Sunny;
  Ref<GameObject> mark;
};
// Order counts: messages list the members as from, to, weather, mark, as described here. The range
// on "to" holds inside arrays too, so {"to": 11} as the second span is refused at
// /fields/spans/1/to.
void describeStruct(StructBuilder<Span>& type) {
  type.field("from", &Span::from);
  type.field("to", &Span::to).range(0, 10);
  type.field("weather", &Span::weather).names({"Sunny", "Rainy", "Foggy"});
  type.field("mark", &Span::mark);
}

// One field of every kind, for the codec's tables.
class CodecProbe : public Behaviour {
 public:
  bool flag = false;
  int whole = 0;
  float speed = 0;  // 0..10
  std::string text;
  Vector2 size;
  Vector3 offset;
  Quaternion turn;
  Color tint;
  Weather weather = Weather::Sunny;
  std::vector<int> numbers;
  std::vector<Vector3> points;
  Ref<GameObject> target;
  Ref<CodecProbe> peer;
  Ref<Transform> anchor;
  Ref<Behaviour> anyBehaviour;
  std::vector<Ref<GameObject>> targets;
  AssetRef<Texture> texture;
  Span span;
  std::vector<Span> spans;
};

// The strings are the keys the tests look fields up by and the names messages show, as in
// CodecProbe.speed. The range is part of the message for 11; the unit appears in none of the
// expected texts.
QUENCH_COMPONENT(CodecProbe) {
  type.field("flag", &CodecProbe::flag);
  type.field("whole", &CodecProbe::whole);
  type.field("speed", &CodecProbe::speed).range(0, 10).unit("m/s");
  type.field("text", &CodecProbe::text);
  type.field("size", &CodecProbe::size);
  type.field("offset", &CodecProbe::offset);
  type.field("turn", &CodecProbe::turn);
  type.field("tint", &CodecProbe::tint);
  type.field("weather", &CodecProbe::weather).names({"Sunny", "Rainy", "Foggy"});
  type.field("numbers", &CodecProbe::numbers);
  type.field("points", &CodecProbe::points);
  type.field("target", &CodecProbe::target);
  type.field("peer", &CodecProbe::peer);
  type.field("anchor", &CodecProbe::anchor);
  type.field("anyBehaviour", &CodecProbe::anyBehaviour);
  type.field("targets", &CodecProbe::targets);
  type.field("texture", &CodecProbe::texture);
  type.field("span", &CodecProbe::span);
  type.field("spans", &CodecProbe::spans);
}

// Not a behaviour, for references that must not take it.
class PlainPart : public Component {};
// Described though it has no fields, so that its name is a known type: the peer case then fails
// because a PlainPart does not fit, not as an unknown type like "Nothing".
QUENCH_COMPONENT(PlainPart) {}

class FieldCodecTest : public ::testing::Test {
 protected:
  // PlainPart goes on the child before the probe, so a bare path to /Root/Child has to pass over
  // it to reach a Behaviour. The material file gives the texture field an asset that exists but
  // has the wrong type.
  FieldCodecTest() {
    assets.write("textures/red.json", R"({"type": "texture", "recipe": "solid", "width": 2, "height": 2, "color": "#ff0000"})");
    assets.write("materials/m.json", R"({"type": "material"})");
    GameObject& root = h.object("Root");
    probe = &root.addComponent<CodecProbe>();
    GameObject& child = h.object("Child", &root);
    child.addComponent<PlainPart>();
    childProbe = &child.addComponent<CodecProbe>();
  }
  // The pointer found is used without a null test, so name must be one of those described for
  // CodecProbe.
  const FieldInfo& field(const char* name) { return *typeOf<CodecProbe>().findField(name); }
  void assign(const char* name, const std::string& json) {
    const auto value = nlohmann::json::parse(json);
    // This pointer is where messages start from; deeper steps are added while the value is walked,
    // which gives /fields/points/1/1 for a bad number inside the second point.
    FieldCodec::assign(field(name), *probe, JsonReader(value, "test.json", "/fields/" + std::string(name)), &assets.db());
  }
  nlohmann::json read(const char* name) { return FieldCodec::write(field(name).ops, field(name).addressOf(*probe)); }
  // Only DataError becomes text; another kind of exception escapes and fails the test. A value
  // that is wrongly accepted shows up as "(no error)" against the expected message.
  std::string errorOf(const char* name, const std::string& json) {
    try {
      assign(name, json);
    } catch (const DataError& e) {
      return e.message();
    }
    return "(no error)";
  }

  testing::Harness h;
  testing::TempAssets assets;
  CodecProbe* probe = nullptr;
  CodecProbe* childProbe = nullptr;
};

// Where the two texts differ, the dump settles on one form. Colours come out as four numbers:
// #00FF0080 has alpha 0x80, which is 128 / 255 or 0.5019608. Component references come out with
// path and type even when a bare path went in. Null and the empty arrays follow a filled value of
// the same field, so they also show that the old value is cleared.
TEST_F(FieldCodecTest, EveryKindReadsFromJsonAndWritesBackTheSameWay) {
  struct Case {
    const char* field;
    const char* in;
    const char* out;  // what the dump shows afterwards
  } cases[] = {
      {"flag", "true", "true"},
      {"whole", "-42", "-42"},
      {"speed", "2.5", "2.5"},
      {"speed", "0.1", "0.1"},  // shortest float text, not 0.10000000149
      {"text", R"("Fire \"out\"")", R"("Fire \"out\"")"},
      {"size", "[3, 4.5]", "[3, 4.5]"},
      {"offset", "[1, -2, 3]", "[1, -2, 3]"},
      {"turn", "[0, 90, 0]", "[0, 90, 0]"},
      {"turn", "[30, 0, 0]", "[30, 0, 0]"},
      {"tint", "[1, 0.5, 0]", "[1, 0.5, 0, 1]"},
      {"tint", "[0, 0, 1, 0.25]", "[0, 0, 1, 0.25]"},
      {"tint", R"("#ff0000")", "[1, 0, 0, 1]"},
      {"tint", R"("#00FF0080")", "[0, 1, 0, 0.5019608]"},
      {"weather", R"("Foggy")", R"("Foggy")"},
      {"numbers", "[3, 1, 2]", "[3, 1, 2]"},
      {"numbers", "[]", "[]"},
      {"points", "[[0, 1, 2], [3, 4, 5]]", "[[0, 1, 2], [3, 4, 5]]"},
      {"target", R"("/Root/Child")", R"("/Root/Child")"},
      {"target", "null", "null"},
      {"peer", R"("/Root/Child")", R"({"object": "/Root/Child", "type": "CodecProbe"})"},
      {"peer", R"({"object": "/Root", "type": "CodecProbe"})", R"({"object": "/Root", "type": "CodecProbe"})"},
      {"anchor", R"("/Root/Child")", R"({"object": "/Root/Child", "type": "Transform"})"},
      // A plain path picks the first component that fits: the child's PlainPart does not.
      {"anyBehaviour", R"("/Root/Child")", R"({"object": "/Root/Child", "type": "CodecProbe"})"},
      {"targets", R"(["/Root", "/Root/Child", null])", R"(["/Root", "/Root/Child", null])"},
      {"texture", R"("textures/red.json")", R"("textures/red.json")"},
      {"texture", "null", "null"},
      {"span", R"({"to": 5, "weather": "Rainy", "mark": "/Root/Child"})",
       R"({"from": 0, "to": 5, "weather": "Rainy", "mark": "/Root/Child"})"},
      // A struct is written whole: what the value leaves out goes back to the default.
      {"span", "{}", R"({"from": 0, "to": 1, "weather": "Sunny", "mark": null})"},
      {"spans", R"([{"from": 2}, {"mark": "/Root"}])",
       R"([{"from": 2, "to": 1, "weather": "Sunny", "mark": null}, {"from": 0, "to": 1, "weather": "Sunny", "mark": "/Root"}])"},
      {"spans", "[]", "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.in);
    assign(c.field, c.in);
    // Both sides are compared as JSON values, so spacing and the order of an object's members do
    // not matter, and 3 equals 3.0.
    EXPECT_EQ(read(c.field), nlohmann::json::parse(c.out));
  }
}

// Looks at the members directly: a mistake made the same way in reading and writing would cancel
// out in a round trip, but not here.
TEST_F(FieldCodecTest, StoredValuesReachTheComponent) {
  assign("weather", R"("Rainy")");
  EXPECT_EQ(probe->weather, Weather::Rainy);
  assign("peer", R"("/Root/Child")");
  EXPECT_EQ(probe->peer.get(), childProbe);
  assign("anchor", R"("/Root")");
  EXPECT_EQ(probe->anchor.get(), &probe->transform());
  assign("texture", R"("textures/red.json")");
  ASSERT_TRUE(probe->texture);
  EXPECT_EQ(probe->texture->width, 2);
  EXPECT_EQ(probe->texture->rgba[0], 255);
  assign("turn", "[0, 90, 0]");
  EXPECT_NEAR(Quaternion::angle(probe->turn, Quaternion::euler(0, 90, 0)), 0, 1e-3);
}

// Whole messages are compared, so new wording in the codec must be repeated here. 4294967296 is
// 2^32, a whole number too big for 32 bits, and so gets another message than 2.5. Array steps
// count from zero: /fields/points/1/1 is the middle coordinate of the second point. A path with no
// object behind it is reported against the whole field, so the faulty mark is placed at
// /fields/span, not at /fields/span/mark.
TEST_F(FieldCodecTest, WrongValuesSayWhatTheFieldExpects) {
  struct Case {
    const char* field;
    const char* in;
    const char* message;
  } cases[] = {
      {"flag", "1", "Cannot load test.json at /fields/flag: CodecProbe.flag (bool): expected true or false, got the number 1"},
      {"whole", "2.5", "Cannot load test.json at /fields/whole: CodecProbe.whole (int): expected a whole number, got the number 2.5"},
      {"whole", "4294967296",
       "Cannot load test.json at /fields/whole: CodecProbe.whole (int): expected a whole number that fits 32 bits, got the "
       "number 4294967296"},
      {"speed", R"("fast")",
       "Cannot load test.json at /fields/speed: CodecProbe.speed (float): expected a number, got the string \"fast\""},
      {"speed", "11",
       "Cannot load test.json at /fields/speed: CodecProbe.speed (float): expected a number from 0 to 10, got the number 11"},
      {"offset", "[1, 2]",
       "Cannot load test.json at /fields/offset: CodecProbe.offset (vector3): expected [x, y, z], got an array of 2"},
      {"points", R"([[0, 0, 0], [0, "a", 0]])",
       "Cannot load test.json at /fields/points/1/1: CodecProbe.points (array of vector3): expected a number, got the "
       "string \"a\""},
      {"tint", R"("#12345")",
       "Cannot load test.json at /fields/tint: CodecProbe.tint (colour): expected a colour as [r, g, b], [r, g, b, a] or "
       "\"#rrggbb\" / \"#rrggbbaa\", got the string \"#12345\""},
      {"weather", R"("Snowy")",
       "Cannot load test.json at /fields/weather: CodecProbe.weather (enum): expected one of Sunny, Rainy, Foggy, got the "
       "string \"Snowy\""},
      {"target", R"("Root")",
       "Cannot load test.json at /fields/target: CodecProbe.target (object reference): expected an object path from the "
       "root, such as \"/Canvas/InfoDialog\", got the string \"Root\""},
      {"target", R"("/Nowhere")",
       "Cannot load test.json at /fields/target: CodecProbe.target: no object at the path \"/Nowhere\""},
      {"peer", R"({"object": "/Root", "type": "PlainPart"})",
       "Cannot load test.json at /fields/peer/type: CodecProbe.peer (component reference): a PlainPart does not fit this "
       "field, which holds a CodecProbe"},
      {"anyBehaviour", R"({"object": "/Root/Child", "type": "Nothing"})",
       "Cannot load test.json at /fields/anyBehaviour/type: CodecProbe.anyBehaviour (component reference): unknown "
       "component type \"Nothing\""},
      {"span", R"({"form": 2})",
       "Cannot load test.json at /fields/span/form: CodecProbe.span (Span): Span has no member \"form\"; its members "
       "are from, to, weather, mark"},
      {"span", "[1]",
       "Cannot load test.json at /fields/span: CodecProbe.span (Span): expected an object with any of from, to, weather, "
       "mark, got an array of 1"},
      {"spans", R"([{}, {"to": 11}])",
       "Cannot load test.json at /fields/spans/1/to: CodecProbe.spans (array of Span): expected a number from 0 to 10, "
       "got the number 11"},
      {"span", R"({"mark": "/Nowhere"})",
       "Cannot load test.json at /fields/span: CodecProbe.span: no object at the path \"/Nowhere\""},
      {"texture", R"("materials/m.json")",
       "Cannot load test.json at /fields/texture: CodecProbe.texture (asset reference): \"materials/m.json\" is a Material "
       "asset where a Texture is expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.in);
    EXPECT_EQ(errorOf(c.field, c.in), c.message);
  }
}

TEST_F(FieldCodecTest, AFailedAssignLeavesTheFieldAsItWas) {
  // The failing list below starts with a path that resolves and ends with one that does not. If
  // elements were stored as they are read, the field would end up holding /Root/Child.
  assign("targets", R"(["/Root"])");
  EXPECT_NE(errorOf("targets", R"(["/Root/Child", "/Gone"])"), "(no error)");
  EXPECT_EQ(read("targets"), nlohmann::json::parse(R"(["/Root"])"));
}

TEST_F(FieldCodecTest, ReferencesToDestroyedObjectsWriteAsNull) {
  assign("target", R"("/Root/Child")");
  h.world().destroy(probe->gameObject().transform().child(0)->gameObject());
  // Gives the destruction a frame to take effect. The test does not touch the field in between, so
  // the null has to come from the reference finding its object gone.
  h.frames(1);
  EXPECT_EQ(read("target"), nullptr);
}

}  // namespace
}  // namespace quench
