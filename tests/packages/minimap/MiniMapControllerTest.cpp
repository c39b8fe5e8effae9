/*
 * Steps a whole world and then reads back what the minimap made of it: the followed transform, the
 * camera pose and the list of blips. Most tests change objects or fields, run frames, and look
 * their blips up again by transform. The view fixture is derived from the controller fixture, so
 * the same player, enemy and map also exist beside a canvas panel and a painter that records its
 * calls. The final test uses neither fixture and looks only at the registered types.
 */
#include "packages/minimap/MiniMapController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/TypeInfo.h"
#include "engine/render/RecordingPainter.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "packages/minimap/MiniMapMarker.h"
#include "packages/minimap/MiniMapView.h"
#include "tests/support/Harness.h"

namespace quench::minimap {
namespace {

using quench::testing::kDt;
using Kind = MiniMapController::BlipKind;

// A player at the origin, an enemy 5 m north of it, and the map (a camera on the object
// tagged "MiniMap") showing 20 m around whatever it follows.
class MiniMapControllerTest : public ::testing::Test {
 protected:
  // The objects and components already exist here, since their member initialisers run before this
  // body. Tags are set before the single frame, so the controller has run once on the finished
  // scene when a test begins.
  MiniMapControllerTest() {
    playerObject.setTag("Player");
    enemy.setTag("Enemy");
    enemy.transform().setPosition({0, 0, 5});
    mapObject.setTag("MiniMap");
    map.radius = 20;
    h.frames(1, kDt);
  }

  GameObject& thing(const char* name, Vector3 at) {
    GameObject& go = h.object(name);
    go.transform().setPosition(at);
    return go;
  }
  // Compares transform addresses, so objects with equal names cannot be confused. Null means the
  // object has no blip at all, which differs from a blip whose visible flag is false. The pointer
  // leads into the map's own list, so look it up again after stepping a frame.
  const MiniMapController::Blip* blipOf(const GameObject& go) const {
    for (const auto& b : map.blips())
      if (b.transform.get() == &go.transform()) return &b;
    return nullptr;
  }

  // The harness has to stay the first member: every reference below is bound to something created
  // through it, and members are initialised in the order they are declared.
  quench::testing::Harness h;
  GameObject& playerObject = h.object("Player");
  GameObject& enemy = h.object("Enemy");
  GameObject& mapObject = h.object("MiniMap");
  Camera& mapCamera = mapObject.addComponent<Camera>();
  MiniMapController& map = mapObject.addComponent<MiniMapController>();
};

TEST_F(MiniMapControllerTest, FollowsThePlayerWithACameraLookingStraightDown) {
  playerObject.transform().setPosition({3, 0, -2});
  h.frames(1, kDt);
  EXPECT_EQ(map.followed(), &playerObject.transform());
  // The camera takes x and z from the player and its y from map.height, so a player at (3, 0, -2)
  // puts it at (3, height, -2).
  EXPECT_LT(Vector3::distance(mapCamera.transform().position(), {3, map.height, -2}), 1e-4f);
  EXPECT_LT(Vector3::distance(mapCamera.transform().forward(), Vector3::down()), 1e-4f);
  EXPECT_LT(Vector3::distance(mapCamera.transform().up(), Vector3::forward()), 1e-4f) << "north up";
  EXPECT_TRUE(mapCamera.orthographic);
  EXPECT_FLOAT_EQ(mapCamera.orthographicSize, map.radius);

  const auto* you = blipOf(playerObject);
  ASSERT_NE(you, nullptr);
  EXPECT_EQ(you->kind, Kind::Player);
  // Map positions run from 0 to 1 across the map, so the followed player sits at (0.5, 0.5).
  EXPECT_NEAR(you->mapPosition.x, 0.5f, 1e-5f);
  EXPECT_NEAR(you->mapPosition.y, 0.5f, 1e-5f);
  const auto* them = blipOf(enemy);
  ASSERT_NE(them, nullptr);
  EXPECT_EQ(them->kind, Kind::Enemy);
  // Offsets are in metres from the followed object, with world x as x and world z as y: (0, 5)
  // minus (3, -2) gives (-3, 7).
  EXPECT_NEAR(them->offset.x, -3, 1e-4f);
  EXPECT_NEAR(them->offset.y, 7, 1e-4f);
}

TEST_F(MiniMapControllerTest, FollowsANewTargetOnceToldTo) {
  GameObject& prisoner = thing("Prisoner", {-10, 0, 10});
  // Reaches the controller by tag, as other game code could, and gets the same component that
  // `map` refers to.
  h.world().findWithTag("MiniMap")->getComponent<MiniMapController>()->setTarget(&prisoner.transform());
  h.frames(1, kDt);
  EXPECT_EQ(map.followed(), &prisoner.transform());
  EXPECT_LT(Vector3::distance(mapCamera.transform().position(), {-10, map.height, 10}), 1e-4f);
  const auto* you = blipOf(playerObject);
  ASSERT_NE(you, nullptr);
  // The player is still listed but is now measured from the prisoner: (0, 0) minus (-10, 10) gives
  // (10, -10).
  EXPECT_NEAR(you->offset.x, 10, 1e-4f);
  EXPECT_NEAR(you->offset.y, -10, 1e-4f);

  prisoner.transform().setPosition({-12, 0, 10});
  h.frames(1, kDt);
  EXPECT_LT(Vector3::distance(mapCamera.transform().position(), {-12, map.height, 10}), 1e-4f) << "keeps following";

  // The field is the same thing, as scene files and the inspector set it.
  const FieldInfo* field = map.type().findField("target");
  ASSERT_NE(field, nullptr);
  // Writes the reference straight into this instance through its field description, without going
  // through setTarget, so the controller has to read the field when it updates.
  field->ops.setRef(field->address(map), &enemy.transform());
  h.frames(1, kDt);
  EXPECT_EQ(map.followed(), &enemy.transform());
  h.world().destroy(enemy);
  h.frames(2, kDt);
  EXPECT_EQ(map.followed(), &playerObject.transform()) << "a removed target leaves the map on the player";
}

TEST_F(MiniMapControllerTest, TurnsWithItsTargetWhenAsked) {
  map.rotateWithTarget = true;
  playerObject.transform().setEulerAngles({0, 90, 0});  // facing east
  GameObject& east = thing("East", {8, 0, 0});
  east.setTag("Enemy");
  h.frames(1, kDt);
  const auto* b = blipOf(east);
  ASSERT_NE(b, nullptr);
  // Facing east makes world +x the map's up direction, so an object 8 m east moves from offset (8,
  // 0) to (0, 8). The enemy 5 m north goes to the left side in the same way.
  EXPECT_NEAR(b->offset.x, 0, 1e-4f);
  EXPECT_NEAR(b->offset.y, 8, 1e-4f) << "what lies ahead is up";
  EXPECT_NEAR(blipOf(enemy)->offset.x, -5, 1e-4f) << "north is now to the left";
  // A blip's heading is relative to the turned map: the player's 90 degrees less the map's 90
  // leaves 0.
  EXPECT_NEAR(blipOf(playerObject)->heading, 0, 1e-3f) << "the player's arrow points up";
  EXPECT_LT(Vector3::distance(mapCamera.transform().up(), Vector3::right()), 1e-4f);
}

TEST_F(MiniMapControllerTest, MarkersShowInTheirColoursAndStayOnTheEdgeWhenFar) {
  GameObject& goal = thing("Goal", {4, 0, -4});
  goal.addComponent<MiniMapMarker>().color = MiniMapMarker::MarkerColor::Green;
  GameObject& door = thing("Door", {100, 0, 0});  // far east
  door.addComponent<MiniMapMarker>().color = MiniMapMarker::MarkerColor::Red;
  GameObject& farEnemy = thing("Far enemy", {0, 0, -90});
  farEnemy.setTag("Enemy");
  enemy.addComponent<MiniMapMarker>();  // a marked enemy shows as its marker
  h.frames(1, kDt);

  const auto* g = blipOf(goal);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->kind, Kind::Point);
  EXPECT_EQ(g->color, MiniMapMarker::MarkerColor::Green);
  EXPECT_TRUE(g->visible);
  EXPECT_FALSE(g->onEdge);
  const auto* d = blipOf(door);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->visible && d->onEdge);
  // 100 m east is far beyond the 20 m radius, so the marker is held at the right edge, x = 1. It
  // has no north or south offset, so y stays in the middle.
  EXPECT_NEAR(d->mapPosition.x, 1, 1e-5f);
  EXPECT_NEAR(d->mapPosition.y, 0.5f, 1e-5f);
  const auto* fe = blipOf(farEnemy);
  // The far enemy keeps an entry in the list and only its visible flag is cleared. Being held at
  // the edge is for markers.
  ASSERT_NE(fe, nullptr);
  EXPECT_FALSE(fe->visible) << "enemies beyond the map are not shown";
  ASSERT_NE(blipOf(enemy), nullptr);
  EXPECT_EQ(blipOf(enemy)->kind, Kind::Point);

  // The goal carries no tag of its own, so without an enabled marker nothing puts it on the map
  // and its blip disappears.
  goal.getComponent<MiniMapMarker>()->setEnabled(false);
  h.frames(1, kDt);
  EXPECT_EQ(blipOf(goal), nullptr);
}

// The map on a HUD: a 1280x720 screen, a 240x180 panel in the top-right corner.
class MiniMapViewTest : public MiniMapControllerTest {
 protected:
  // The base constructor has already stepped a frame, so the screen and UI join a running world.
  // The two frames at the end let the layout and the camera's rectangle settle, because the first
  // test checks them without stepping again.
  MiniMapViewTest() {
    Screen& screen = h.world().addSystem<Screen>();
    screen.setPainter(&painter);
    h.world().addSystem<UiSystem>();
    GameObject& canvas = h.object("Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject& panel = h.object("Map", &canvas);
    auto& rt = panel.addComponent<RectTransform>();
    // With both anchors and the pivot at the top-right corner, the position (-20, -20) leaves a 20
    // pixel gap to the right and top edges.
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    rt.anchoredPosition = {-20, -20};
    rt.sizeDelta = {240, 180};
    view = &panel.addComponent<MiniMapView>();
    h.frames(2, kDt);
  }

  RecordingPainter painter{{1280, 720}};
  MiniMapView* view = nullptr;
};

TEST_F(MiniMapViewTest, TheCameraDrawsIntoThePanelAndTheBlipsLandWhereItShowsThem) {
  // Pixel rectangles count y upwards from the bottom, so the panel's lower-left corner is at
  // (1020, 520).
  EXPECT_NEAR(mapCamera.pixelRect({1280, 720}).x, 1280 - 20 - 240, 1e-2f);
  EXPECT_NEAR(mapCamera.pixelRect({1280, 720}).y, 720 - 20 - 180, 1e-2f);
  EXPECT_NEAR(mapCamera.pixelRect({1280, 720}).width, 240, 1e-2f);
  EXPECT_NEAR(map.aspect(), 240.0f / 180.0f, 1e-4f);

  GameObject& east = thing("East", {12, 0, -6});
  east.setTag("Enemy");
  // Drops the calls of earlier frames, so the search below sees only what was painted with the new
  // enemy in place.
  painter.clear();
  h.frames(1, kDt);
  const auto* b = blipOf(east);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->visible);
  // Where the map camera shows the enemy...
  const Vector3 shown = mapCamera.worldToScreenPoint(east.transform().position(), {1280, 720});
  const Rect area = mapCamera.pixelRect({1280, 720});
  // Scales the 0 to 1 map position into the camera's rectangle. The middle of the map, for
  // instance, lands at 1020 + 120 = 1140 and 520 + 90 = 610.
  EXPECT_NEAR(area.x + b->mapPosition.x * area.width, shown.x, 0.05f);
  EXPECT_NEAR(area.y + b->mapPosition.y * area.height, shown.y, 0.05f);

  // ...is where the view paints its dot (painter space: y down from the top).
  bool found = false;
  // Only the first vertex of each triangle is compared, so the check relies on the dot's triangles
  // starting at its centre. The other enemy has the same colour, which is why the position must
  // match too.
  for (const RecordingPainter::Call& c : painter.calls())
    if (c.kind == RecordingPainter::Kind::Triangles)
      for (size_t i = 0; i + 2 < c.vertices.size(); i += 3)
        if (c.vertices[i].color == view->enemyColor && std::fabs(c.vertices[i].position.x - shown.x) < 0.05f &&
            std::fabs(c.vertices[i].position.y - (720 - shown.y)) < 0.05f)
          found = true;
  EXPECT_TRUE(found) << "an enemy dot centred on the enemy";
}

// A HUD switched off (the prison's cell, before the take-over) takes the map's picture along.
TEST_F(MiniMapViewTest, TheCameraStopsDrawingWhileTheViewsCanvasIsOff) {
  Canvas* canvas = h.world().find("Canvas")->getComponent<Canvas>();
  // Only the canvas is touched. The map camera has to follow it off and on again, and come back
  // with the panel's rectangle.
  canvas->setEnabled(false);
  h.frames(1, kDt);
  EXPECT_FALSE(mapCamera.enabled());
  canvas->setEnabled(true);
  h.frames(1, kDt);
  EXPECT_TRUE(mapCamera.enabled());
  EXPECT_NEAR(mapCamera.pixelRect({1280, 720}).width, 240, 1e-2f);
}

TEST(MiniMapTypes, AreDescribedForScenes) {
  const ComponentType* controller = TypeRegistry::find("MiniMapController");
  ASSERT_NE(controller, nullptr);
  for (const char* field : {"target", "mapCamera", "radius", "height", "rotateWithTarget"})
    EXPECT_NE(controller->findField(field), nullptr) << field;
  const ComponentType* marker = TypeRegistry::find("MiniMapMarker");
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(marker->findField("color"), nullptr);
  // Comparing the whole list fixes the order of the names as well as their spelling.
  EXPECT_EQ(marker->findField("color")->ops.enumNames, (std::vector<std::string>{"Red", "Green", "Yellow"}));
  const ComponentType* view = TypeRegistry::find("MiniMapView");
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->findField("color"), nullptr) << "a graphic's fields come with it";
}

}  // namespace
}  // namespace quench::minimap
