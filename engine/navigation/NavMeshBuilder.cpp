#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace quench {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Recast reports its failures through a context; ours sends them to the engine log.
class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(false) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) Log::error("Navigation bake: " + std::string(msg, static_cast<size_t>(len)));
  }
};

struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

constexpr unsigned short kWalkFlag = 1;  // every baked polygon; the query filters include it

unsigned int nextPow2(unsigned int v) {
  unsigned int p = 1;
  while (p < v) p <<= 1;
  return p;
}

unsigned int log2Of(unsigned int v) {
  unsigned int r = 0;
  while (v > 1) {
    v >>= 1;
    ++r;
  }
  return r;
}

// The geometry, prepared once for all tiles.
struct Source {
  const float* verts;
  int nverts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
};

struct TileBuild {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};

bool buildTile(BakeContext& ctx, const Source& src, const rcConfig& base, const float* tileMin, const float* tileMax,
               int tx, int tz, TileBuild& out) {
  rcConfig cfg = base;
  rcVcopy(cfg.bmin, tileMin);
  rcVcopy(cfg.bmax, tileMax);
  cfg.bmin[0] -= static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[2] -= static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] += static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[2] += static_cast<float>(cfg.borderSize) * cfg.cs;

  // Only the triangles that reach into this tile (with its border).
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  const size_t ntris = src.areas.size();
  for (size_t i = 0; i < ntris; ++i) {
    if (src.triMaxX[i] < cfg.bmin[0] || src.triMinX[i] > cfg.bmax[0] || src.triMaxZ[i] < cfg.bmin[2] ||
        src.triMinZ[i] > cfg.bmax[2])
      continue;
    tris.insert(tris.end(), src.tris.begin() + static_cast<long>(i * 3), src.tris.begin() + static_cast<long>(i * 3 + 3));
    areas.push_back(src.areas[i]);
  }
  if (tris.empty()) return true;

  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  if (!rcRasterizeTriangles(&ctx, src.verts, src.nverts, tris.data(), areas.data(), static_cast<int>(areas.size()),
                            *solid, cfg.walkableClimb))
    return false;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
  if (!rcBuildDistanceField(&ctx, *chf)) return false;
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

  std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
  if (cset->nconts == 0) return true;

  std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
  std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return false;
  if (pmesh->npolys == 0) return true;
  if (pmesh->nverts >= 0xffff) {
    Log::error("Navigation bake: tile " + std::to_string(tx) + "," + std::to_string(tz) +
               " has too many vertices; use a smaller tileSize in the NavMeshBakeSettings.");
    return false;
  }
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return false;
  out.polygons = pmesh->npolys;
  return true;
}

}  // namespace

NavMeshBuilder::Result NavMeshBuilder::build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
  Result result;
  if (geometry.empty()) {
    result.problem = "there are no marked static colliders to bake";
    return result;
  }
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 8 || !(s.agentHeight > 0) || s.agentRadius < 0) {
    result.problem = "the bake settings are out of range (cell size and height and agent height must be above 0, "
                     "tile size at least 8 cells)";
    return result;
  }

  Source src;
  src.verts = geometry.vertices();
  src.nverts = geometry.vertexCount();
  const int ntris = geometry.triangleCount();
  src.tris.assign(geometry.triangles(), geometry.triangles() + ntris * 3);
  src.areas.assign(static_cast<size_t>(ntris), RC_NULL_AREA);
  src.triMinX.resize(static_cast<size_t>(ntris));
  src.triMaxX.resize(static_cast<size_t>(ntris));
  src.triMinZ.resize(static_cast<size_t>(ntris));
  src.triMaxZ.resize(static_cast<size_t>(ntris));
  // Ground first marked by slope; obstacles stay null area, so they block without being walked.
  std::vector<int> walkTris;
  std::vector<size_t> walkIndex;
  for (int i = 0; i < ntris; ++i) {
    const size_t u = static_cast<size_t>(i);
    if (geometry.walkable()[u]) {
      walkTris.insert(walkTris.end(), src.tris.begin() + i * 3, src.tris.begin() + i * 3 + 3);
      walkIndex.push_back(u);
    }
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const float* v = &src.verts[src.tris[u * 3 + static_cast<size_t>(k)] * 3];
      minX = std::min(minX, v[0]);
      maxX = std::max(maxX, v[0]);
      minZ = std::min(minZ, v[2]);
      maxZ = std::max(maxZ, v[2]);
    }
    src.triMinX[u] = minX;
    src.triMaxX[u] = maxX;
    src.triMinZ[u] = minZ;
    src.triMaxZ[u] = maxZ;
  }
  BakeContext ctx;
  {
    std::vector<unsigned char> walkAreas(walkIndex.size(), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, src.verts, src.nverts, walkTris.data(),
                            static_cast<int>(walkIndex.size()), walkAreas.data());
    for (size_t i = 0; i < walkIndex.size(); ++i) src.areas[walkIndex[i]] = walkAreas[i];
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  const Vector3 bmin = geometry.boundsMin();
  const Vector3 bmax = geometry.boundsMax();
  int gridW = 0, gridH = 0;
  const float origin[3] = {bmin.x, bmin.y, bmin.z};
  const float extent[3] = {bmax.x, bmax.y, bmax.z};
  rcCalcGridSize(origin, extent, cfg.cs, &gridW, &gridH);
  const int tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
  const int tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
  // Polygon references are 32 bits: tile bits and polygon bits share 22 of them.
  const unsigned int tileBits = log2Of(nextPow2(static_cast<unsigned int>(std::max(1, tilesX * tilesZ))));
  if (tileBits > 14) {
    result.problem = "the level needs " + std::to_string(tilesX * tilesZ) +
                     " tiles, more than 16384; raise tileSize or cellSize in the NavMeshBakeSettings";
    return result;
  }
  const unsigned int polyBits = 22 - tileBits;

  NavMeshPtr mesh(dtAllocNavMesh());
  dtNavMeshParams params{};
  rcVcopy(params.orig, origin);
  params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
  params.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    result.problem = "Detour could not set up a navigation mesh of " + std::to_string(tilesX * tilesZ) + " tiles";
    return result;
  }

  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  for (int tz = 0; tz < tilesZ; ++tz)
    for (int tx = 0; tx < tilesX; ++tx) {
      const float tileMin[3] = {bmin.x + static_cast<float>(tx) * tileWorld, bmin.y,
                                bmin.z + static_cast<float>(tz) * tileWorld};
      const float tileMax[3] = {bmin.x + static_cast<float>(tx + 1) * tileWorld, bmax.y,
                                bmin.z + static_cast<float>(tz + 1) * tileWorld};
      TileBuild tile;
      if (!buildTile(ctx, src, cfg, tileMin, tileMax, tx, tz, tile)) {
        dtFree(tile.data);
        result.problem = "Recast failed on tile " + std::to_string(tx) + "," + std::to_string(tz) +
                         " (see the error above)";
        return result;
      }
      if (!tile.data) continue;
      if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(tile.data);
        result.problem = "Detour refused tile " + std::to_string(tx) + "," + std::to_string(tz);
        return result;
      }
      ++result.tiles;
      result.polygons += tile.polygons;
    }
  if (result.tiles == 0) {
    result.problem = "no surface is wide, flat and open enough for the agent";
    return result;
  }
  result.mesh = std::move(mesh);
  return result;
}

}  // namespace quench
