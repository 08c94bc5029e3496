// Surface: sampled patches and ring lofts, the two shapes every shoe part is made of.
//
// A SurfaceGrid is a patch sampled on a grid (columns along a, rows along b) with the
// surface's own outward normals. AddShell thickens it into a closed slab with an outer
// face, an inner face and edge strips; AddTube lofts a stack of rings into a closed
// body (soles, heels, straps) with optional caps. UVs come from arc lengths, so a
// texture tiles at the same size over every part.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/generator/MeshBuilder.h"

namespace content {

// Texture repeats per model unit of surface.
inline constexpr float kUvPerUnit = 1.6f;

struct SurfaceGrid {
    int cols = 0, rows = 0;
    std::vector<Vector3> points;
    std::vector<Vector3> normals;  // outward, unit length
    // The other half of a part meets this one along its last row (b = 1), with v running
    // up to it: v runs on past that row instead of back, so the texture and its relief
    // carry straight across the seam rather than mirror there.
    bool continuesPastB1 = false;
    // Either half of such a pair: both keep their rows as rows for the uvs, so the two
    // meet in step.
    bool meetsAtB1 = false;
    Vector3& point(int row, int col) { return points[static_cast<std::size_t>(row * cols + col)]; }
    const Vector3& point(int row, int col) const {
        return points[static_cast<std::size_t>(row * cols + col)];
    }
    const Vector3& normal(int row, int col) const {
        return normals[static_cast<std::size_t>(row * cols + col)];
    }
};

// f(a, b, point, normal) with a, b in [0, 1].
using SurfaceFunction = std::function<void(float a, float b, Vector3& point, Vector3& normal)>;
SurfaceGrid SampleGrid(int cols, int rows, const SurfaceFunction& f);

// Arc-length uvs: u along the rows, v along the columns.
std::vector<Vector2> ArcLengthUVs(const SurfaceGrid& grid);

// A single face over the grid, facing along its normals (or against them).
void AddSurface(MeshBuilder& out, const SurfaceGrid& grid, float offset, bool facingOut);

struct ShellMaterials {
    std::string outer = "ShoeOutsideMaterial";
    std::string inner = "ShoeInsideMaterial";
    std::string edge = "ShoeOutsideMaterial";
};

// Which borders of a shell get an edge strip; borders tucked under a sole or joined
// to a neighbouring patch need none.
enum ShellEdge : unsigned { kEdgeB0 = 1, kEdgeB1 = 2, kEdgeA0 = 4, kEdgeA1 = 8, kEdgeAll = 15 };

// Slab between offset and offset + thickness along the normals. With closedA the
// columns wrap round (a tube-shaped patch, no edges at a = 0 and a = 1).
void AddShell(MeshBuilder& out, const SurfaceGrid& grid, float offset, float thickness,
              const ShellMaterials& materials, bool closedA = false, unsigned edges = kEdgeAll);

// Normals of a grid from its own points, turned away from `inside`.
void ComputeGridNormals(SurfaceGrid& grid, bool closedA, const Vector3& inside);

// Rings of `sides` points round a polyline, for piping, wire and loops.
std::vector<std::vector<Vector3>> SweepCircle(const std::vector<Vector3>& path, float radiusA,
                                              float radiusB, int sides, const Vector3& up,
                                              bool closedPath);

// Loft through closed rings of equal size. segmentMaterial[i] is the material of the
// strip from ring point i to i + 1 (empty: the builder's current material). Faces point
// away from each ring's centroid; caps close the first and last ring.
struct TubeOptions {
    std::vector<std::string> segmentMaterial;
    std::string startCap, endCap;  // empty: open
};
void AddTube(MeshBuilder& out, const std::vector<std::vector<Vector3>>& rings,
             const TubeOptions& options);

}  // namespace content
