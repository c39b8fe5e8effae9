/*
 * Checks the colour weights, the ramp and clip values and the lifetime of an explosion effect. The
 * weights come from a static function of time and period, so they are tested without a scene. The
 * fixture then builds bursts that start out with one shared material, runs frames, and reads back
 * what each burst wrote to its renderer's material.
 */
#include "game/weapons/GraphicExplosion.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(GraphicExplosionColours, ChannelWeightsAddUpToOneAndMayBeNegative) {
  struct Case {
    double time;
    float loop;
    Color want;
  };
  // At game time 0 the raw terms are 0.25, 0.683 and -0.183; divided by their sum 0.75:
  const Case cases[] = {
      {0, 1, {0.3333f, 0.9107f, -0.2440f, 0}},
      {0.25, 1, {1, 0, 0, 0}},
      {0.5, 2, {1, 0, 0, 0}},
      {7.75, 1, {-1.0f / 3, 2.0f / 3, 2.0f / 3, 0}},
      {3, 0, {0.3333f, 0.9107f, -0.2440f, 0}},  // a period of 0 holds phase 0 instead of NaN
  };
  // A time of 0.25 in a period of 1 and 0.5 in a period of 2 are both a quarter of the way
  // through, so they give the same weights. At 7.75 seven whole periods drop out and three
  // quarters remain.
  for (const Case& c : cases) {
    SCOPED_TRACE("time " + std::to_string(c.time) + ", period " + std::to_string(c.loop));
    const Color w = GraphicExplosion::channelFactor(c.time, c.loop);
    EXPECT_NEAR(w.r, c.want.r, 1e-3f);
    EXPECT_NEAR(w.g, c.want.g, 1e-3f);
    EXPECT_NEAR(w.b, c.want.b, 1e-3f);
    EXPECT_EQ(w.a, 0);
    EXPECT_NEAR(w.r + w.g + w.b, 1, 1e-5f);
  }
}

class GraphicExplosionTest : public ::testing::Test {
 protected:
  GraphicExplosion& burst() {
    GameObject& o = h.object("Burst");
    // Bursts are handed the same material pointer, so one that wrote to it directly would change
    // the others and the shared original.
    o.addComponent<MeshRenderer>().material = shared;
    auto& g = o.addComponent<GraphicExplosion>();
    g.loopduration = 1.5f;
    return g;
  }
  testing::Harness h;
  AssetRef<Material> shared = std::make_shared<Material>();
};

TEST_F(GraphicExplosionTest, EachBurstDrivesItsOwnMaterial) {
  shared->shader = "burst";
  GraphicExplosion& a = burst();
  h.frames(3, 0.1f);
  GraphicExplosion& b = burst();
  // The first burst has now run 3 + 2 = 5 frames, 0.5 s, and the second 2 frames, 0.2 s. The clip
  // value falls by 1 per second from 1, hence 0.5 and 0.8 below.
  h.frames(2, 0.1f);
  const Material& ma = *a.getComponent<MeshRenderer>()->material;
  const Material& mb = *b.getComponent<MeshRenderer>()->material;
  EXPECT_NE(&ma, shared.get());
  EXPECT_NE(&ma, &mb);
  EXPECT_TRUE(shared->floats.empty() && shared->colors.empty()) << "the template's material is left alone";
  EXPECT_EQ(ma.shader, "burst");

  EXPECT_NEAR(a.ramp(), 1.0f, 1e-5f) << "2 per second over 0.5 s";
  EXPECT_NEAR(a.clip(), 0.5f, 1e-5f);
  EXPECT_NEAR(ma.colors.at("_Range").r, 1.0f, 1e-5f);
  EXPECT_EQ(ma.colors.at("_Range").g, 0);
  EXPECT_NEAR(ma.floats.at("_ClipRange"), 0.5f, 1e-5f);
  EXPECT_NEAR(mb.floats.at("_ClipRange"), 0.8f, 1e-5f) << "the later burst is younger";
  // The expected weights are worked out from the game clock, not from the age of the burst.
  const Color want = GraphicExplosion::channelFactor(h.time().time, 1.5f);
  EXPECT_EQ(ma.colors.at("_ChannelFactor"), want);
}

TEST_F(GraphicExplosionTest, TheBurstLivesSevenSeconds) {
  // The Ref turns false once the object is destroyed, so it can be tested after the burst has
  // gone; 6.9 s and 7.2 s lie on either side of the limit.
  Ref<GameObject> o(&burst().gameObject());
  h.seconds(6.9, 0.1f);
  EXPECT_TRUE(o);
  h.seconds(0.3, 0.1f);
  EXPECT_FALSE(o);
}

}  // namespace
}  // namespace quench::game
