#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/navigation/NavMeshGeometry.h"

namespace quench {
namespace {

// A 60 m floor with a field of posts and one long wall: dozens of tiles, most of them different.
NavMeshGeometry postField(float wallZ) {
  NavMeshGeometry g;
  auto slab = [&](Vector3 lo, Vector3 hi, bool walkable) {
    // The top face is enough for the floor; obstacles need their sides to block.
    g.addTriangle({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, walkable);
    g.addTriangle({lo.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, walkable);
    if (walkable) return;
    g.addTriangle({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, false);
    g.addTriangle({lo.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, false);
    g.addTriangle({lo.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, false);
    g.addTriangle({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, false);
  };
  slab({-30, -1, -30}, {30, 0, 30}, true);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      const float x = -26.0f + 7.0f * static_cast<float>(i) + 0.3f * static_cast<float>(j);
      const float z = -26.0f + 7.0f * static_cast<float>(j);
      slab({x, 0, z}, {x + 1.5f, 2, z + 1.5f}, false);
    }
  slab({-20, 0, wallZ}, {20, 2, wallZ + 0.6f}, false);
  return g;
}

NavMeshBuildSettings smallTiles() {
  NavMeshBuildSettings s;
  s.tileSize = 16;
  return s;
}

// Every tile slot of the two meshes: the same tile (reference and baked data) or none in both.
void expectSameMesh(const dtNavMesh& a, const dtNavMesh& b, const char* what) {
  ASSERT_EQ(a.getMaxTiles(), b.getMaxTiles()) << what;
  int compared = 0;
  for (int i = 0; i < a.getMaxTiles(); ++i) {
    const dtMeshTile* ta = a.getTile(i);
    const dtMeshTile* tb = b.getTile(i);
    ASSERT_EQ(ta->header != nullptr, tb->header != nullptr) << what << ": slot " << i;
    if (!ta->header) continue;
    EXPECT_EQ(a.getTileRef(ta), b.getTileRef(tb)) << what << ": slot " << i;
    ASSERT_EQ(ta->dataSize, tb->dataSize) << what << ": tile " << ta->header->x << "," << ta->header->y;
    EXPECT_EQ(std::memcmp(ta->data, tb->data, static_cast<size_t>(ta->dataSize)), 0)
        << what << ": tile " << ta->header->x << "," << ta->header->y;
    ++compared;
  }
  EXPECT_GT(compared, 20) << what << ": a bake of many tiles";
}

TEST(NavMeshBuilderTest, TilesBuiltSideBySideMakeTheMeshOneThreadMakes) {
  const NavMeshGeometry geometry = postField(5);
  const NavMeshBuilder::Result alone = NavMeshBuilder::build(geometry, smallTiles(), 1);
  ASSERT_TRUE(alone.mesh) << alone.problem;
  for (int threads : {2, 5, 0}) {
    const NavMeshBuilder::Result shared = NavMeshBuilder::build(geometry, smallTiles(), threads);
    ASSERT_TRUE(shared.mesh) << shared.problem;
    EXPECT_EQ(shared.tiles, alone.tiles);
    EXPECT_EQ(shared.polygons, alone.polygons);
    expectSameMesh(*alone.mesh, *shared.mesh, threads ? "several threads" : "one per core");
  }

  // The wall moved: the tiles round its old and new places, rebuilt side by side, give the
  // mesh a whole bake of the new geometry gives.
  NavMeshBuilder::Result rebuilt = NavMeshBuilder::build(geometry, smallTiles(), 1);
  const NavMeshGeometry moved = postField(-12);
  const NavMeshBuilder::Update u =
      NavMeshBuilder::rebuild(*rebuilt.mesh, moved, smallTiles(), {-20, 0, -12}, {20, 2, 5.6f}, 4);
  ASSERT_TRUE(u.ok) << u.problem;
  EXPECT_GT(u.tilesRebuilt, 4);
  const NavMeshBuilder::Result whole = NavMeshBuilder::build(moved, smallTiles(), 1);
  EXPECT_EQ(u.polygons, whole.polygons);
  // Rebuilt tiles get new references (their salt goes up), and their links, kept in the tile's
  // data, carry those: the polygons are compared, not the data.
  for (int i = 0; i < whole.mesh->getMaxTiles(); ++i) {
    const dtMeshTile* t = static_cast<const dtNavMesh&>(*whole.mesh).getTile(i);
    if (!t->header) continue;
    const dtMeshTile* r = static_cast<const dtNavMesh&>(*rebuilt.mesh).getTileAt(t->header->x, t->header->y, 0);
    ASSERT_NE(r, nullptr) << "tile " << t->header->x << "," << t->header->y;
    ASSERT_EQ(r->header->vertCount, t->header->vertCount) << "tile " << t->header->x << "," << t->header->y;
    ASSERT_EQ(r->header->polyCount, t->header->polyCount) << "tile " << t->header->x << "," << t->header->y;
    EXPECT_EQ(std::memcmp(r->verts, t->verts, sizeof(float) * 3 * static_cast<size_t>(t->header->vertCount)), 0)
        << "tile " << t->header->x << "," << t->header->y;
    for (int p = 0; p < t->header->polyCount; ++p)
      EXPECT_EQ(std::memcmp(r->polys[p].verts, t->polys[p].verts, sizeof t->polys[p].verts), 0)
          << "tile " << t->header->x << "," << t->header->y << " polygon " << p;
  }
}

}  // namespace
}  // namespace quench
