#include "content/generator/ShoeModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <thread>

#include "content/generator/Last.h"
#include "content/generator/Names.h"
#include "content/generator/Soles.h"
#include "content/generator/Uppers.h"

namespace content {

namespace {

const HeelHeight& HeightOf(const PartObject& p) {
    const HeelHeight* h = FindHeelHeight(p.height);
    if (!h) throw std::logic_error("unknown heel height " + p.height);
    return *h;
}

int SoleVariant(const CataloguePart& p) { return static_cast<int>(StableHash(p.objectName) % 3u); }

// The flat quad under the shoe that takes the shadow picture: 3.2 x 1.6 units on the
// turntable's axis, toe (-x) at u = 0, outer side (+z) at v = 1, just above the ground.
std::shared_ptr<engine::Mesh> ShadowQuad(std::vector<std::string>& materials) {
    MeshBuilder b;
    b.UseMaterial("ShadowMaterial");
    const float x = 1.6f, z = 0.8f, y = 0.003f;
    const auto a = b.AddVertex({-x, y, -z}, {0, 0}), c = b.AddVertex({-x, y, z}, {0, 1});
    const auto d = b.AddVertex({x, y, z}, {1, 1}), e = b.AddVertex({x, y, -z}, {1, 0});
    b.AddQuad(a, c, d, e);
    return b.Build("Shadow", materials);
}

// The soft pool of light under the finished pair: a disc on the floor, bright in the
// middle and fading to nothing at the rim through its vertex alpha. Drawn only while the
// finished design is shown.
std::shared_ptr<engine::Mesh> GlowDisc(std::vector<std::string>& materials) {
    constexpr int kRim = 48;
    constexpr float kRadius = 2.4f, kHeight = 0.002f;
    std::vector<engine::Vector3> positions{{0, kHeight, 0}};
    std::vector<engine::Vector2> uvs{{0.5f, 0.5f}};
    std::vector<engine::Color> colors{{1.0f, 0.93f, 0.97f, 0.55f}};
    for (int i = 0; i < kRim; ++i) {
        // Round against the angle, so the triangles face up.
        const float a = -6.2831853f * static_cast<float>(i) / kRim;
        positions.push_back({kRadius * std::cos(a), kHeight, kRadius * std::sin(a)});
        uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        colors.push_back({1.0f, 0.93f, 0.97f, 0.0f});
    }
    std::vector<std::uint32_t> triangles;
    for (int i = 0; i < kRim; ++i)
        triangles.insert(triangles.end(), {0u, static_cast<std::uint32_t>(1 + i),
                                           static_cast<std::uint32_t>(1 + (i + 1) % kRim)});
    auto mesh = std::make_shared<engine::Mesh>("Glow");
    mesh->SetVertices(std::move(positions));
    mesh->SetUVs(std::move(uvs));
    mesh->SetColors(std::move(colors));
    mesh->SetNormals(std::vector<engine::Vector3>(kRim + 1, engine::Vector3(0, 1, 0)));
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateTangents();
    materials = {"GlowMaterial"};
    return mesh;
}

// Everything round the model the game finds by name: the shadow, the anchors the camera
// focuses on, the left/right pair shown with a finished design, the collider a press
// must hit to turn the model, and the scene camera.
void AddStandNodes(ModelNode& root) {
    ModelNode& holder = root.Child("RotationHolder");
    ModelNode& shadow = holder.Child("Shadow");
    shadow.mesh = ShadowQuad(shadow.materials);
    shadow.components.push_back(
        {"MeshRenderer", {{"enabled", "false"}}});  // until a shadow is chosen

    ModelNode& glow = holder.Child("Glow");
    glow.mesh = GlowDisc(glow.materials);
    glow.components.push_back({"MeshRenderer", {{"enabled", "false"}}});  // the showcase's

    ModelNode& centers = holder.Child("Centers");
    for (const char* name : {"Center", "CentarOfBackShoe", "CentarOfBackSole", "CentarOfFrontShoe",
                             "CentarOfFrontSole"})
        centers.Child(name).position = {0, 0.5f, 0};

    // Side by side along z, each turned out a little from the other: with the toes to the
    // camera the pair stands in a V and both outer sides show, as in a shop photo. The
    // left copy is mirrored through z when shown, which mirrors its turn as well.
    constexpr float kSplay = 35;
    ModelNode& left = holder.Child("ShoesLeftCopy");
    left.position = {0, 0, 1.02f};
    left.rotation = engine::EulerToQuaternion({0, kSplay, 0});
    left.Child("ShoeLeft");
    left.Child("AccessLeft");
    ModelNode& right = holder.Child("ShoesRightCopy");
    right.position = {0, 0, -1.02f};
    right.rotation = engine::EulerToQuaternion({0, -kSplay, 0});
    right.Child("ShoeRight");
    right.Child("AccessRight");

    // Round the tallest shoe (a knee boot) so a press anywhere on the model starts a turn.
    ModelNode& turn = holder.Child("TurnCollider");
    turn.layer = kTurnLayer;
    turn.components.push_back({"BoxCollider", {{"center", "0 2.4 0"}, {"size", "3.2 4.8 1.4"}}});

    // The rig turns about its own x axis to tilt the view, so the tilt lives on the holder,
    // which stands at the pivot; the camera sits back along the holder's view line. This
    // puts the camera at (0, 1.6, 7.5), looking 8 degrees down at the outer side.
    ModelNode& rig = root.Child("HolderCamera");
    rig.position = {0, 0.546f, 0};
    rig.rotation = engine::EulerToQuaternion({8, 180, 0});
    ModelNode& camera = rig.Child("SceneCamera");
    camera.position = {0, 0, -7.5737f};
    camera.components.push_back({"Camera", {{"fieldOfView", "40"}, {"nearClipPlane", "0.1"}}});
    camera.components.push_back(
        {"Animation", {{"clip", "CameraIdle"}, {"playAutomatically", "false"}}});
}

}  // namespace

MeshBuilder BuildPart(const PartObject& o) {
    const HeelHeight& h = HeightOf(o);
    const Last last(MakeLastParams(h, o.pointy));
    const CataloguePart& part = *o.part;
    MeshBuilder out;
    switch (o.kind) {
        case PieceKind::FrontUpper: return BuildFrontUpper(last, part, o.index);
        case PieceKind::MiddleInside: return BuildMiddle(last, part, o.outerSide, true);
        case PieceKind::MiddleOut: return BuildMiddle(last, part, o.outerSide, false);
        case PieceKind::MiddlePiece: return BuildMiddlePiece(last, part, o.index);
        case PieceKind::BootUpper: return BuildBootUpper(last, part, o.index);
        case PieceKind::BackUpper: return BuildBackUpper(last, part, o.index);
        case PieceKind::PlatformSole: {
            const SoleShape shape{h.groundPlatform(), true, SoleVariant(part)};
            const std::string& piece = part.parts[static_cast<std::size_t>(o.index)];
            if (o.index == 0) AddSole(out, last, shape);
            else if (HasWord(piece, {"Tread", "Lug"}))
                AddSoleBand(out, last, shape, 0.0f, 0.22f, 0.012f, 0.0f, "ShoeSoleMaterial");
            else if (HasWord(piece, {"Cork", "Wrap", "Raffia"}))
                AddSoleBand(out, last, shape, 0.25f, 0.85f, 0.008f, 0.0f, "ShoeAccessoryMaterial");
            else if (HasWord(piece, {"Wave"}))
                AddSoleBand(out, last, shape, 0.45f, 0.6f, 0.01f, 0.02f, "ShoeAccessoryMaterial");
            else AddSoleBand(out, last, shape, 0.88f, 1.0f, 0.01f, 0.0f, "ShoeOutlineMaterial");
            return out;
        }
        case PieceKind::HeelOnly:
            AddHeelPiece(out, last, part, o.index, h.groundPlatform());
            return out;
        case PieceKind::SoleAndHeel:
            if (o.index == 0) AddSole(out, last, {h.groundPlatform(), true, SoleVariant(part)});
            AddHeelPiece(out, last, part, o.index, h.groundPlatform());
            return out;
        case PieceKind::BareSoleAndHeel:
            if (o.index == 0) AddSole(out, last, {h.groundNotPlatform(), false, 0});
            AddHeelPiece(out, last, part, o.index, h.groundNotPlatform());
            return out;
    }
    return out;
}

std::unique_ptr<ModelNode> BuildShoeScene(const Catalogue& catalogue) {
    const std::vector<PartObject> parts = FormPartObjects(catalogue);

    // Parts are independent: build them on all cores, then place them in order so
    // the tree (and the file) never depends on the thread timing.
    std::vector<std::shared_ptr<engine::Mesh>> meshes(parts.size());
    std::vector<std::vector<std::string>> materials(parts.size());
    std::vector<std::exception_ptr> errors(parts.size());
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < threads; ++w)
        pool.emplace_back([&, w] {
            for (std::size_t i = w; i < parts.size(); i += threads) {
                try {
                    MeshBuilder b = BuildPart(parts[i]);
                    meshes[i] = b.Build(parts[i].name, materials[i]);
                } catch (...) {
                    errors[i] = std::current_exception();
                }
            }
        });
    for (auto& t : pool) t.join();
    for (auto& e : errors)
        if (e) std::rethrow_exception(e);

    // Many objects are the same geometry under another name (a heel's cap with a round or
    // a pointed toe): one shared mesh is written once and loaded once.
    std::map<std::string, std::shared_ptr<engine::Mesh>> unique;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto& m = meshes[i];
        std::string key;
        auto bytes = [&](const auto& v) {
            key.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(v[0]));
            key.push_back('|');
        };
        bytes(m->vertices());
        bytes(m->normals());
        bytes(m->tangents());
        bytes(m->uv());
        for (int sub = 0; sub < m->subMeshCount(); ++sub) bytes(m->GetTriangles(sub));
        for (auto& name : materials[i]) key += name + "|";
        auto [it, added] = unique.emplace(std::move(key), m);
        if (!added) m = it->second;
    }

    auto root = std::make_unique<ModelNode>();
    root->name = "ShoeStandScene";
    ModelNode& holder = root->Child("RotationHolder");
    ModelNode& shoes = holder.Child("Shoes");
    const HeelHeight& first = kHeelHeights[0];
    shoes.position = {0.019f, first.liftPlatform, -0.593f};
    for (const HeelHeight& h : kHeelHeights) shoes.Child(h.name);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PartObject& p = parts[i];
        ModelNode& node =
            shoes.Child(p.height).Child(p.groupNode()).Child(p.position).Child(p.name);
        node.layer = kModelLayer;
        node.mesh = meshes[i];
        node.materials = materials[i];
        node.components.push_back({"MeshRenderer", {}});
        node.components.push_back({"MeshCollider", {{"enabled", "false"}}});
        // Played by the model assembly when the part is put on, not when the scene loads.
        node.components.push_back(
            {"Animation", {{"clip", "ShoesPartShow"}, {"playAutomatically", "false"}}});
    }
    AddStandNodes(*root);
    return root;
}

}  // namespace content
