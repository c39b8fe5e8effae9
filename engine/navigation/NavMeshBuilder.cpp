#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace quench {

// Defined here because the header only forward-declares dtNavMesh. Freeing the mesh also frees the
// tile data it was given to own.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Recast reports its failures through a context; ours sends them to the engine log, or, for a
// tile baked on a worker, keeps them for the calling thread to log in tile order.
class BakeContext : public rcContext {
 public:
  explicit BakeContext(std::vector<std::string>* kept = nullptr) : rcContext(false), kept_(kept) {}

  void error(std::string message) {
    message.insert(0, "Navigation bake: ");
    if (kept_) kept_->push_back(std::move(message));
    else Log::error(message);
  }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) error(std::string(msg, static_cast<size_t>(len)));
  }

 private:
  std::vector<std::string>* kept_;
};

// Recast's objects must go back through its own free functions; these deleters do that on every
// early return of buildTile.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

constexpr unsigned short kWalkFlag = 1;  // every baked polygon; the query filters include it

// Smallest power of two not below v: 30 gives 32, 0 and 1 give 1. v must not exceed 2^31, or p
// would wrap to 0.
unsigned int nextPow2(unsigned int v) {
  unsigned int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds down, so it is exact only for powers of two: 32 gives 5. 0 and 1 give 0.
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
  // Borrowed from the NavMeshGeometry, not copied; tris indexes into it.
  const float* verts;
  int nverts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  // Bounds of each triangle on the ground plane, so a tile can skip distant triangles without
  // reading their vertices.
  std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
};

// Null data after a successful build means an empty tile. Otherwise the block belongs to the
// caller until the mesh accepts it.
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
    ctx.error("tile " + std::to_string(tx) + "," + std::to_string(tz) +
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

// The geometry and the Recast configuration shared by every tile, and the tile grid over the
// geometry's bounds. Empty `problem` when it can be baked.
struct BakePlan {
  Source src;
  rcConfig cfg{};
  Vector3 bmin, bmax;
  int tilesX = 0, tilesZ = 0;
  unsigned int tileBits = 0;
  float tileWorld = 0;
  std::string problem;
};

// Fills the plan, or sets its problem and may leave the rest incomplete, so callers must test
// problem first.
void prepareBake(BakeContext& ctx, const NavMeshGeometry& geometry, const NavMeshBuildSettings& s, BakePlan& plan) {
  if (geometry.empty()) {
    plan.problem = "there are no marked static colliders to bake";
    return;
  }
  // Written as !(x > 0) so that NaN is refused as well. Cell sizes are divisors below.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 8 || !(s.agentHeight > 0) || s.agentRadius < 0) {
    plan.problem = "the bake settings are out of range (cell size and height and agent height must be above 0, "
                   "tile size at least 8 cells)";
    return;
  }

  Source& src = plan.src;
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
  // Maps the packed list of ground triangles back to the full one: if triangles 0 and 3 are
  // ground, walkAreas[1] belongs to areas[3].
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
  {
    std::vector<unsigned char> walkAreas(walkIndex.size(), RC_NULL_AREA);
    // Only sets the area of triangles whose normal points up within the slope limit; steep and
    // downward faces keep the null area.
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, src.verts, src.nverts, walkTris.data(),
                            static_cast<int>(walkIndex.size()), walkAreas.data());
    for (size_t i = 0; i < walkIndex.size(); ++i) src.areas[walkIndex[i]] = walkAreas[i];
  }

  rcConfig& cfg = plan.cfg;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never more able than
  // the real one: a climb of 0.5 m at 0.2 m voxels gives 2, not 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Recast counts area in cells: 2 m² at 0.3 m cells is 22.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // Erosion treats the edge of the grid as a wall, so the border must be wider than the radius or
  // gaps would open between tiles.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  plan.bmin = geometry.boundsMin();
  plan.bmax = geometry.boundsMax();
  int gridW = 0, gridH = 0;
  const float origin[3] = {plan.bmin.x, plan.bmin.y, plan.bmin.z};
  const float extent[3] = {plan.bmax.x, plan.bmax.y, plan.bmax.z};
  rcCalcGridSize(origin, extent, cfg.cs, &gridW, &gridH);
  // Rounds up so the last, partly filled tile is kept: 100 m at 0.3 m is 333 cells, hence 6 tiles
  // of 64.
  plan.tilesX = (gridW + cfg.tileSize - 1) / cfg.tileSize;
  plan.tilesZ = (gridH + cfg.tileSize - 1) / cfg.tileSize;
  // Polygon references are 32 bits: tile bits and polygon bits share 22 of them.
  plan.tileBits = log2Of(nextPow2(static_cast<unsigned int>(std::max(1, plan.tilesX * plan.tilesZ))));
  if (plan.tileBits > 14)
    plan.problem = "the level needs " + std::to_string(plan.tilesX * plan.tilesZ) +
                   " tiles, more than 16384; raise tileSize or cellSize in the NavMeshBakeSettings";
  plan.tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
}

// One tile of a bake: built on any thread, added to the mesh on the calling one.
struct TileJob {
  TileJob(int x, int z) : tx(x), tz(z) {}
  int tx, tz;
  TileBuild tile;
  bool built = false;
  std::vector<std::string> errors;  ///< Recast's complaints, logged by the calling thread
};

void buildJob(const BakePlan& plan, TileJob& job) {
  BakeContext ctx(&job.errors);
  const float tileMin[3] = {plan.bmin.x + static_cast<float>(job.tx) * plan.tileWorld, plan.bmin.y,
                            plan.bmin.z + static_cast<float>(job.tz) * plan.tileWorld};
  const float tileMax[3] = {plan.bmin.x + static_cast<float>(job.tx + 1) * plan.tileWorld, plan.bmax.y,
                            plan.bmin.z + static_cast<float>(job.tz + 1) * plan.tileWorld};
  try {
    job.built = buildTile(ctx, plan.src, plan.cfg, tileMin, tileMax, job.tx, job.tz, job.tile);
  } catch (const std::exception& e) {  // out of memory on a worker must not end the game
    ctx.error(std::string("tile ") + std::to_string(job.tx) + "," + std::to_string(job.tz) + ": " + e.what());
    job.built = false;
  }
  if (!job.built) {
    dtFree(job.tile.data);
    job.tile = TileBuild{};
  }
}

// Each tile's Recast work reads only the plan, so tiles build side by side, one worker per core
// the process may run on (the calling thread among them). What they give does not depend on the
// number of workers: tiles are added to the mesh afterwards in the order of `jobs`, as a bake on
// one thread would. Not on WorkerPool::shared(): a whole bake runs on a background thread for a
// tenth of a second or more, and holding the shared pool that long would stall the frame's own
// batches (a physics step's trigger tests) behind it.
void buildJobs(const BakePlan& plan, std::vector<TileJob>& jobs, int threads) {
  constexpr size_t kMaxWorkers = 8;
  if (threads <= 0) threads = static_cast<int>(std::min(WorkerPool::usableCores(), kMaxWorkers));
  threads = std::clamp(threads, 1, static_cast<int>(std::max<size_t>(1, jobs.size())));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < jobs.size();) buildJob(plan, jobs[i]);
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(threads - 1));
  try {
    for (int i = 1; i < threads; ++i) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one share the tiles.
  }
  work();
  for (std::thread& w : workers) w.join();
}

// Puts the built tiles into `mesh` in their order, each in place of what stood there. -1 when
// Recast or Detour failed on one (with `problem` set and the errors logged), else the number of
// tiles that came out holding polygons and their polygon count.
int addJobs(std::vector<TileJob>& jobs, dtNavMesh& mesh, int& polygons, std::string& problem) {
  int tiles = 0;
  for (TileJob& job : jobs) {
    for (const std::string& e : job.errors) Log::error(e);
    if (const dtTileRef old = mesh.getTileRefAt(job.tx, job.tz, 0)) mesh.removeTile(old, nullptr, nullptr);
    const std::string where = std::to_string(job.tx) + "," + std::to_string(job.tz);
    if (!job.built) {
      problem = "Recast failed on tile " + where + " (see the error above)";
      return -1;
    }
    if (!job.tile.data) continue;
    if (dtStatusFailed(mesh.addTile(job.tile.data, job.tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      problem = "Detour refused tile " + where;
      return -1;
    }
    job.tile.data = nullptr;  // the mesh owns it now
    ++tiles;
    polygons += job.tile.polygons;
  }
  return tiles;
}

// Builds the jobs' tiles side by side and puts them into `mesh`, freeing what a failure leaves
// unused; what addJobs returns.
int bakeJobs(const BakePlan& plan, std::vector<TileJob>& jobs, int threads, dtNavMesh& mesh, int& polygons,
             std::string& problem) {
  buildJobs(plan, jobs, threads);
  const int tiles = addJobs(jobs, mesh, polygons, problem);
  for (TileJob& job : jobs) dtFree(job.tile.data);  // null for every tile the mesh took
  return tiles;
}

}  // namespace

NavMeshBuilder::Result NavMeshBuilder::build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s,
                                             int threads) {
  Result result;
  BakeContext ctx;
  BakePlan plan;
  prepareBake(ctx, geometry, s, plan);
  if (!plan.problem.empty()) {
    result.problem = plan.problem;
    return result;
  }

  NavMeshPtr mesh(dtAllocNavMesh());
  dtNavMeshParams params{};
  const float origin[3] = {plan.bmin.x, plan.bmin.y, plan.bmin.z};
  rcVcopy(params.orig, origin);
  params.tileWidth = plan.tileWorld;
  params.tileHeight = plan.tileWorld;
  params.maxTiles = 1 << plan.tileBits;
  params.maxPolys = 1 << (22 - plan.tileBits);
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    result.problem = "Detour could not set up a navigation mesh of " + std::to_string(plan.tilesX * plan.tilesZ) + " tiles";
    return result;
  }

  std::vector<TileJob> jobs;
  jobs.reserve(static_cast<size_t>(plan.tilesX * plan.tilesZ));
  for (int tz = 0; tz < plan.tilesZ; ++tz)
    for (int tx = 0; tx < plan.tilesX; ++tx) jobs.emplace_back(tx, tz);
  result.tiles = bakeJobs(plan, jobs, threads, *mesh, result.polygons, result.problem);
  if (result.tiles < 0) {
    result.tiles = result.polygons = 0;
    return result;
  }
  if (result.tiles == 0) {
    result.problem = "no surface is wide, flat and open enough for the agent";
    return result;
  }
  result.mesh = std::move(mesh);
  return result;
}

NavMeshBuilder::Update NavMeshBuilder::rebuild(dtNavMesh& mesh, const NavMeshGeometry& geometry,
                                               const NavMeshBuildSettings& s, Vector3 changedMin, Vector3 changedMax,
                                               int threads) {
  Update update;
  BakeContext ctx;
  BakePlan plan;
  prepareBake(ctx, geometry, s, plan);
  const dtNavMeshParams* params = mesh.getParams();
  if (plan.problem.empty() &&
      (params->orig[0] != plan.bmin.x || params->orig[1] != plan.bmin.y || params->orig[2] != plan.bmin.z ||
       params->tileWidth != plan.tileWorld ||
       params->maxTiles != (1 << plan.tileBits)))
    plan.problem = "the geometry's bounds or the settings differ from the mesh's";
  if (!plan.problem.empty()) {
    update.problem = plan.problem;
    return update;
  }
  // A tile sees the triangles reaching into it and its border: only tiles whose bordered area
  // reaches the change can come out differently.
  const float border = static_cast<float>(plan.cfg.borderSize) * plan.cfg.cs;
  auto first = [&](float v, float origin) {
    return std::max(0, static_cast<int>(std::floor((v - border - origin) / plan.tileWorld)));
  };
  auto last = [&](float v, float origin, int count) {
    return std::min(count - 1, static_cast<int>(std::floor((v + border - origin) / plan.tileWorld)));
  };
  std::vector<TileJob> jobs;
  for (int tz = first(changedMin.z, plan.bmin.z); tz <= last(changedMax.z, plan.bmin.z, plan.tilesZ); ++tz)
    for (int tx = first(changedMin.x, plan.bmin.x); tx <= last(changedMax.x, plan.bmin.x, plan.tilesX); ++tx)
      jobs.emplace_back(tx, tz);
  int polygons = 0;
  if (bakeJobs(plan, jobs, threads, mesh, polygons, update.problem) < 0) return update;
  update.tilesRebuilt = static_cast<int>(jobs.size());
  const dtNavMesh& built = mesh;
  for (int i = 0; i < built.getMaxTiles(); ++i) {
    const dtMeshTile* tile = built.getTile(i);
    if (!tile || !tile->header) continue;
    ++update.tiles;
    update.polygons += tile->header->polyCount;
  }
  update.ok = true;
  return update;
}

}  // namespace quench
