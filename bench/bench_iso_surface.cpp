// The iso-surface of a 200 x 200 x 200 block model: a sphere of radius 80
// cells in the middle, built by marching tetrahedra (the scene object's own
// triangle build, caps off and on, on 1 and 3 threads; the label's digest of
// the triangle list is the same on both).
//   build/bin/bench_iso_surface --benchmark_min_time=0.5
// The same sphere through scikit-image's marching cubes, for comparison:
//   /usr/bin/python3 bench/iso_surface_peer.py 200

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <memory>

#include "Scenaro3D/iso_surface.h"

namespace {

struct TSphereScene {
  TS3DScene scene;
  T3DIsoSurface* iso = nullptr;

  explicit TSphereScene(std::int32_t n) {
    TSceneTreeItem* item = scene.Root().AddChild("iso");
    auto object = std::make_unique<T3DIsoSurface>(tdIsoSurface, "iso", item);
    iso = object.get();
    item->SetData(std::move(object));
    iso->xnodes = iso->ynodes = iso->znodes = n;
    iso->xspacing = iso->yspacing = iso->zspacing = 1;
    iso->xmax = iso->ymax = iso->zmax = n - 1;
    iso->Model->SetSize(n, n, n);
    const double c = (n - 1) / 2.0, R = 0.4 * n;
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t k = 0; k < n; ++k)
          (*iso->Model)(i, j, k) = R - std::sqrt((i - c) * (i - c) + (j - c) * (j - c) + (k - c) * (k - c));
    iso->gmin = iso->abs_gmin = R - std::sqrt(3.0) * c;
    iso->gmax = iso->abs_gmax = R;
    iso->ModelLoaded = true;
    iso->ColorType = gcSolid;
    iso->LoadColorTable();
    iso->SetIsoLevel(0);
  }
};

// A digest of the triangle list (vertices, normals, colours, values), so
// that a change of the build can be checked to leave the surface as it was.
std::uint64_t triangle_digest(const T3DIsoSurface& iso) {
  std::uint64_t hash = 1469598103934665603ull;
  const auto add = [&](const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  };
  add(iso.Tris.data(), iso.Tris.size() * sizeof(iso.Tris[0]));
  add(iso.TriNormal.data(), iso.TriNormal.size() * sizeof(iso.TriNormal[0]));
  add(iso.TriColor.data(), iso.TriColor.size() * sizeof(iso.TriColor[0]));
  add(iso.TriValue.data(), iso.TriValue.size() * sizeof(iso.TriValue[0]));
  return hash;
}

// How far the surface is from the exact sphere: the enclosed volume's
// difference in percent and the largest distance of a vertex from the
// sphere, as the peer script reports them for VTK's surfaces, so that
// speed is set beside surfaces of known quality.
void sphere_errors(const T3DIsoSurface& iso, std::int32_t n, benchmark::State& state) {
  const double c = (n - 1) / 2.0, R = 0.4 * n;
  double six_volumes = 0, worst = 0;
  for (std::size_t t = 0; t + 2 < iso.Tris.size(); t += 3) {
    double p[3][3];
    for (std::size_t v = 0; v < 3; ++v) {
      const TFVector3& q = iso.Tris[t + v];
      p[v][0] = q.x - c, p[v][1] = q.y - c, p[v][2] = q.z - c;
      worst = std::max(worst, std::abs(std::sqrt(p[v][0] * p[v][0] + p[v][1] * p[v][1] + p[v][2] * p[v][2]) - R));
    }
    six_volumes += p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
                   p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                   p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
  }
  const double exact = 4.0 / 3.0 * 3.14159265358979323846 * R * R * R;
  state.counters["volume_error_percent"] = 100 * (std::abs(six_volumes) / 6 - exact) / exact;
  state.counters["max_radius_error"] = worst;
}

void BM_IsoSurfaceSphere(benchmark::State& state) {
  TSphereScene sphere(static_cast<std::int32_t>(state.range(0)));
  sphere.iso->FCapStyle = state.range(1) ? csSolid : csNone;
  sphere.iso->BuildThreads = static_cast<std::int32_t>(state.range(2));
  // A first build outside the timing: this one measures rebuilds (a level or
  // colour change), whose arrays already have their memory.
  sphere.iso->BuildTriangles();
  for (auto _ : state) {
    benchmark::DoNotOptimize(sphere.iso->BuildTriangles());
  }
  state.counters["triangles"] = sphere.iso->TriCount;
  state.SetLabel("digest " + std::to_string(triangle_digest(*sphere.iso)));
  state.counters["cells/s"] = benchmark::Counter(
      static_cast<double>(state.range(0) - 1) * (state.range(0) - 1) * (state.range(0) - 1) * state.iterations(),
      benchmark::Counter::kIsRate);
}
// Caps off and on, on 1 and 3 threads.
BENCHMARK(BM_IsoSurfaceSphere)
    ->Args({200, 0, 1})
    ->Args({200, 1, 1})
    ->Args({200, 0, 3})
    ->Args({200, 1, 3})
    ->Unit(benchmark::kMillisecond);

// The first build of a scene, what a user's command pays: the triangle
// arrays start empty, so the cost of obtaining their memory is included.
// Caps off, on 1 and 3 threads; the digest is the rebuild's.
void BM_IsoSurfaceSphereFirstBuild(benchmark::State& state) {
  TSphereScene sphere(static_cast<std::int32_t>(state.range(0)));
  sphere.iso->FCapStyle = csNone;
  sphere.iso->BuildThreads = static_cast<std::int32_t>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    sphere.iso->Tris = {};
    sphere.iso->TriNormal = {};
    sphere.iso->TriColor = {};
    sphere.iso->TriValue = {};
    state.ResumeTiming();
    benchmark::DoNotOptimize(sphere.iso->BuildTriangles());
  }
  state.counters["triangles"] = sphere.iso->TriCount;
  sphere_errors(*sphere.iso, static_cast<std::int32_t>(state.range(0)), state);
  state.SetLabel("digest " + std::to_string(triangle_digest(*sphere.iso)));
}
BENCHMARK(BM_IsoSurfaceSphereFirstBuild)->Args({200, 1})->Args({200, 3})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
