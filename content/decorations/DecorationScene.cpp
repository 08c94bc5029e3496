#include "content/decorations/DecorationScene.h"

#include <cmath>
#include <stdexcept>

#include "content/decorations/Facets.h"
#include "content/generator/ModelNode.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace content::decor {

namespace {
using engine::kPi;
}

// Sweeps a six-sided cross-section round a circle in the xy plane, then adds four flat points. The
// band runs from 0.755 to 0.845 cm, and the points start at 0.86, which leaves a small gap.
std::shared_ptr<engine::Mesh> BuildSelectionRingMesh(const DecorationOptions& options) {
    Facets f;
    const float radius = 0.8f, tube = 0.045f;  // cm
    const int segments = 48, around = 6;
    std::vector<std::uint32_t> ids;
    // Both loops include their end value, so the first and last vertices share a position but not
    // a UV: u and v reach 1 instead of jumping back to 0. That makes 49 rows of 7 vertices.
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / segments * 2 * kPi;
        const Vector3 out(std::cos(a), std::sin(a), 0);
        for (int k = 0; k <= around; ++k) {
            const float b = static_cast<float>(k) / around * 2 * kPi;
            // Flattened towards the viewer, so the band reads as a line, not a tube.
            const Vector3 n = out * std::cos(b) + Vector3(0, 0, std::sin(b));
            const Vector3 p =
                out * (radius + tube * std::cos(b)) + Vector3(0, 0, tube * 0.5f * std::sin(b));
            ids.push_back(f.AddSmooth(
                p, n, {static_cast<float>(s) / segments, static_cast<float>(k) / around}));
        }
    }
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < around; ++k) {
            // Rows are around + 1 long, to match the loops that filled ids: i(1, 2) is ids[9].
            const auto i = [&](int ss, int kk) {
                return ids[static_cast<std::size_t>(ss * (around + 1) + kk)];
            };
            // Each grid cell becomes two triangles. Their corner order need not be exact, because
            // AddSmoothTriangle turns them to agree with the vertex normals.
            f.AddSmoothTriangle(i(s, k), i(s + 1, k), i(s + 1, k + 1));
            f.AddSmoothTriangle(i(s, k), i(s + 1, k + 1), i(s, k + 1));
        }
    // Four little points outside the band, like a sight.
    for (int q = 0; q < 4; ++q) {
        // Quarter turns put the points at 0, 90, 180 and 270 degrees; side is out turned by 90
        // degrees.
        const float a = static_cast<float>(q) * kPi * 0.5f;
        const Vector3 out(std::cos(a), std::sin(a), 0), side(-out.y, out.x, 0), up(0, 0, -0.04f);
        const Vector3 base = out * (radius + 0.06f), tip = out * (radius + 0.26f);
        // The same triangle goes in twice with opposite outward directions, so the point has a
        // face on both sides.
        f.AddFlat(base + side * 0.08f, tip + up, base - side * 0.08f, Vector3(0, 0, -1));
        f.AddFlat(base - side * 0.08f, tip + up, base + side * 0.08f, Vector3(0, 0, 1));
    }
    // Scaling comes last because everything above is in centimetres. At the default 0.1, the 0.8
    // radius becomes 0.08 units.
    f.Scale(options.unitsPerCentimetre);
    return f.Build("SelectionRing");
}

void AddDecorationsNode(ModelNode& rotationHolder, const std::vector<DecorationRecord>& records,
                        const DecorationOptions& options) {
    ModelNode& decorations = rotationHolder.Child("Decorations");
    decorations.Child("Created");
    ModelNode& ring = decorations.Child("SelectedHolder").Child("Selected");
    ring.mesh = BuildSelectionRingMesh(options);
    ring.materials = {kRingMaterial};
    // Its controller shows it; until then (and in tools that never tick it) it stays off.
    ring.components.push_back({"MeshRenderer", {{"enabled", "false"}}});
    ring.components.push_back({"Animator", {{"controller", kRingController}}});
    AddDecorationTemplates(decorations, records, options);
}

// The table is built on the first call and returned by reference; the texts are literals, so the
// pointers stay valid for the whole run.
const std::vector<std::pair<const char*, const char*>>& GlitterSettings() {
    // Sparkles that wink on and off round the shoe; in world space, so they stay put
    // while the stand turns.
    static const std::vector<std::pair<const char*, const char*>> settings{
        {"playOnAwake", "false"},
        {"looping", "true"},
        {"duration", "4"},
        {"maxParticles", "160"},
        {"simulationSpace", "1"},
        {"randomSeed", "7"},
        {"rateOverTime", "40"},
        {"shape", "0"},
        {"radius", "1.5"},
        {"emitFromShell", "true"},
        {"startLifetime", "0.5 1.1"},
        {"startSpeed", "0.03 0.15"},
        {"startSize", "0.06 0.16"},
        {"startRotation", "0 45"},
        {"angularVelocity", "-60 60"},
        {"startColorMin", "1 0.96 0.88 1"},
        {"startColorMax", "1 0.84 0.62 1"},
        {"gravity", "0 -0.04 0"},
        {"sizeOverLifetime", "0:0 0.35:1 1:0"},
        {"colorOverLifetime", "0:1,1,1,0 0.2:1,1,1,1 1:1,1,1,0"},
    };
    return settings;
}

void AddGlitter(ModelNode& parent, const engine::Vector3& centre) {
    ModelNode& glitter = parent.Child("Glitter");
    glitter.position = centre;
    NodeComponent emitter{"ParticleSystem", {}};
    // The values are copied as text without a check; BuildGlitter is where a wrong field name or
    // value is caught.
    for (const auto& [field, value] : GlitterSettings()) emitter.fields[field] = value;
    glitter.components.push_back(std::move(emitter));
}

engine::GameObject* BuildGlitter(engine::Transform* parent, const engine::Vector3& centre) {
    engine::GameObject* go = engine::GameObject::Create("Glitter", parent);
    go->transform()->SetLocalPosition(centre);
    auto* emitter = go->AddComponent<engine::ParticleSystem>();
    const engine::TypeInfo* type = engine::Registry::Of(*emitter);
    for (const auto& [field, value] : GlitterSettings()) {
        // The field is looked up by name and parsed from text, so a misspelt name or an unreadable
        // value throws here instead of leaving the emitter half configured.
        const engine::FieldInfo* f = type->FindField(field);
        if (!f || !f->SetFromString(*emitter, value))
            throw std::logic_error(std::string("Glitter: ParticleSystem.") + field +
                                   " cannot take '" + value + "'");
    }
    // The settings, playOnAwake among them, are applied only after the component was added, so the
    // emitter is stopped explicitly.
    emitter->Stop(true);
    return go;
}

}  // namespace content::decor
