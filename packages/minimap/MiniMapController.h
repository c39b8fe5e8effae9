#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "packages/minimap/MiniMapMarker.h"

namespace quench::minimap {

// The minimap: a top-down view of the ground around the transform it follows, `radius` metres
// from the centre to the map's nearer edges, with north (world +z) up, or the followed
// transform's heading up with rotateWithTarget. Each frame (late update) it places its map
// camera (orthographic, looking straight down from `height` above the target) and works out
// where the blips sit on the map: the player (tag "Player"), the enemies (tag "Enemy") and
// every MiniMapMarker. A MiniMapView on the HUD draws the blips over the camera's picture
// and gives the camera its viewport; without a view the camera keeps the viewport the scene
// set. Put it on the object tagged "MiniMap"; the game tells it what to follow with setTarget.
class MiniMapController : public Behaviour {
 public:
  enum class BlipKind { Player, Enemy, Point };
  struct Blip {
    BlipKind kind = BlipKind::Point;
    Ref<Transform> transform;
    MiniMapMarker::MarkerColor color = MiniMapMarker::MarkerColor::Yellow;  ///< for points
    Vector2 offset;       ///< (m) from the map's centre, x to the map's right, y to its top
    Vector2 mapPosition;  ///< 0..1 across the map, (0,0) its lower-left corner
    float heading = 0;    ///< (degrees) clockwise from the map's up, for the player's arrow
    bool visible = false; ///< inside the map; points beyond it stay visible on its edge
    bool onEdge = false;  ///< a point held at the edge
  };

  // What the map is centred on; empty: the object tagged "Player".
  Ref<Transform> target;
  // The top-down camera; empty: a Camera on this object, if any.
  Ref<Camera> mapCamera;
  float radius = 30;        ///< (m) from the centre to the nearer edges
  float height = 80;        ///< (m) of the camera above the target
  bool rotateWithTarget = false;

  void setTarget(Transform* newTarget) { target = newTarget; }
  // The transform the map follows now (the target, else the player); null when neither is.
  Transform* followed() const;
  // The blips of the latest late update, the player's first, then enemies, then points.
  const std::vector<Blip>& blips() const { return blips_; }
  // The map's width over its height.
  float aspect() const;
  // Where a world point lies on the map now: the offset in metres from the centre.
  Vector2 offsetOf(Vector3 world) const;
  // Called by the view with its rectangle (px, origin bottom-left) on a screen of screenPx.
  void fitTo(const Rect& areaPx, Vector2 screenPx);
  // Whether the map's picture is on screen: its view hides it along with the HUD it sits on.
  void setShown(bool shown);
  // Places the camera and works out the blips now, as the late update does.
  void refresh();

  void lateUpdate() override { refresh(); }

 private:
  Camera* camera() const;
  // `halfSize`: (m) from the map's centre to its side and top edges.
  Blip blipFor(BlipKind kind, Transform& t, Vector2 halfSize) const;

  std::vector<Blip> blips_;
  Vector3 centre_;
  float yaw_ = 0;  ///< (degrees) of the map's up from world +z
};

}  // namespace quench::minimap
