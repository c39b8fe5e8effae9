#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/render/Frustum.h"
#include "tests/support/Harness.h"
#include "tests/support/VectorNear.h"

namespace quench {
namespace {

constexpr float kCameraTol = 1e-2f;  // what the checks below allow by default

class CameraTest : public ::testing::Test {
 protected:
  Camera& camera(const std::string& name, Vector3 pos = {}, Vector3 euler = {}) {
    GameObject& go = h.object(name);
    go.transform().setPosition(pos);
    go.transform().setEulerAngles(euler);
    Camera& c = go.addComponent<Camera>();
    c.fieldOfView = 90;
    return c;
  }
  testing::Harness h;
  const Vector2 screen{200, 100};
};

TEST_F(CameraTest, ProjectsWorldPointsOntoScreenPixels) {
  Camera& c = camera("cam");
  struct Case {
    Vector3 world, screen;
  };
  // 90 degrees vertically on a 2:1 screen: at depth 5 the view spans y -5..5 and x -10..10.
  const Case cases[] = {
      {{0, 0, 5}, {100, 50, 5}},   {{10, 0, 5}, {200, 50, 5}},   {{-10, 0, 5}, {0, 50, 5}},
      {{0, 5, 5}, {100, 100, 5}},  {{0, -5, 5}, {100, 0, 5}},    {{5, 2.5f, 10}, {125, 62.5f, 10}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.world.x << "," << k.world.y << "," << k.world.z);
    testing::expectNear(c.worldToScreenPoint(k.world, screen), k.screen, kCameraTol);
  }
  // Behind the camera the distance is negative.
  EXPECT_LT(c.worldToScreenPoint({0, 0, -3}, screen).z, 0);
}

TEST_F(CameraTest, FollowsItsObjectsPose) {
  // Turned 90 degrees about y, the camera looks along world +x; world +z is then on its left.
  Camera& c = camera("cam", {1, 2, 3}, {0, 90, 0});
  testing::expectNear(c.worldToScreenPoint({6, 2, 3}, screen), {100, 50, 5}, kCameraTol);
  EXPECT_LT(c.worldToScreenPoint({6, 2, 5}, screen).x, 100);
}

TEST_F(CameraTest, ViewportRectPlacesTheImage) {
  Camera& c = camera("cam");
  c.viewportPosition = {0.5f, 0};
  c.viewportSize = {0.5f, 1};
  Rect r = c.pixelRect(screen);
  EXPECT_EQ(r, Rect(100, 0, 100, 100));
  // The right half is square: at depth 5 it spans x -5..5.
  testing::expectNear(c.worldToScreenPoint({0, 0, 5}, screen), {150, 50, 5}, kCameraTol);
  testing::expectNear(c.worldToScreenPoint({5, 0, 5}, screen), {200, 50, 5}, kCameraTol);
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
  Camera& c = camera("cam", {-2, 3, 1}, {20, -30, 0});
  for (Vector3 s : {Vector3{100, 50, 4}, Vector3{10, 90, 12}, Vector3{190, 5, 1}}) {
    Vector3 w = c.screenToWorldPoint(s, screen);
    testing::expectNear(c.worldToScreenPoint(w, screen), s, 0.05f);
    CameraRay ray = c.screenPointToRay({s.x, s.y}, screen);
    EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-4f);
    // The world point lies on the ray through the same pixel.
    Vector3 along = w - ray.origin;
    EXPECT_NEAR(Vector3::angle(along, ray.direction), 0.0f, 0.1f);
  }
}

TEST_F(CameraTest, CamerasDrawInDepthOrderAndOnlyWhileEnabled) {
  Camera& top = camera("top");
  top.depth = 2;
  Camera& bottom = camera("bottom");
  bottom.depth = -1;
  Camera& middle = camera("middle");
  middle.gameObject().setTag("MainCamera");
  std::vector<Camera*> order = Camera::allInDrawOrder(h.world());
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &bottom);
  EXPECT_EQ(order[1], &middle);
  EXPECT_EQ(order[2], &top);
  EXPECT_EQ(Camera::main(h.world()), &middle);

  middle.setEnabled(false);
  top.gameObject().setActive(false);
  EXPECT_EQ(Camera::allInDrawOrder(h.world()), std::vector<Camera*>{&bottom});
  EXPECT_EQ(Camera::main(h.world()), nullptr);

  h.world().destroy(bottom.gameObject());
  h.frames(1);
  EXPECT_TRUE(Camera::allInDrawOrder(h.world()).empty());
}

TEST_F(CameraTest, FrustumKeepsWhatTheCameraCanSee) {
  Camera& c = camera("cam");
  c.farClipPlane = 100;
  Frustum f(c.viewProjection(screen));
  struct Case {
    Vector3 center;
    float radius;
    bool visible;
  };
  const Case cases[] = {
      {{0, 0, 10}, 1, true},    // straight ahead
      {{0, 0, -10}, 1, false},  // behind
      {{0, 0, 150}, 1, false},  // beyond the far plane
      {{0, 0, 100.5f}, 1, true},  // straddling the far plane
      {{25, 0, 10}, 1, false},  // off to the right (the view spans x -20..20 at depth 10)
      {{20.5f, 0, 10}, 1, true},  // overlapping the right edge
      {{0, 12, 10}, 1, false},  // above
  };
  for (const Case& k : cases)
    EXPECT_EQ(f.intersectsSphere(k.center, k.radius), k.visible) << k.center.x << "," << k.center.y << "," << k.center.z;
}

}  // namespace
}  // namespace quench
