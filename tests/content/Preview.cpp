/*
 * Draws meshes into a memory picture with a depth buffer and saves it as a PNG, without
 * perspective. The vertices are gone through twice: first to measure their extent as seen from the
 * chosen angle, which gives the scale and centre, then to fill and shade the triangles. Both
 * passes turn points with the same function, so the fit matches what is drawn. The ground line
 * goes on last, over the finished picture.
 */
#include "Preview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace content::test {

namespace {
// A name that is not in the table comes out magenta, so an unknown slot stands out in the picture
// instead of stopping it.
engine::Vector3 SlotColor(const std::string& m) {
    static const std::map<std::string, engine::Vector3> colours{
        {"ShoeOutsideMaterial", {0.85f, 0.2f, 0.3f}},
        {"ShoeInsideMaterial", {0.95f, 0.85f, 0.7f}},
        {"ShoeInSoleMaterial", {0.8f, 0.6f, 0.4f}},
        {"ShoeSoleMaterial", {0.2f, 0.2f, 0.22f}},
        {"ShoeHeelMaterial", {0.25f, 0.3f, 0.7f}},
        {"ShoeOutlineMaterial", {0.9f, 0.9f, 0.9f}},
        {"ShoeMetalPartsMaterial", {0.95f, 0.8f, 0.3f}},
        {"ShoeAccessoryMaterial", {0.3f, 0.8f, 0.5f}}};
    auto it = colours.find(m);
    return it == colours.end() ? engine::Vector3(1, 0, 1) : it->second;
}
}  // namespace

// Every node needs a mesh with a normal for each vertex and a material name for each sub-mesh.
// There must be at least one vertex, or the extent below has no meaning.
void WritePreview(const std::vector<const ModelNode*>& nodes, engine::Vector3 lift,
                  const PreviewView& view, const std::string& path) {
    const int W = view.width, H = view.height;
    // Smaller depth is nearer. Starting at the largest float lets the first triangle on a pixel
    // win.
    std::vector<float> depth(static_cast<std::size_t>(W * H), std::numeric_limits<float>::max());
    std::vector<unsigned char> rgb(static_cast<std::size_t>(W * H * 3), 235);
    const float yaw = glm::radians(view.yawDegrees), pitch = glm::radians(view.pitchDegrees);
    // Lifts, turns about the vertical axis, then tilts; the result is right, up and depth. Without
    // lift or pitch, a yaw of 180 takes (1, 2, 3) to (-1, 2, -3).
    auto toView = [&](engine::Vector3 p) {
        p += lift;
        const float x = p.x * std::cos(yaw) - p.z * std::sin(yaw);
        const float z = p.x * std::sin(yaw) + p.z * std::cos(yaw);
        const float y = p.y * std::cos(pitch) - z * std::sin(pitch);
        const float d = p.y * std::sin(pitch) + z * std::cos(pitch);
        return engine::Vector3(x, y, d);
    };
    // Fit everything in the picture.
    engine::Vector3 mn(1e9f), mx(-1e9f);
    for (auto* n : nodes)
        for (auto& v : n->mesh->vertices()) {
            const auto q = toView(v);
            mn = glm::min(mn, q);
            mx = glm::max(mx, q);
        }
    // Takes height zero into the fit, so there is room for the ground line under a raised shoe.
    mn.y = std::min(mn.y, 0.0f);
    // The tighter direction decides, with a tenth left as margin. For an extent of 2 by 1 in 640
    // by 400 the ratios are 320 and 400, so the scale is 288 and the shoe is 576 pixels wide.
    const float scale = 0.9f * std::min(W / (mx.x - mn.x), H / (mx.y - mn.y));
    const engine::Vector3 c = (mn + mx) * 0.5f;
    // The light is fixed to the view and does not turn with the shoe. Its negative z points
    // towards the viewer.
    const engine::Vector3 light = glm::normalize(engine::Vector3(-0.4f, 0.8f, -0.5f));
    for (auto* n : nodes) {
        const engine::Mesh& m = *n->mesh;
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const engine::Vector3 base = SlotColor(n->materials[static_cast<std::size_t>(s)]);
            const auto& tri = m.GetTriangles(s);
            for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
                engine::Vector3 p[3], nn[3];
                for (int k = 0; k < 3; ++k) {
                    const auto q = toView(m.vertices()[tri[i + k]]);
                    // Picture rows count downwards, hence the flipped y. Depth stays unscaled
                    // because it is only compared.
                    p[k] = {(q.x - c.x) * scale + W * 0.5f, H * 0.5f - (q.y - c.y) * scale, q.z};
                    const auto n0 = m.normals()[tri[i + k]];
                    // toView also adds the lift, which must not move a direction; taking away the
                    // turned origin leaves the rotation alone.
                    nn[k] = toView(n0) - toView(engine::Vector3(0));
                }
                // Back faces (clockwise front faces in a y-down picture read counter-clockwise).
                const float area =
                    (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
                // Triangles without area go too, which keeps the divisions by area below valid.
                if (area <= 0) continue;
                const int x0 =
                    std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
                const int x1 = std::min(
                    W - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
                const int y0 =
                    std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
                const int y1 = std::min(
                    H - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        const float px = x + 0.5f, py = y + 0.5f;
                        const float w0 =
                            ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
                        const float w1 =
                            ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
                        const float w2 = 1 - w0 - w1;
                        // Edges count as inside, so neighbouring triangles leave no gap; the depth
                        // test settles pixels both cover.
                        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                        const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
                        float& d = depth[static_cast<std::size_t>(y * W + x)];
                        if (z >= d) continue;
                        d = z;
                        const engine::Vector3 nrm =
                            glm::normalize(w0 * nn[0] + w1 * nn[1] + w2 * nn[2]);
                        const engine::Vector3 vl = engine::Vector3(light.x, light.y, light.z);
                        const float diff = std::max(0.0f, glm::dot(nrm, vl));
                        const float highlight = std::pow(
                            std::max(0.0f,
                                     glm::dot(glm::reflect(-vl, nrm), engine::Vector3(0, 0, -1))),
                            24.0f);
                        // Clamping keeps the highlight from overflowing a byte. A base of 0.8 at
                        // half light without highlight gives 0.8 * 0.65 = 0.52, stored as 132.
                        const engine::Vector3 col =
                            glm::clamp(base * (0.3f + 0.7f * diff) + highlight * 0.35f, 0.0f, 1.0f);
                        for (int k = 0; k < 3; ++k)
                            rgb[static_cast<std::size_t>((y * W + x) * 3 + k)] =
                                static_cast<unsigned char>(col[k] * 255);
                    }
            }
        }
    }
    // Ground line.
    const int gy = static_cast<int>(H * 0.5f - (0 - c.y) * scale);
    if (gy >= 0 && gy < H)
        for (int x = 0; x < W; ++x)
            for (int k = 0; k < 3; ++k) rgb[static_cast<std::size_t>((gy * W + x) * 3 + k)] = 120;
    stbi_write_png(path.c_str(), W, H, 3, rgb.data(), W * 3);
}

}  // namespace content::test
