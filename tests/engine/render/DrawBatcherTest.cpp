/*
 * Checks how DrawBatcher turns loose items into instanced batches: opaque items grouped by shader,
 * material and mesh, transparent ones after them in far-to-near order. Each test adds items made
 * by the fixture, calls build() and only then reads batches() and instances(), where a batch is
 * the range from first to first + count in the instance array. Items point at the fixture's meshes
 * and materials, so those must outlive the batcher's use of them.
 */
#include "engine/render/DrawBatcher.h"

#include <gtest/gtest.h>

#include "engine/render/PrimitiveMeshes.h"

namespace quench {
namespace {

class DrawBatcherTest : public ::testing::Test {
 protected:
  // brick and stone keep Material's default shader, which ShadersStayTogether expects to be "lit".
  DrawBatcherTest() {
    glass.shader = "transparent";
    smoke.shader = "transparent";
    sky.shader = "unlit";
  }
  // The depth goes into both viewDepth and the z translation, so a test can read an instance's
  // sort depth back from its matrix. x is a tag for telling instances apart.
  DrawItem item(const Material& m, const Mesh& mesh, float depth = 0, float x = 0) {
    DrawItem it;
    it.mesh = &mesh;
    it.material = &m;
    it.model = Matrix4::translation({x, 0, depth});
    it.viewDepth = depth;
    return it;
  }
  Mesh cube = PrimitiveMeshes::build(PrimitiveType::Cube);
  Mesh sphere = PrimitiveMeshes::build(PrimitiveType::Sphere);
  Material brick, stone, glass, smoke, sky;
  DrawBatcher b;
};

TEST_F(DrawBatcherTest, OpaqueItemsShareOneBatchPerMaterialAndMesh) {
  // 300 items in a mixed-up order over three (material, mesh) pairs.
  for (int i = 0; i < 100; ++i) {
    b.add(item(brick, cube, static_cast<float>(i), 1));
    b.add(item(stone, cube, static_cast<float>(i), 2));
    b.add(item(brick, sphere, static_cast<float>(i), 3));
  }
  b.build();
  ASSERT_EQ(b.batches().size(), 3u);
  size_t next = 0;
  for (const DrawBatch& batch : b.batches()) {
    EXPECT_EQ(batch.count, 100u);
    EXPECT_EQ(batch.first, next);  // contiguous, in order
    next += batch.count;
    // Every instance of the batch is one of its own items (told apart by x).
    const float x = batch.material == &stone ? 2.0f : (batch.mesh == &sphere ? 3.0f : 1.0f);
    for (size_t i = batch.first; i < batch.first + batch.count; ++i)
      EXPECT_EQ(b.instances()[i].model.at(0, 3), x);
  }
  EXPECT_EQ(next, b.instances().size());
}

TEST_F(DrawBatcherTest, ShadersStayTogether) {
  b.add(item(brick, cube));
  b.add(item(sky, cube));
  b.add(item(stone, cube));
  b.build();
  ASSERT_EQ(b.batches().size(), 3u);
  // Both lit materials next to each other, so the program is switched once.
  EXPECT_EQ(b.batches()[1].material->shader, "lit");
  // With a lit batch in the middle, the two ends differ only if one of them is the sky, so the lit
  // pair is adjacent. Either shader may come first.
  EXPECT_NE(b.batches()[0].material->shader, b.batches()[2].material->shader);
}

TEST_F(DrawBatcherTest, TransparentItemsComeLastFarToNearMergingOnlyNeighbours) {
  // By depth the transparent items run 40, 30, 20, 5, unlike the order they are added in. The
  // brick at 50 is farthest of all and still comes first, being opaque.
  b.add(item(glass, cube, 5));
  b.add(item(brick, cube, 50));
  b.add(item(smoke, cube, 20));
  b.add(item(glass, cube, 30));
  b.add(item(glass, cube, 40));
  b.build();
  const auto& batches = b.batches();
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_FALSE(batches[0].transparent);
  EXPECT_EQ(batches[0].material, &brick);
  // Glass at 40 and 30 merge; smoke at 20 sits between them and the glass at 5.
  EXPECT_EQ(batches[1].material, &glass);
  EXPECT_EQ(batches[1].count, 2u);
  EXPECT_EQ(batches[2].material, &smoke);
  EXPECT_EQ(batches[3].material, &glass);
  EXPECT_EQ(batches[3].count, 1u);
  float last = 1e9f;
  // Starts at the first transparent instance; at(2, 3) is the z translation, which item() set to
  // the depth.
  for (size_t i = batches[1].first; i < b.instances().size(); ++i) {
    EXPECT_LE(b.instances()[i].model.at(2, 3), last);
    last = b.instances()[i].model.at(2, 3);
  }
}

TEST_F(DrawBatcherTest, ItemsWithoutMeshOrMaterialAreLeftOut) {
  DrawItem noMesh = item(brick, cube);
  noMesh.mesh = nullptr;
  DrawItem noMaterial = item(brick, cube);
  noMaterial.material = nullptr;
  b.add(noMesh);
  b.add(noMaterial);
  b.build();
  EXPECT_TRUE(b.batches().empty());
  EXPECT_EQ(b.itemCount(), 0u);
}

TEST_F(DrawBatcherTest, NormalMatrixKeepsNormalsPerpendicularUnderUnevenScale) {
  DrawItem it = item(brick, cube);
  // Scaling x by 4 turns the tangent into (4, -1, 0), so the normal has to become a multiple of
  // (0.25, 1, 0): 4 * 0.25 - 1 = 0. Sent through the model matrix itself it would be (4, 1, 0),
  // and the dot product 15. The rotation turns both alike.
  it.model = Matrix4::trs({1, 2, 3}, Quaternion::euler(0, 30, 0), {4, 1, 1});
  b.add(it);
  b.build();
  const float* n = b.instances()[0].normalMatrix;
  // A surface sloping at 45 degrees in x-y: normal (1, 1, 0), tangent (1, -1, 0).
  const Vector3 normal{1, 1, 0}, tangent{1, -1, 0};
  Vector3 tn{n[0] * normal.x + n[3] * normal.y + n[6] * normal.z, n[1] * normal.x + n[4] * normal.y + n[7] * normal.z,
             n[2] * normal.x + n[5] * normal.y + n[8] * normal.z};
  Vector3 tt = it.model.multiplyVector(tangent);
  EXPECT_NEAR(Vector3::dot(tn, tt), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace quench
