#include "content/decorations/Studio.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "content/generator/ModelNode.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace content::decor {

namespace {

using engine::kPi;
constexpr int kCurveSteps = 16;

struct ProfilePoint {
    float y, z;
    engine::Vector3 normal;
};

// Side view of the sweep: floor, cove, wall.
std::vector<ProfilePoint> Profile(const StudioOptions& o) {
    std::vector<ProfilePoint> p;
    // Points must run from the front to the wall top, since the mesh joins neighbours and its
    // winding follows this direction.
    p.push_back({o.floorY, -o.frontReach, {0, 1, 0}});
    p.push_back({o.floorY, o.wallDistance, {0, 1, 0}});
    // Only the inner steps, 1 to 15; the cove's two ends are the points pushed before and after,
    // with exact normals.
    for (int i = 1; i < kCurveSteps; ++i) {
        const float a = static_cast<float>(i) / kCurveSteps * kPi * 0.5f;
        // A quarter circle whose centre lies curveRadius above the cove's start, with normals
        // pointing at that centre. With the defaults, step 8 is 45 degrees: y is about 1.46 and z
        // about 9.54.
        p.push_back({o.floorY + o.curveRadius * (1 - std::cos(a)),
                     o.wallDistance + o.curveRadius * std::sin(a),
                     {0, std::cos(a), -std::sin(a)}});
    }
    p.push_back({o.floorY + o.curveRadius, o.wallDistance + o.curveRadius, {0, 0, -1}});
    // Height counts from the floor, so it must exceed curveRadius, or the wall would run back
    // down.
    p.push_back({o.floorY + o.height, o.wallDistance + o.curveRadius, {0, 0, -1}});
    return p;
}

}  // namespace

std::shared_ptr<engine::Mesh> BuildBackdropMesh(const StudioOptions& o) {
    const auto profile = Profile(o);
    std::vector<engine::Vector3> positions, normals;
    std::vector<engine::Vector2> uvs;
    // Columns across the width: the light is worked out per vertex, and one quad per row
    // would show the diagonal where its two triangles interpolate differently.
    constexpr std::uint32_t kColumns = 16;
    float run = 0;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        // Distance along the profile rather than height or depth, so the texture keeps its scale
        // round the cove.
        if (i) run += std::hypot(profile[i].y - profile[i - 1].y, profile[i].z - profile[i - 1].z);
        for (std::uint32_t c = 0; c <= kColumns; ++c) {
            const float x = -o.halfWidth + 2 * o.halfWidth * static_cast<float>(c) / kColumns;
            positions.emplace_back(x, profile[i].y, profile[i].z);
            normals.push_back(profile[i].normal);
            uvs.emplace_back(x / 10.0f, run / 10.0f);
        }
    }
    std::vector<std::uint32_t> indices;
    constexpr std::uint32_t kRow = kColumns + 1;
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (std::uint32_t c = 0; c < kColumns; ++c) {
            const std::uint32_t a = i * kRow + c, b = a + 1, cc = a + kRow, d = cc + 1;
            // Clockwise seen from the stand's side.
            indices.insert(indices.end(), {a, cc, d, a, d, b});
        }
    auto mesh = std::make_shared<engine::Mesh>("Backdrop");
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(indices), 0);
    // Tangents depend on positions, normals, uvs and triangles, so this comes after all four are
    // set.
    mesh->RecalculateTangents();
    return mesh;
}

void AddStudio(ModelNode& parent, const StudioOptions& o) {
    ModelNode& studio = parent.Child("Studio");
    ModelNode& backdrop = studio.Child("Backdrop");
    backdrop.mesh = BuildBackdropMesh(o);
    backdrop.materials = {kBackdropMaterial};
    for (const StudioLight& l : kStudioLights) {
        ModelNode& node = studio.Child(l.name);
        // The table's directions are not quite unit length (the fill light's is about 0.992),
        // hence the normalising.
        node.rotation = engine::LookRotation(glm::normalize(l.direction));
        node.components.push_back(
            {"Light",
             {{"color", fmt::format("{} {} {} {}", l.color.r, l.color.g, l.color.b, l.color.a)},
              {"intensity", fmt::format("{}", l.intensity)}}});
    }
}

engine::GameObject* BuildStudio(engine::Transform* parent, const StudioOptions& o) {
    engine::GameObject* studio = engine::GameObject::Create("Studio", parent);
    engine::GameObject* backdrop = engine::GameObject::Create("Backdrop", studio->transform());
    backdrop->AddComponent<engine::MeshFilter>()->SetSharedMesh(BuildBackdropMesh(o));
    auto material =
        std::make_shared<engine::Material>(kBackdropMaterial, engine::Shader::Find("Backdrop"));
    // The material is new for this call, so another studio can have its own colour.
    material->SetColor("_Color", o.colour);
    backdrop->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    for (const StudioLight& l : kStudioLights) {
        engine::GameObject* go = engine::GameObject::Create(l.name, studio->transform());
        go->transform()->SetRotation(engine::LookRotation(glm::normalize(l.direction)));
        auto* light = go->AddComponent<engine::Light>();
        light->color = l.color;
        light->intensity = l.intensity;
    }
    // A global setting, not part of the returned object; the value it replaces is not kept here.
    engine::RenderSettings::SetAmbientLight(o.ambient);
    return studio;
}

}  // namespace content::decor
