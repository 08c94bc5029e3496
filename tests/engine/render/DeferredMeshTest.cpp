/*
 * Checks meshes that hold a source instead of their geometry. SetDeferred stores the source with
 * the bounds, vertex count and triangle counts promised for it; those answer queries until a read
 * of the streams calls Make. The result is then compared with the promise, and a failure or
 * mismatch leaves an empty mesh and a log line. A counting source shows when and how often the
 * geometry is made, on first read or ahead through MakeResident.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// A source that counts its calls and makes what it is told to.
class CountingSource : public MeshSource {
public:
    explicit CountingSource(MeshStreams streams, bool fails = false)
        : streams_(std::move(streams)), fails_(fails) {}
    MeshStreams Make() const override {
        // Counted before the throw, so a failed attempt shows up in calls too.
        ++calls;
        if (fails_) throw std::runtime_error("the file is gone");
        return streams_;
    }
    // Make is const, so the counter has to be mutable.
    mutable int calls = 0;

private:
    MeshStreams streams_;
    bool fails_;
};

MeshStreams Quad() {
    MeshStreams s;
    s.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    s.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The empty middle sub-mesh checks that places are kept: its neighbours must stay at 0 and 2.
    s.subMeshes = {{0, 1, 2}, {}, {0, 2, 3}};
    // No normals are given; this flag asks for them to be made from the triangles.
    s.smoothNormals = true;
    return s;
}

const Bounds kQuadBounds = Bounds::FromMinMax({0, 0, 0}, {1, 1, 0});

TEST(DeferredMesh, CountsAndBoundsWithoutMakingAndStreamsOnFirstRead) {
    Mesh mesh("Quad");
    auto source = std::make_shared<CountingSource>(Quad());
    // The promise that matches Quad: 4 vertices, and one, no and one triangle in the three
    // sub-meshes.
    mesh.SetDeferred(source, kQuadBounds, 4, {1, 0, 1});
    const std::uint64_t version = mesh.version();

    EXPECT_FALSE(mesh.resident());
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(mesh.subMeshCount(), 3);
    EXPECT_EQ(mesh.triangleCount(), 2);
    EXPECT_EQ(mesh.bounds().center, kQuadBounds.center);
    EXPECT_EQ(source->calls, 0) << "counts and bounds are known without the streams";

    // The first read of a stream; this call triggers Make, and the reads after it reuse the
    // result.
    EXPECT_EQ(mesh.GetTriangles(2), (std::vector<std::uint32_t>{0, 2, 3}));
    EXPECT_TRUE(mesh.resident());
    EXPECT_EQ(mesh.vertices().size(), 4u);
    EXPECT_EQ(mesh.uv().size(), 4u);
    EXPECT_TRUE(mesh.colors().empty());
    ASSERT_EQ(mesh.normals().size(), 4u) << "made from the triangles";
    EXPECT_NEAR(glm::length(mesh.normals()[0]), 1.0f, 1e-6f);
    EXPECT_EQ(source->calls, 1) << "made once";
    EXPECT_EQ(mesh.version(), version) << "making the streams changes nothing a renderer holds";

    // A change to a deferred mesh starts from its made streams.
    Mesh edited("Quad");
    edited.SetDeferred(std::make_shared<CountingSource>(Quad()), kQuadBounds, 4, {1, 0, 1});
    // Fills the sub-mesh that was empty, so the count goes from 2 to 3 while the triangles made by
    // the source stay.
    edited.SetTriangles({1, 2, 3}, 1);
    EXPECT_EQ(edited.vertexCount(), 4);
    EXPECT_EQ(edited.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(edited.triangleCount(), 3);
    EXPECT_GT(edited.version(), version);
}

TEST(DeferredMesh, ASourceThatFailsOrDisagreesLeavesAnEmptyMeshAndSaysSo) {
    MeshStreams badIndex = Quad();
    // With 4 vertices the highest valid index is 3, so 9 points past the end.
    badIndex.subMeshes[0] = {0, 1, 9};
    MeshStreams shortUv = Quad();
    // Leaves 3 uv entries for 4 vertices; a stream that is present must have one entry per vertex.
    shortUv.uv.pop_back();
    const struct {
        const char* what;
        std::shared_ptr<MeshSource> source;
        int vertices;
        const char* logged;
    } cases[] = {
        {"throws", std::make_shared<CountingSource>(Quad(), true), 4, "the file is gone"},
        {"other vertex count", std::make_shared<CountingSource>(Quad()), 5, "does not match"},
        {"index past the vertices", std::make_shared<CountingSource>(badIndex), 4,
         "does not match"},
        {"a short stream", std::make_shared<CountingSource>(shortUv), 4, "does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Mesh mesh("Broken");
        mesh.SetDeferred(c.source, kQuadBounds, c.vertices, {1, 0, 1});
        // This read sets off the making and its failure. From here the vertex count is 0, not the
        // promised number.
        EXPECT_TRUE(mesh.vertices().empty());
        EXPECT_EQ(mesh.vertexCount(), 0);
        EXPECT_EQ(mesh.subMeshCount(), 3) << "the sub-meshes keep their places";
        EXPECT_EQ(mesh.triangleCount(), 0);
        EXPECT_TRUE(log.Contains("Mesh 'Broken'")) << "names the mesh";
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

// Made side by side, many meshes come out as each would on its first read: made once
// (a mesh listed twice too), a broken one empty and named in the log on this thread.
TEST(DeferredMesh, MeshesMadeSideBySideMatchMeshesMadeOnTheirFirstRead) {
    constexpr int kMeshes = 40;
    std::vector<std::unique_ptr<Mesh>> together, alone;
    std::vector<std::shared_ptr<CountingSource>> sources;
    for (int i = 0; i < kMeshes; ++i) {
        MeshStreams streams = Quad();
        // Without this all parts would be alike, and a result stored in the wrong mesh would go
        // unnoticed.
        for (Vector3& v : streams.vertices) v.z = static_cast<float>(i);  // each its own
        const bool fails = i == 13;
        // Sources are added in pairs, so part i has source 2 * i in together and 2 * i + 1 in
        // alone; part 5 uses 10 and 11.
        for (auto* list : {&together, &alone}) {
            sources.push_back(std::make_shared<CountingSource>(streams, fails));
            list->push_back(std::make_unique<Mesh>("Part" + std::to_string(i)));
            list->back()->SetDeferred(sources.back(), kQuadBounds, 4, {1, 0, 1});
        }
    }
    Mesh resident("Resident");
    resident.SetVertices({{0, 0, 0}});
    std::vector<const Mesh*> listed;
    for (const auto& m : together) listed.push_back(m.get());
    // Three entries that must do no harm: a repeated mesh, a null pointer and a mesh that already
    // has its geometry.
    listed.push_back(together[3].get());
    listed.push_back(nullptr);
    listed.push_back(&resident);
    LogCapture log;
    Mesh::MakeResident(listed);
    EXPECT_TRUE(log.Contains("Mesh 'Part13': its geometry cannot be made: the file is gone"));
    for (int i = 0; i < kMeshes; ++i) {
        SCOPED_TRACE(i);
        const Mesh& a = *together[static_cast<std::size_t>(i)];
        const Mesh& b = *alone[static_cast<std::size_t>(i)];
        EXPECT_TRUE(a.resident());
        // Holds for part 3, listed twice, and for part 13, whose failed attempt also counts as its
        // one call.
        EXPECT_EQ(sources[static_cast<std::size_t>(2 * i)]->calls, 1);
        // Reading b makes its geometry here, on its own; for part 13 both sides are empty.
        EXPECT_EQ(a.vertices(), b.vertices());
        EXPECT_EQ(a.normals(), b.normals());
        EXPECT_EQ(a.uv(), b.uv());
        for (int s = 0; s < 3; ++s) EXPECT_EQ(a.GetTriangles(s), b.GetTriangles(s));
    }
    EXPECT_EQ(resident.vertices().size(), 1u);
}

TEST(DeferredMesh, ClearAndSetVerticesDropTheSource) {
    auto source = std::make_shared<CountingSource>(Quad());
    Mesh cleared("Quad");
    cleared.SetDeferred(source, kQuadBounds, 4, {1, 0, 1});
    cleared.Clear();
    EXPECT_TRUE(cleared.resident());
    EXPECT_EQ(cleared.vertexCount(), 0);
    EXPECT_EQ(cleared.subMeshCount(), 0);
    // Clear needs nothing from the old geometry, so the source is dropped without being called.
    EXPECT_EQ(source->calls, 0);

    Mesh replaced("Quad");
    replaced.SetDeferred(source, kQuadBounds, 4, {1, 0, 1});
    // The same number of vertices as before, so the 4 uv entries from the source still fit and are
    // kept.
    replaced.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}});
    EXPECT_EQ(replaced.bounds().size(), Vector3(2, 2, 0)) << "bounds follow the new vertices";
    EXPECT_EQ(replaced.uv().size(), 4u) << "the other streams were made first";
}

}  // namespace
