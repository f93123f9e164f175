// The cost of pooling a building's corners: a whole building run and the
// pool alone, for 1,600 and 16,000 corners that merge with none other. The
// pool looks up neighbouring unit cells, so ten times the corners should cost
// about ten times as much; the scan of the whole pool is there for contrast.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scene_builder.h"
#include "writers/building_run.h"
#include "writers/vertex_pool.h"

namespace brix {
namespace {

using namespace test;

// Corner k of side j: squares of size 2, 4 apart, 100 to a row.
Vector3 Corner(int j, int k) {
  const float x = 4.0f * float(j % 100), y = 4.0f * float(j / 100);
  return {x + ((k == 1 || k == 2) ? 2.0f : 0.0f), y + (k >= 2 ? 2.0f : 0.0f), 0.0f};
}

void BM_BuildingRun(benchmark::State& state) {
  const RunContext run;
  const int corners = int(state.range(0));
  SceneBuilder scene;
  for (int j = 0; j < corners / 4; ++j) {
    std::array<Vector3, 4> points;
    for (int k = 0; k < 4; ++k) {
      const Vector3 c = Corner(j, k);
      points[std::size_t(k)] = {c.x, 0.0f, c.y};  // the scene's (x, y, z) for the pool's (x, z, y)
    }
    scene.Mesh(QuadMesh("I" + std::to_string(j % 50), points));
  }
  TempDir dir;
  const std::string input = dir.File("bench.3ds");
  WriteBytes(input, scene.Build());
  for (auto _ : state) {
    const Status status = RunBuilding(run, input, std::nullopt, dir.path(), "SoulBuilding");
    if (status != S_OK) state.SkipWithError("the building run failed");
  }
  state.counters["corners"] = corners;
}
BENCHMARK(BM_BuildingRun)->Arg(1600)->Arg(16000)->Unit(benchmark::kMillisecond);

std::vector<Vector3> CornerList(int corners) {
  std::vector<Vector3> points;
  for (int i = 0; i < corners; ++i) points.push_back(Corner(i / 4, i % 4));
  return points;
}

void BM_PoolVertex(benchmark::State& state) {
  const std::vector<Vector3> points = CornerList(int(state.range(0)));
  for (auto _ : state) {
    VertexPool pool;
    for (const Vector3& p : points) benchmark::DoNotOptimize(PoolVertex(pool, p));
  }
}
BENCHMARK(BM_PoolVertex)->Arg(1600)->Arg(16000)->Unit(benchmark::kMicrosecond);

// The first entry within less than 1 on every axis, found by a scan of the
// whole pool: what the grid spares.
void BM_PoolScanForContrast(benchmark::State& state) {
  const std::vector<Vector3> points = CornerList(int(state.range(0)));
  for (auto _ : state) {
    std::vector<Vector3> pool;
    for (const Vector3& p : points) {
      std::size_t i = 0;
      for (; i < pool.size(); ++i) {
        const Vector3& q = pool[i];
        if (std::fabs(p.x - q.x) < 1.0f && std::fabs(p.y - q.y) < 1.0f && std::fabs(p.z - q.z) < 1.0f) break;
      }
      if (i == pool.size()) pool.push_back(p);
      benchmark::DoNotOptimize(i);
    }
  }
}
BENCHMARK(BM_PoolScanForContrast)->Arg(1600)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brix

BENCHMARK_MAIN();
