#include "content/generator/Surface.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Left unnormalised on purpose of use: its length is twice the triangle's area, so in a sum the
// larger triangle counts for more and a collapsed one adds nothing.
Vector3 FaceNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    return glm::cross(b - a, c - a);
}

// Adds quad a-b-c-d facing toward `outward`.
void AddQuadFacing(MeshBuilder& out, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                   std::uint32_t d, const Vector3& outward) {
    // Winding is decided from positions already in the builder, so all four vertices must be added
    // first. Callers can therefore pass corners in either direction round the quad. A dot product
    // of zero keeps the given order.
    const Vector3 n = FaceNormal(out.position(a), out.position(b), out.position(c)) +
                      FaceNormal(out.position(a), out.position(c), out.position(d));
    if (glm::dot(n, outward) >= 0.0f) out.AddQuad(a, b, c, d);
    else out.AddQuad(a, d, c, b);
}

}  // namespace

// Calls f with both parameters running from 0 to 1 and stores the results row by row. Both counts
// must be at least 2, otherwise the division by count - 1 is 0 / 0. f has to set point and normal;
// a normal of nearly no length becomes straight up.
SurfaceGrid SampleGrid(int cols, int rows, const SurfaceFunction& f) {
    SurfaceGrid g;
    g.cols = cols;
    g.rows = rows;
    g.points.resize(static_cast<std::size_t>(cols * rows));
    g.normals.resize(g.points.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            Vector3 p, n;
            f(static_cast<float>(c) / static_cast<float>(cols - 1),
              static_cast<float>(r) / static_cast<float>(rows - 1), p, n);
            const float len = glm::length(n);
            const auto i = static_cast<std::size_t>(r * cols + c);
            g.points[i] = p;
            g.normals[i] = len > 1e-9f ? n / len : Vector3(0, 1, 0);
        }
    return g;
}

namespace {

float MiddleLength(const SurfaceGrid& g, bool alongRows) {
    float len = 0;
    if (alongRows)
        for (int c = 1; c < g.cols; ++c)
            len += glm::length(g.point(g.rows / 2, c) - g.point(g.rows / 2, c - 1));
    else
        for (int r = 1; r < g.rows; ++r)
            len += glm::length(g.point(r, g.cols / 2) - g.point(r - 1, g.cols / 2));
    return len;
}

}  // namespace

std::vector<Vector2> ArcLengthUVs(const SurfaceGrid& g) {
    std::vector<Vector2> uv(g.points.size());
    if (g.rows < 1 || g.cols < 1) return uv;
    // v is taken the same all along a row (below), which holds best on short rows: a
    // band across the foot is measured the other way round.
    if (!g.meetsAtB1 && MiddleLength(g, true) > MiddleLength(g, false)) {
        SurfaceGrid turned;
        turned.cols = g.rows;
        turned.rows = g.cols;
        for (int r = 0; r < turned.rows; ++r)
            for (int c = 0; c < turned.cols; ++c) {
                turned.points.push_back(g.point(c, r));
                turned.normals.push_back(g.normal(c, r));
            }
        const auto turnedUv = ArcLengthUVs(turned);
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.cols; ++c) {
                const Vector2 t = turnedUv[static_cast<std::size_t>(c * turned.cols + r)];
                uv[static_cast<std::size_t>(r * g.cols + c)] = Vector2(t.y, t.x);
            }
        return uv;
    }
    const auto at = [&g](int r, int c) { return static_cast<std::size_t>(r * g.cols + c); };
    // u: along each row, measured from the middle column so that rows of different
    // lengths stay centred on each other.
    const int mid = g.cols / 2;
    for (int r = 0; r < g.rows; ++r) {
        float acc = 0;
        for (int c = mid + 1; c < g.cols; ++c) {
            acc += glm::length(g.point(r, c) - g.point(r, c - 1));
            uv[at(r, c)].x = acc;
        }
        acc = 0;
        for (int c = mid - 1; c >= 0; --c) {
            acc -= glm::length(g.point(r, c) - g.point(r, c + 1));
            uv[at(r, c)].x = acc;
        }
    }
    // From row to row, the middle column's step splits into the part along the rows,
    // which moves u on, and the part across them, which is v; v is the same all along a
    // row. Measured along each column instead, columns that slant to the rows (up a
    // rising bottom line) or differ in length (over the toe's crown and along its feather
    // edge) shear the texture into streaks.
    const auto along = [&](int r) {
        const Vector3 d =
            g.point(r, std::min(g.cols - 1, mid + 1)) - g.point(r, std::max(0, mid - 1));
        const float len = glm::length(d);
        return len > 1e-9f ? d / len : Vector3(0);
    };
    std::vector<float> drift(static_cast<std::size_t>(g.rows), 0.0f), v(drift);
    for (int r = 1; r < g.rows; ++r) {
        const Vector3 step = g.point(r, mid) - g.point(r - 1, mid);
        Vector3 t = along(r) + along(r - 1);
        t = glm::length(t) > 1e-9f ? glm::normalize(t) : Vector3(0);
        const float onward = glm::dot(step, t);
        drift[static_cast<std::size_t>(r)] = drift[static_cast<std::size_t>(r - 1)] + onward;
        v[static_cast<std::size_t>(r)] =
            v[static_cast<std::size_t>(r - 1)] + glm::length(step - t * onward);
    }
    const float length = v.back();
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            Vector2& t = uv[at(r, c)];
            t.x += drift[static_cast<std::size_t>(r)];
            t.y = g.continuesPastB1 ? 2 * length - v[static_cast<std::size_t>(r)]
                                    : v[static_cast<std::size_t>(r)];
        }
    for (auto& t : uv) t *= kUvPerUnit;
    return uv;
}

// The offset moves points along the stored normals whichever way the surface faces; facingOut
// affects only the vertex normals and the winding. Texture coordinates come from the points before
// the offset, so two layers of one grid share the same mapping.
void AddSurface(MeshBuilder& out, const SurfaceGrid& g, float offset, bool facingOut) {
    const auto uv = ArcLengthUVs(g);
    std::vector<std::uint32_t> ids(g.points.size());
    for (std::size_t i = 0; i < g.points.size(); ++i)
        ids[i] = out.AddVertex(g.points[i] + g.normals[i] * offset, uv[i],
                               facingOut ? g.normals[i] : -g.normals[i]);
    for (int r = 0; r + 1 < g.rows; ++r)
        for (int c = 0; c + 1 < g.cols; ++c) {
            // Corners go round the cell: i, its right neighbour j, then k and l in the next row.
            // The sum of their normals gives the side to face, so one odd normal seldom turns a
            // quad over.
            const auto i = static_cast<std::size_t>(r * g.cols + c);
            const auto j = i + 1, k = i + static_cast<std::size_t>(g.cols) + 1,
                       l = i + static_cast<std::size_t>(g.cols);
            const Vector3 n = g.normals[i] + g.normals[j] + g.normals[k] + g.normals[l];
            AddQuadFacing(out, ids[i], ids[j], ids[k], ids[l], facingOut ? n : -n);
        }
}

// Makes a sheet with thickness: the outer face at offset + thickness, the inner face at offset
// looking the other way, and strips that close the borders chosen in edges. The strips look one
// row or column inward, so the grid needs at least two of each.
void AddShell(MeshBuilder& out, const SurfaceGrid& g, float offset, float thickness,
              const ShellMaterials& m, bool closedA, unsigned edges) {
    SurfaceGrid grid = g;
    if (closedA) {
        // Repeat the first column so the uv seam has its own vertices.
        grid.cols = g.cols + 1;
        grid.points.clear();
        grid.normals.clear();
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c <= g.cols; ++c) {
                grid.points.push_back(g.point(r, c % g.cols));
                grid.normals.push_back(g.normal(r, c % g.cols));
            }
    }
    out.UseMaterial(m.outer);
    AddSurface(out, grid, offset + thickness, true);
    out.UseMaterial(m.inner);
    AddSurface(out, grid, offset, false);

    // Edge strips round the patch border, each facing away from the patch.
    out.UseMaterial(m.edge);
    // Starts at (r0, c0), steps by (dr, dc), and uses (inR, inC) to reach the neighbour inside the
    // patch. The strip adds its own vertices instead of sharing those of the two faces.
    auto strip = [&](int r0, int c0, int dr, int dc, int count, int inR, int inC) {
        float acc = 0;
        std::uint32_t prevOut = 0, prevIn = 0;
        Vector3 prevP{};
        for (int k = 0; k < count; ++k) {
            const int r = r0 + dr * k, c = c0 + dc * k;
            const Vector3 p = grid.point(r, c), n = grid.normal(r, c);
            if (k > 0) acc += glm::length(p - prevP);
            const std::uint32_t o =
                out.AddVertex(p + n * (offset + thickness), Vector2(acc, thickness) * kUvPerUnit);
            const std::uint32_t i = out.AddVertex(p + n * offset, Vector2(acc, 0) * kUvPerUnit);
            if (k > 0) {
                const Vector3 inner = grid.point(r + inR, c + inC);
                const Vector3 away = p - inner;
                AddQuadFacing(out, prevOut, o, i, prevIn, away);
            }
            prevOut = o;
            prevIn = i;
            prevP = p;
        }
    };
    if (edges & kEdgeB0) strip(0, 0, 0, 1, grid.cols, 1, 0);
    if (edges & kEdgeB1) strip(grid.rows - 1, 0, 0, 1, grid.cols, -1, 0);
    // A grid closed in its column direction has no side borders, so those two flags are ignored
    // for it.
    if (!closedA) {
        if (edges & kEdgeA0) strip(0, 0, 1, 0, grid.rows, 0, 1);
        if (edges & kEdgeA1) strip(0, grid.cols - 1, 1, 0, grid.rows, 0, -1);
    }
}

// Crosses the differences between neighbours along the row and along the column; at open borders
// these become one-sided, while closedA wraps the columns. normals must already be as long as
// points, because entries are overwritten in place.
void ComputeGridNormals(SurfaceGrid& g, bool closedA, const Vector3& inside) {
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            const int c0 = closedA ? (c + g.cols - 1) % g.cols : std::max(0, c - 1);
            const int c1 = closedA ? (c + 1) % g.cols : std::min(g.cols - 1, c + 1);
            const int r0 = std::max(0, r - 1), r1 = std::min(g.rows - 1, r + 1);
            const Vector3 da = g.point(r, c1) - g.point(r, c0);
            const Vector3 db = g.point(r1, c) - g.point(r0, c);
            Vector3 n = glm::cross(da, db);
            const float len = glm::length(n);
            n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
            const Vector3 away = g.point(r, c) - inside;
            // Only x and z of the offset from inside count. A level surface gives a product near
            // zero here, so its caller must fix the sign itself, as AddSole does.
            if (glm::dot(Vector3(away.x, 0, away.z), n) < 0) n = -n;
            g.normals[static_cast<std::size_t>(r * g.cols + c)] = n;
        }
}

// Returns one elliptical ring per path point, with radius ra sideways and rb towards up. For a
// path along +x with up = +y, side is -z and u is +y. If the path runs parallel to up, the z axis
// takes its place.
std::vector<std::vector<Vector3>> SweepCircle(const std::vector<Vector3>& path, float ra, float rb,
                                              int sides, const Vector3& up, bool closedPath) {
    std::vector<std::vector<Vector3>> rings;
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 prev = closedPath ? path[(i + n - 1) % n] : path[i == 0 ? 0 : i - 1];
        const Vector3 next = closedPath ? path[(i + 1) % n] : path[std::min(n - 1, i + 1)];
        Vector3 t = next - prev;
        t = glm::length(t) > 1e-9f ? glm::normalize(t) : Vector3(1, 0, 0);
        Vector3 side = glm::cross(up, t);
        if (glm::length(side) < 1e-6f) side = glm::cross(Vector3(0, 0, 1), t);
        side = glm::normalize(side);
        const Vector3 u = glm::normalize(glm::cross(t, side));
        std::vector<Vector3> ring;
        for (int k = 0; k < sides; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
            ring.push_back(path[i] + side * (std::cos(a) * ra) + u * (std::sin(a) * rb));
        }
        rings.push_back(std::move(ring));
    }
    // Repeating the first ring lets AddTube close the loop with an ordinary segment, whose
    // lengthwise coordinate keeps growing instead of jumping back to 0.
    if (closedPath && !rings.empty()) rings.push_back(rings.front());
    return rings;
}

void AddTube(MeshBuilder& out, const std::vector<std::vector<Vector3>>& rings,
             const TubeOptions& o) {
    if (rings.size() < 2 || rings[0].size() < 3) return;
    const std::size_t n = rings[0].size();
    std::vector<Vector3> centroid(rings.size(), Vector3(0));
    for (std::size_t r = 0; r < rings.size(); ++r) {
        for (auto& p : rings[r]) centroid[r] += p;
        centroid[r] /= static_cast<float>(n);
    }
    // u round the rings from the first ring's lengths, v along the loft.
    std::vector<float> u(n + 1, 0.0f);
    for (std::size_t i = 1; i <= n; ++i) {
        float len = 0;
        for (auto& ring : rings) len += glm::length(ring[i % n] - ring[i - 1]);
        u[i] = u[i - 1] + len / static_cast<float>(rings.size());
    }
    std::vector<float> v(rings.size(), 0.0f);
    for (std::size_t r = 1; r < rings.size(); ++r) {
        float len = 0;
        for (std::size_t i = 0; i < n; ++i) len += glm::length(rings[r][i] - rings[r - 1][i]);
        v[r] = v[r - 1] + len / static_cast<float>(n);
    }
    // Rings run the same way round, so every quad of the loft faces out with the same
    // winding. Which one is decided by all quads together: one at a time, a quad nearly
    // level (a band's top, a heel seat's flat) can point either way from the centroid,
    // and turning it alone leaves a hole seen from outside.
    float outward = 0;
    for (std::size_t r = 1; r < rings.size(); ++r)
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3 &a = rings[r][i], &b = rings[r][(i + 1) % n];
            const Vector3 &pa = rings[r - 1][i], &pb = rings[r - 1][(i + 1) % n];
            const Vector3 mid = (a + pb) * 0.5f;
            const Vector3 away = mid - (centroid[r] + centroid[r - 1]) * 0.5f;
            const Vector3 normal = FaceNormal(pa, pb, b) + FaceNormal(pa, b, a);
            outward += glm::dot(normal, away) >= 0 ? 1.0f : -1.0f;
        }
    const std::string keep = out.currentMaterial();
    // Each strip gets its own vertices per segment column so materials can change
    // between segments; seams are smoothed when the mesh is built.
    for (std::size_t i = 0; i < n; ++i) {
        if (i < o.segmentMaterial.size() && !o.segmentMaterial[i].empty())
            out.UseMaterial(o.segmentMaterial[i]);
        else out.UseMaterial(keep);
        std::uint32_t pa = 0, pb = 0;
        for (std::size_t r = 0; r < rings.size(); ++r) {
            const std::uint32_t a = out.AddVertex(rings[r][i], Vector2(u[i], v[r]) * kUvPerUnit);
            const std::uint32_t b =
                out.AddVertex(rings[r][(i + 1) % n], Vector2(u[i + 1], v[r]) * kUvPerUnit);
            if (r > 0) {
                if (outward >= 0) out.AddQuad(pa, pb, b, a);
                else out.AddQuad(pa, a, b, pb);
            }
            pa = a;
            pb = b;
        }
    }
    auto cap = [&](std::size_t r, const std::string& material, float sign) {
        if (material.empty()) return;
        out.UseMaterial(material);
        const std::size_t other = r == 0 ? 1 : r - 1;
        const Vector3 axis = (centroid[r] - centroid[other]) * sign;
        const std::uint32_t c =
            out.AddVertex(centroid[r], Vector2(0), glm::normalize(centroid[r] - centroid[other]));
        std::vector<std::uint32_t> ids;
        for (auto& p : rings[r])
            ids.push_back(out.AddVertex(p, Vector2(p.x, p.z) * kUvPerUnit,
                                        glm::normalize(centroid[r] - centroid[other])));
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t a = ids[i], b = ids[(i + 1) % n];
            const Vector3 fn = FaceNormal(out.position(c), out.position(a), out.position(b));
            if (glm::dot(fn, axis) >= 0) out.AddTriangle(c, a, b);
            else out.AddTriangle(c, b, a);
        }
    };
    cap(0, o.startCap, 1.0f);
    cap(rings.size() - 1, o.endCap, 1.0f);
    out.UseMaterial(keep);
}

}  // namespace content
