// Ray casts against a mesh of about 50,000 triangles: through the collider's hierarchy,
// as a plain scan of every triangle, and the hierarchy's build.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>

#include "engine/core/Scene.h"
#include "engine/physics/Intersect.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

namespace {

using bench::allocations;

// A lumpy sphere: 125 rings of 200 segments, 50,000 triangles.
std::shared_ptr<Mesh> MakeLumpySphere() {
    constexpr int rings = 125, segments = 200;
    auto mesh = std::make_shared<Mesh>("Lumpy");
    std::vector<Vector3> v;
    // Both loops run one past the count, giving 126 rows of 201 vertices. The last vertex of a row
    // repeats the first one's position, so the quads below close the seam without wrapping an
    // index.
    for (int r = 0; r <= rings; ++r) {
        const float theta = 3.14159265f * static_cast<float>(r) / rings;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 6.2831853f * static_cast<float>(s) / segments;
            // The radius stays between 0.95 and 1.05. The 5 must remain a whole number: cos(5 *
            // phi) then has the same value at both ends of a row and the seam stays shut.
            const float radius = 1.0f + 0.05f * std::sin(7 * theta) * std::cos(5 * phi);
            v.emplace_back(radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                           radius * std::sin(theta) * std::sin(phi));
        }
    }
    std::vector<std::uint32_t> idx;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // A row is segments + 1 = 201 vertices long, not 200. For r = 1, s = 0, a is 201 and b
            // is 402, giving the triangles 201, 202, 403 and 201, 403, 402.
            const auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
            const auto b = a + segments + 1;
            idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(idx));
    return mesh;
}

// Rays from a shell around the sphere aimed near its centre, most of them hitting.
std::vector<Ray> MakeRays(int count) {
    // The fixed seed gives every call the same rays, so the separate benchmarks cast identical
    // sets.
    std::mt19937 rng(3);
    std::normal_distribution<float> gauss;
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        // Normalising three Gaussian values spreads the directions evenly. At distance 3 each
        // origin lies well outside the surface, which reaches 1.05 at most.
        const Vector3 origin = glm::normalize(Vector3(gauss(rng), gauss(rng), gauss(rng))) * 3.0f;
        const Vector3 target = Vector3(gauss(rng), gauss(rng), gauss(rng)) * 0.4f;
        rays.push_back({origin, glm::normalize(target - origin)});
    }
    return rays;
}

// Returns whether the ray hits, with the distance in nearest, which is Infinity after a miss.
bool ScanAllTriangles(const Mesh& mesh, const Ray& ray, float& nearest) {
    const std::vector<Vector3>& v = mesh.vertices();
    const std::vector<std::uint32_t>& idx = mesh.GetTriangles(0);
    bool found = false;
    nearest = Physics::Infinity;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vector3& a = v[idx[i]];
        float t, u, w;
        // The current nearest goes in as the limit, and the body then overwrites it without
        // comparing, so the result depends on farther triangles being refused here.
        if (IntersectRayTriangle(ray.origin, ray.direction, a, v[idx[i + 1]] - a, v[idx[i + 2]] - a,
                                 true, nearest, t, u, w)) {
            nearest = t;
            found = true;
        }
    }
    return found;
}

// Members are built in declaration order, so the scene, mesh and rays all exist before the
// constructor body uses them.
struct World {
    Scene scene;
    std::shared_ptr<Mesh> mesh = MakeLumpySphere();
    std::vector<Ray> rays = MakeRays(1024);
    World() {
        GameObject* go = GameObject::Create("Lumpy");
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshCollider>()->bvh();  // built up front
    }
};

void BM_RaycastThroughHierarchy(benchmark::State& state) {
    World world;
    std::size_t i = 0;
    RaycastHit hit;
    // Read after World is complete, so the set-up's allocations stay out of the count.
    const long before = allocations;
    for (auto _ : state) {
        // The mask wraps the index only because 1024 is a power of two: i = 1024 gives ray 0
        // again. Another ray count needs another way to wrap.
        benchmark::DoNotOptimize(Physics::Raycast(world.rays[i++ & 1023], hit));
    }
    state.counters["allocations_per_cast"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(world.mesh->triangleCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastThroughHierarchy);

// Takes the rays in the same order as the hierarchy benchmark, so the two item rates, in rays per
// second, compare directly.
void BM_RaycastPlainScan(benchmark::State& state) {
    World world;
    std::size_t i = 0;
    float t;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScanAllTriangles(*world.mesh, world.rays[i++ & 1023], t));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastPlainScan);

// Both over the same rays, checking they agree, with the ratio as a counter.
void BM_HierarchySpeedupOverScan(benchmark::State& state) {
    World world;
    using Clock = std::chrono::steady_clock;
    double scanSeconds = 0, treeSeconds = 0;
    int disagreements = 0;
    for (auto _ : state) {
        for (const Ray& ray : world.rays) {
            float t;
            const auto a = Clock::now();
            const bool scanned = ScanAllTriangles(*world.mesh, ray, t);
            // This one reading ends the scan's time and starts the cast's.
            const auto b = Clock::now();
            RaycastHit hit;
            const bool cast = Physics::Raycast(ray, hit);
            const auto c = Clock::now();
            scanSeconds += std::chrono::duration<double>(b - a).count();
            treeSeconds += std::chrono::duration<double>(c - b).count();
            // Distances are compared only when both hit, since t is Infinity after a miss. With t
            // = 2.0, a cast at 2.00005 agrees and one at 2.0002 counts as a disagreement.
            if (scanned != cast || (cast && std::abs(hit.distance - t) > 1e-4f)) ++disagreements;
        }
    }
    // A ratio of summed times, so slow rays weigh more than in a mean of per-ray ratios: 2 s
    // against 0.01 s gives 200.
    state.counters["speedup"] = scanSeconds / treeSeconds;
    state.counters["disagreements"] = disagreements;
}
// Two passes already make 2,048 scans of 50,000 triangles each.
BENCHMARK(BM_HierarchySpeedupOverScan)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_HierarchyBuild(benchmark::State& state) {
    const std::shared_ptr<Mesh> mesh = MakeLumpySphere();
    int nodes = 0, depth = 0;
    for (auto _ : state) {
        // Built and destroyed inside the loop, so the time covers both; the mesh is made once
        // outside it.
        const MeshBvh bvh(*mesh);
        nodes = bvh.nodeCount();
        depth = bvh.depth();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = nodes;
    state.counters["depth"] = depth;
}
BENCHMARK(BM_HierarchyBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
