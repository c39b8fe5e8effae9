/*
 * Builds the rocket prefab that the rocket and launcher tests share, with flight speed and scatter
 * chosen by the caller. The JSON text is written out first and then loaded through the asset
 * database, so the tests go through the normal loading path.
 */
#pragma once
// A rocket template and its two explosion templates, written to a throw-away assets folder.
#include <string>

#include "engine/scene/Prefab.h"
#include "tests/support/TempAssets.h"

namespace quench::game::testkit {

inline AssetRef<Prefab> writeRocketTemplates(testing::TempAssets& assets, float speed, int scatter) {
  // The explosion files must be on disk as well before the load at the end, since the rocket names
  // both by path.
  assets.write("templates/Boom.json", R"({"type": "template", "object": {"name": "Boom",
      "components": [{"type": "Explosion", "fields": {"Radius": 1, "Force": 0}}]}})");
  assets.write("templates/Flash.json", R"({"type": "template", "object": {"name": "Flash",
      "components": [{"type": "GraphicExplosion", "fields": {"loopduration": 1}}]}})");
  // The numbers are spliced in as text: a speed of 10 becomes 10.000000, while scatter stays a
  // whole number. Both emitters have playOnAwake off, so a rocket that is not fired shows no
  // trail.
  assets.write("templates/rocket.json", R"({"type": "template", "object": {"name": "rocket",
      "components": [{"type": "Rocket", "fields": {"Speed": )" + std::to_string(speed) + R"(, "Scatter": )" +
                                            std::to_string(scatter) + R"(,
          "physicExplosion": "templates/Boom.json", "graphicExplosion": "templates/Flash.json",
          "Smoke": "/rocket/Smoke", "Fire": "/rocket/Fire"}}],
      "children": [
        {"name": "Smoke", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]},
        {"name": "Fire", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]}})");
  return assets.db().load<Prefab>("templates/rocket.json");
}

}  // namespace quench::game::testkit
