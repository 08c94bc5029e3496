/*
 * Builds a binary tree of boxes over a mesh's triangles and finds the nearest ray hit by walking
 * it. The constructor gathers the indices, boxes the usable triangles and lets Builder::Split
 * reorder order_ in place, so each node covers one contiguous range. The triangles are then copied
 * in that final order, which lets a leaf's range index them directly. Raycast goes into the nearer
 * child first and turns the leaf slot it hit back into a triangle number through order_.
 */
#include "engine/physics/MeshBvh.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/physics/Intersect.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// More bins place the split more finely but lengthen both sweeps in Split.
constexpr int kBins = 16;
constexpr std::uint32_t kMaxLeaf = 8;   // above this a node is split even when SAH says no
constexpr float kTraversalCost = 1.0f;  // relative to one triangle test

// Starts inside out, so the first Grow sets both corners and an empty bin adds nothing when
// merged.
struct Box {
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{-std::numeric_limits<float>::max()};
    void Grow(const Vector3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Grow(const Box& b) {
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }
    // Half the surface area, which is all SAH ratios need.
    float Area() const {
        const Vector3 d = max - min;
        // A box nothing was added to has a negative extent and counts as zero area.
        return d.x < 0 ? 0.0f : d.x * d.y + d.y * d.z + d.z * d.x;
    }
};

}  // namespace

struct MeshBvh::Builder {
    MeshBvh& bvh;
    std::vector<Box> boxes;          // by triangle number
    std::vector<Vector3> centroids;  // by triangle number

    // Turns order_[first, first + count) into the subtree at nodeIndex, which must already exist.
    // The node is written as a leaf first, so each early return leaves a valid one; only a
    // completed split makes it an inner node.
    void Split(std::uint32_t nodeIndex, std::uint32_t first, std::uint32_t count, int depth) {
        bvh.depth_ = std::max(bvh.depth_, depth);
        std::uint32_t* order = bvh.order_.data();
        Box bounds, centres;
        for (std::uint32_t i = first; i < first + count; ++i) {
            bounds.Grow(boxes[order[i]]);
            centres.Grow(centroids[order[i]]);
        }
        Node& node = bvh.nodes_[nodeIndex];
        node.min = bounds.min;
        node.max = bounds.max;
        node.first = first;
        node.count = count;
        // The depth limit wins over leaf size, because Raycast's stack is sized from kMaxDepth.
        if (count <= 2 || depth >= kMaxDepth) return;

        // Only the longest centroid axis is tried: trying all three doubled the build time
        // (50k triangles: 19 ms against 35 ms) for no measurable gain per ray.
        const Vector3 spread = centres.max - centres.min;
        const int axis =
            spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
        const float extent = spread[axis];
        if (!(extent > 0.0f)) return;  // every centroid in one place: nothing to separate
        std::array<Box, kBins> binBox;
        std::array<std::uint32_t, kBins> binCount{};
        // Maps the centroid range onto the bins. With extent 8 the scale is 2, so an offset of 3
        // lands in bin 6; an offset of 8 gives 16 and is clamped to 15.
        const float scale = kBins / extent;
        for (std::uint32_t i = first; i < first + count; ++i) {
            const int b = BinOf(centroids[order[i]][axis], centres.min[axis], scale);
            binBox[b].Grow(boxes[order[i]]);
            ++binCount[b];
        }
        // Left sums swept forward, right sums backward; split after bin i.
        std::array<float, kBins - 1> leftCost;
        Box left;
        std::uint32_t n = 0;
        for (int i = 0; i < kBins - 1; ++i) {
            left.Grow(binBox[i]);
            n += binCount[i];
            // Cost of the left side when bins 0 to i go there: its area times its triangle count.
            leftCost[i] = n ? left.Area() * static_cast<float>(n) : 0.0f;
        }
        float bestCost = std::numeric_limits<float>::max();
        int bestBin = -1;
        Box right;
        n = 0;
        for (int i = kBins - 1; i > 0; --i) {
            right.Grow(binBox[i]);
            n += binCount[i];
            // Splits with an empty side are skipped. A child with count 0 would be read as an
            // inner node.
            if (n == 0 || n == count) continue;
            const float cost = leftCost[i - 1] + right.Area() * static_cast<float>(n);
            if (cost < bestCost) {
                bestCost = cost;
                bestBin = i - 1;
            }
        }
        if (bestBin < 0) return;
        const float area = bounds.Area();
        // Expected cost per ray, in triangle tests. Four triangles in a node of area 10, split
        // into two pairs of area 6 each, cost 1 + (12 + 12) / 10 = 3.4, which beats testing all 4.
        const float splitCost = kTraversalCost + (area > 0 ? bestCost / area : 0.0f);
        if (splitCost >= static_cast<float>(count) && count <= kMaxLeaf) return;

        const float lo = centres.min[axis];
        // Must use the same BinOf as the counting pass, so that the two sides match the counts
        // that were costed and neither is empty.
        std::uint32_t* mid = std::partition(
            order + first, order + first + count,
            [&](std::uint32_t t) { return BinOf(centroids[t][axis], lo, scale) <= bestBin; });
        const auto leftCount = static_cast<std::uint32_t>(mid - (order + first));
        // Siblings are added together because a parent stores only the left index and the right
        // one is taken as the next.
        const auto children = static_cast<std::uint32_t>(bvh.nodes_.size());
        bvh.nodes_.emplace_back();
        bvh.nodes_.emplace_back();
        Node& parent = bvh.nodes_[nodeIndex];
        parent.first = children;
        parent.count = 0;
        Split(children, first, leftCount, depth + 1);
        Split(children + 1, first + leftCount, count - leftCount, depth + 1);
    }

    static int BinOf(float c, float lo, float scale) {
        return std::clamp(static_cast<int>((c - lo) * scale), 0, kBins - 1);
    }
};

MeshBvh::MeshBvh(const Mesh& mesh) {
    const std::vector<Vector3>& vertices = mesh.vertices();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<std::uint32_t>& sub = mesh.GetTriangles(s);
        // Drops an incomplete last triple, so 7 indices give 2 triangles and the next sub-mesh
        // still starts on a multiple of 3.
        indices_.insert(indices_.end(), sub.begin(), sub.end() - sub.size() % 3);
    }
    const auto triangles = static_cast<std::uint32_t>(indices_.size() / 3);

    Builder builder{*this, std::vector<Box>(triangles), std::vector<Vector3>(triangles)};
    order_.reserve(triangles);
    for (std::uint32_t t = 0; t < triangles; ++t) {
        // A triangle with a bad index keeps its number and its place in indices_ but never enters
        // order_, so no leaf refers to it.
        const std::uint32_t* idx = &indices_[3 * t];
        if (idx[0] >= vertices.size() || idx[1] >= vertices.size() || idx[2] >= vertices.size())
            continue;
        Box& box = builder.boxes[t];
        for (int k = 0; k < 3; ++k) box.Grow(vertices[idx[k]]);
        builder.centroids[t] = (box.min + box.max) * 0.5f;
        order_.push_back(t);
    }
    if (order_.empty()) return;

    // A binary tree with leaves of at least one triangle has fewer than 2n nodes, so the
    // node array never moves while the builder holds references into it.
    nodes_.reserve(2 * order_.size());
    nodes_.emplace_back();
    builder.Split(0, 0, static_cast<std::uint32_t>(order_.size()), 0);
    nodes_.shrink_to_fit();

    // Has to follow Split, which permutes order_. Storing the edges here spares the ray loop the
    // index lookups.
    tris_.resize(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t* idx = &indices_[3 * order_[i]];
        const Vector3& a = vertices[idx[0]];
        tris_[i] = {a, vertices[idx[1]] - a, vertices[idx[2]] - a};
    }
}

Bounds MeshBvh::bounds() const {
    return nodes_.empty() ? Bounds{} : Bounds::FromMinMax(nodes_[0].min, nodes_[0].max);
}

bool MeshBvh::Raycast(const Vector3& origin, const Vector3& dir, float maxT, bool cullBackFaces,
                      Hit& hit) const {
    if (nodes_.empty() || !(maxT >= 0.0f)) return false;
    const Vector3 invDir = SafeInverse(dir);
    float entry;
    // Below, a node's box is tested from its parent, so the root needs its own test.
    if (!IntersectRayBox(origin, invDir, nodes_[0].min, nodes_[0].max, maxT, entry)) return false;

    struct Pending {
        std::uint32_t node;
        float entry;
    };
    // Going down one level leaves at most one sibling waiting, so the tree's depth bounds the
    // stack.
    std::array<Pending, kMaxDepth + 2> stack;
    int top = 0;
    float best = maxT;
    std::uint32_t bestLeafTri = std::numeric_limits<std::uint32_t>::max();
    float bestU = 0, bestV = 0;
    std::uint32_t current = 0;
    for (;;) {
        const Node& node = nodes_[current];
        if (node.count) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const Tri& tri = tris_[i];
                float t, u, v;
                // Passing best as the limit makes each accepted hit at least as near as the last,
                // and it shrinks the later box tests too.
                if (IntersectRayTriangle(origin, dir, tri.v0, tri.e1, tri.e2, cullBackFaces, best,
                                         t, u, v)) {
                    best = t;
                    bestLeafTri = i;
                    bestU = u;
                    bestV = v;
                }
            }
        } else {
            const Node& a = nodes_[node.first];
            const Node& b = nodes_[node.first + 1];
            float ta, tb;
            const bool hitA = IntersectRayBox(origin, invDir, a.min, a.max, best, ta);
            const bool hitB = IntersectRayBox(origin, invDir, b.min, b.max, best, tb);
            if (hitA && hitB) {
                const bool aFirst = ta <= tb;
                // The farther child waits with its entry distance. If it is entered at 7 and the
                // nearer one yields a hit at 5, it is dropped without a visit.
                stack[top++] = {aFirst ? node.first + 1 : node.first, aFirst ? tb : ta};
                current = aFirst ? node.first : node.first + 1;
                continue;
            }
            if (hitA || hitB) {
                current = hitA ? node.first : node.first + 1;
                continue;
            }
        }
        // Next pending node that is still nearer than the best hit so far.
        while (top > 0 && stack[top - 1].entry > best) --top;
        if (top == 0) break;
        current = stack[--top].node;
    }
    if (bestLeafTri == std::numeric_limits<std::uint32_t>::max()) return false;
    const Tri& tri = tris_[bestLeafTri];
    hit.t = best;
    hit.u = bestU;
    hit.v = bestV;
    hit.triangle = static_cast<int>(order_[bestLeafTri]);
    hit.faceNormal = glm::cross(tri.e1, tri.e2);
    return true;
}

}  // namespace engine
