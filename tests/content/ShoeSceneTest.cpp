// The generated shoe scene: every object name the model assembly can form from a
// catalogue exists where it looks for it, drawable and hittable, with slot materials.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "content/generator/Catalogue.h"
#include "content/generator/PartNames.h"
#include "content/generator/SceneObjects.h"
#include "content/generator/ShoeModel.h"
#include "content/generator/ShoeScale.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ModelLoader.h"
#include "game/catalogue/ShoeKinds.h"

namespace content {
namespace {

// The paths are joined from adjacent literals, so the macro has to expand to a string literal.
// Being built on the source folder, they do not depend on where the test is started.
const std::string kFixture = HEELCRAFT_SOURCE_DIR "/tests/content/SmallShoes.xml";
const std::string kShipped = HEELCRAFT_SOURCE_DIR "/content/XML/Shoes.xml";

// The complete list of names a part's material may have; both scene checks refuse others. A new
// slot has to be added here, and in the colour table of Preview.cpp if it is not to show as
// magenta there.
const std::set<std::string> kSlotMaterials{"ShoeOutsideMaterial",    "ShoeInsideMaterial",
                                           "ShoeInSoleMaterial",     "ShoeSoleMaterial",
                                           "ShoeHeelMaterial",       "ShoeOutlineMaterial",
                                           "ShoeMetalPartsMaterial", "ShoeAccessoryMaterial"};

// Keeps the catalogue beside the tree built from it, because the tests form the names they look
// for from that same catalogue. Inside this namespace the name hides the engine's Scene, which is
// why the tests below write engine::Scene.
struct Scene {
    Catalogue catalogue;
    std::unique_ptr<ModelNode> root;
};

// Built on first use and shared by the tests that ask for it, which is why it is handed out as
// const.
const Scene& FixtureScene() {
    static const Scene scene = [] {
        Scene s;
        s.catalogue = ReadCatalogue(kFixture);
        s.root = BuildShoeScene(s.catalogue);
        return s;
    }();
    return scene;
}

// The names the game forms, written out the way the model assembly forms them, for
// one design: kind, height, four parts, and whether the front sole is a platform.
struct Design {
    // The pointers below lead into a Catalogue and own nothing, so that catalogue has to outlive
    // the design.
    std::string kind, height;
    const CataloguePart* front = nullptr;
    const CataloguePart* back = nullptr;       // null for boots
    const CataloguePart* frontSole = nullptr;  // null: a built-in sole
    bool platform = true;
    // Has to be set in every design, since ShownObjects reads it without a check.
    const CataloguePart* backSole = nullptr;
};

// (group node, position, name) of every object the design shows.
std::vector<std::array<std::string, 3>> ShownObjects(const Design& d) {
    // The list can hold the same object twice. Callers that count or add up put it in a set first;
    // taking a minimum or a common box does not mind.
    std::vector<std::array<std::string, 3>> out;
    const std::string& H = d.height;
    const bool high = H == "HighHeels";
    // The height goes into the group's name too: "Soles" at "HighHeels" becomes
    // "SolesHighHeelsGroup".
    auto add = [&](const std::string& group, const std::string& pos, const std::string& name) {
        out.push_back({group + H + "Group", pos, name});
    };
    const CataloguePart& f = *d.front;
    // A boot's names have no "Front" between height and part: "BootKneeRound", "MediumHeels" and
    // "Shaft" join to "BootKneeRoundMediumHeelsShaft". This branch never touches d.back, which is
    // null for boots.
    if (d.kind == "boots") {
        for (auto& p : f.parts) add(f.groupName, "Front", f.objectName + H + p);
    } else {
        for (auto& p : f.parts) add(f.groupName, "Front", f.objectName + H + "Front" + p);
        for (int side = 0; side < 2; ++side) {
            // The back part decides whether a side is shown, but the side's group and name come
            // from the front part. Side 0 is left and 1 is right.
            if (!(side ? d.back->middleRight : d.back->middleLeft)) continue;
            // For example, "PumpPointed" at "HighHeels" with the middle name "Pump" gives
            // "PumpPointedHighHeelsSideLeftPump", and each side then has an inside and an outside
            // object.
            const std::string stem =
                f.objectName + H + (side ? "SideRight" : "SideLeft") + f.middleName;
            add(f.groupName, "Middle", stem + "-Inside");
            add(f.groupName, "Middle", stem + "-Out");
            // These belong to the middle but are named and placed as front objects. The name does
            // not hold the side, so a design with both sides lists them twice.
            for (auto& p : f.partsMiddle) add(f.groupName, "Front", f.objectName + H + "Front" + p);
        }
        for (auto& p : d.back->parts)
            add(d.back->groupName, "Back", d.back->objectName + H + "Back" + p);
    }
    const CataloguePart& b = *d.backSole;
    const std::string pointy = f.pointy ? "Pointy" : "";
    if (!d.platform) {
        // The sole's own names follow the upper's toe; at "HighHeels" the heel's
        // re-seating asks for the plain name as well.
        for (auto& p : b.parts) {
            // A part "Cone" under a pointed toe at "HighHeels" asks for
            // "ShoeBottomHighHeelsFrontPointyCone" and also "ShoeBottomHighHeelsFrontCone". With a
            // round toe the two names are the same.
            add("Soles", "Front", "ShoeBottom" + H + "Front" + pointy + p);
            if (high) add("Soles", "Front", "ShoeBottom" + H + "Front" + p);
        }
    } else {
        // Without a catalogue front sole no front object is listed, and the back sole's parts are
        // all that the platform adds.
        if (d.frontSole)
            for (auto& p : d.frontSole->parts)
                add(d.frontSole->groupName, "Front",
                    d.frontSole->objectName + H + "Front" + pointy + p);
        // Only the high heel has "Back" in its name, and only the lower ones follow the toe.
        // "HeelStiletto" gives "HeelStilettoHighHeelsBackStiletto", while "HeelBlock" gives
        // "HeelBlockMediumHeelsBlock", or "HeelBlockMediumHeelsPointyBlock" under a pointed toe.
        for (auto& p : b.parts)
            add(b.groupName, "Back",
                high ? b.objectName + H + "Back" + p : b.objectName + H + pointy + p);
    }
    return out;
}

// Every design the catalogue allows: catalogue front soles at "HighHeels", and the
// built-in soles (with and without platform) at every height.
std::vector<Design> AllDesigns(const Catalogue& cat) {
    std::vector<Design> out;
    for (const HeelHeight& hh : kHeelHeights) {
        const std::string H(hh.name);
        for (std::string_view kindName : game::kShoeKinds) {
            const std::string kind(kindName);
            std::vector<const CataloguePart*> backs{nullptr};
            if (std::string(kind) != "boots") {
                backs.clear();
                for (auto& b : cat.backShoes.at(kind)) backs.push_back(&b);
            }
            for (auto& f : cat.frontShoes.at(kind))
                for (auto* b : backs)
                    for (auto& bs : cat.backSoles) {
                        Design d{kind, H, &f, b, nullptr, true, &bs};
                        if (H == "HighHeels")
                            for (auto& fs : cat.frontSoles) {
                                d.frontSole = &fs;
                                out.push_back(d);
                            }
                        else out.push_back(d);  // the built-in platform sole
                        d.frontSole = nullptr;
                        d.platform = false;
                        out.push_back(d);
                    }
        }
    }
    return out;
}

// "<height>/<group>/<position>/<name>" below "Shoes" of every object some design shows.
std::set<std::string> EveryShownPath(const Catalogue& cat) {
    // Designs share most of what they show. The set leaves each object once, so the checks look at
    // every object a single time instead of once per design.
    std::set<std::string> out;
    for (const Design& d : AllDesigns(cat))
        for (auto& [group, pos, name] : ShownObjects(d))
            out.insert(d.height + "/" + group + "/" + pos + "/" + name);
    return out;
}

// Checks the tree in memory, before any file is written. A failing ASSERT only leaves this
// function, so the first missing object ends the check but not the calling test.
void ExpectSceneHasEveryDesign(const Catalogue& cat, const ModelNode& root) {
    const ModelNode* shoes = root.Find("RotationHolder/Shoes");
    ASSERT_NE(shoes, nullptr);
    const std::set<std::string> paths = EveryShownPath(cat);
    for (const std::string& path : paths) {
        const ModelNode* o = shoes->Find(path);
        ASSERT_NE(o, nullptr) << "missing " << path;
        EXPECT_EQ(o->layer, kModelLayer) << path;
        ASSERT_TRUE(o->mesh) << path;
        EXPECT_GT(o->mesh->triangleCount(), 0) << path;
        const NodeComponent* collider = o->Component("MeshCollider");
        ASSERT_NE(collider, nullptr) << path;
        // Component fields are held as text here, hence the comparison with the word "false". The
        // collider has to be there but switched off.
        EXPECT_EQ(collider->fields.at("enabled"), "false") << path;
        EXPECT_NE(o->Component("MeshRenderer"), nullptr) << path;
        // Materials go with sub-meshes by index, so a count that differs would leave a sub-mesh
        // without a material or a material without triangles.
        ASSERT_EQ(o->materials.size(), static_cast<std::size_t>(o->mesh->subMeshCount())) << path;
        for (auto& m : o->materials) EXPECT_TRUE(kSlotMaterials.count(m)) << path << " has " << m;
    }
    // Guards against a catalogue that reads as almost empty, with which the loop above would pass
    // without checking anything.
    EXPECT_GT(paths.size(), 10u);
}

// The same, on the objects the game gets from the model file.
void ExpectLoadedSceneHasEveryDesign(const Catalogue& cat, const engine::GameObject& root) {
    ASSERT_EQ(root.name(), "ShoeStandScene");
    const engine::Transform* shoes = root.transform()->Find("RotationHolder/Shoes");
    ASSERT_NE(shoes, nullptr);
    // The paths are formed from the catalogue again and not taken from the file, so an object lost
    // in writing or loading is noticed. This check also asks for the part's animation, which the
    // one on the tree in memory does not.
    for (const std::string& path : EveryShownPath(cat)) {
        const engine::Transform* t = shoes->Find(path);
        ASSERT_NE(t, nullptr) << "missing " << path;
        const engine::GameObject& o = *t->gameObject();
        EXPECT_EQ(o.layer(), kModelLayer) << path;
        const auto* filter = o.GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh()) << path;
        EXPECT_GT(filter->sharedMesh()->triangleCount(), 0) << path;
        const auto* collider = o.GetComponent<engine::MeshCollider>();
        ASSERT_NE(collider, nullptr) << path;
        EXPECT_FALSE(collider->enabled()) << path;
        const auto* animation = o.GetComponent<engine::Animation>();
        ASSERT_NE(animation, nullptr) << path;
        EXPECT_EQ(animation->clipName(), "ShoesPartShow") << path;
        const auto* renderer = o.GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << path;
        ASSERT_EQ(renderer->sharedMaterials().size(),
                  static_cast<std::size_t>(filter->sharedMesh()->subMeshCount()))
            << path;
        for (auto& m : renderer->sharedMaterials())
            EXPECT_TRUE(kSlotMaterials.count(m->name())) << path << " has " << m->name();
    }
}

TEST(ShoeScene, EveryDesignOfTheFixtureFindsItsObjects) {
    const Scene& s = FixtureScene();
    ExpectSceneHasEveryDesign(s.catalogue, *s.root);
}

TEST(ShoeScene, EveryDesignOfTheShippedCatalogueFindsItsObjects) {
    Catalogue cat;
    try {
        cat = ReadCatalogue(kShipped);
    } catch (const std::exception& e) {
        // A catalogue that cannot be read skips this test with the reader's message. The tests
        // that use Shipped() do not catch the exception and fail instead.
        GTEST_SKIP() << e.what();
    }
    const auto root = BuildShoeScene(cat);
    ExpectSceneHasEveryDesign(cat, *root);
}

TEST(ShoeScene, TheWrittenFileLoadsWithEveryObjectOfTheFixture) {
    const Scene& s = FixtureScene();
    const std::string path = ::testing::TempDir() + "/fixture_shoe.glb";
    WriteModelFile(*s.root, path);
    engine::Scene scene;
    const engine::GameObject* root = engine::LoadModel(path);
    // Removed before the first assertion, so a failing check leaves no file behind. What follows
    // works on the loaded objects alone.
    std::remove(path.c_str());
    ASSERT_NE(root, nullptr);
    ExpectLoadedSceneHasEveryDesign(s.catalogue, *root);
}

// The file the build put in the assets is the one the game opens.
TEST(ShoeScene, TheBuiltModelFileHasEveryObjectOfTheShippedCatalogue) {
    const std::string model = HEELCRAFT_ASSETS_DIR "/models/shoe.glb";
    // The model comes from the build but the names come from the catalogue in the source folder. A
    // model built before a part was added therefore fails here with the missing path.
    if (!std::filesystem::exists(model)) GTEST_SKIP() << model << " not built";
    const Catalogue cat = ReadCatalogue(kShipped);
    engine::Scene scene;
    const engine::GameObject* root = engine::LoadModel(model);
    ASSERT_NE(root, nullptr);
    ExpectLoadedSceneHasEveryDesign(cat, *root);
}

}  // namespace
}  // namespace content

namespace content {
namespace {

struct ShippedScene {
    Catalogue catalogue;
    std::unique_ptr<ModelNode> root;
};

// Shared by the geometry tests, so the large scene is built once. If reading throws, the static
// stays unset and the next caller tries again.
const ShippedScene& Shipped() {
    static const ShippedScene scene = [] {
        ShippedScene s;
        s.catalogue = ReadCatalogue(kShipped);
        s.root = BuildShoeScene(s.catalogue);
        return s;
    }();
    return scene;
}

// The height must be in the generator's table, since the result is used without a check.
// AllDesigns takes its heights from that table.
float LiftOf(const Design& d) {
    const HeelHeight& h = *FindHeelHeight(d.height);
    return d.platform ? h.liftPlatform : h.liftNotPlatform;
}

// Software rendering pays per triangle: the whole shoe on screen must stay cheap.
TEST(ShoeGeometry, EveryDesignStaysUnderTheTriangleBudget) {
    const ShippedScene& s = Shipped();
    const ModelNode* shoes = s.root->Find("RotationHolder/Shoes");
    long worst = 0;
    for (const Design& d : AllDesigns(s.catalogue)) {
        // A set, so that an object listed for both sides counts its triangles once. The lookup
        // relies on each path being found, which EveryDesignOfTheShippedCatalogueFindsItsObjects
        // checks.
        std::set<const ModelNode*> shown;
        for (auto& [group, pos, name] : ShownObjects(d))
            shown.insert(shoes->Find(d.height + "/" + group + "/" + pos + "/" + name));
        long triangles = 0;
        for (const ModelNode* n : shown) triangles += n->mesh->triangleCount();
        EXPECT_LT(triangles, 60000) << d.kind << " " << d.height << " " << d.front->objectName;
        worst = std::max(worst, triangles);
    }
    // This lower limit is for the heaviest design alone; a single light design may stay below it.
    EXPECT_GT(worst, 2000);  // and not so coarse that silhouettes break up
}

TEST(ShoeGeometry, MeshesHaveFiniteVerticesAndUnitNormals) {
    // Walks the whole tree with a list of its own instead of recursion, so the objects round the
    // shoe are covered as well as the parts. Children are added before the mesh is looked at,
    // because a group without a mesh still leads to nodes that have one.
    std::vector<const ModelNode*> stack{Shipped().root.get()};
    int meshes = 0;
    while (!stack.empty()) {
        const ModelNode* n = stack.back();
        stack.pop_back();
        for (auto& c : n->children) stack.push_back(c.get());
        if (!n->mesh) continue;
        ++meshes;
        const engine::Mesh& m = *n->mesh;
        // The sizes are compared first, as the loop below reads normals and texture coordinates by
        // vertex index.
        ASSERT_EQ(m.normals().size(), m.vertices().size()) << n->name;
        ASSERT_EQ(m.tangents().size(), m.vertices().size()) << n->name;
        ASSERT_EQ(m.uv().size(), m.vertices().size()) << n->name;
        for (std::size_t i = 0; i < m.vertices().size(); ++i) {
            const engine::Vector3& p = m.vertices()[i];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                << n->name << " vertex " << i;
            // A normal that is not a number fails here too, since no comparison with it holds.
            ASSERT_NEAR(glm::length(m.normals()[i]), 1.0f, 1e-3f) << n->name << " vertex " << i;
            ASSERT_TRUE(std::isfinite(m.uv()[i].x) && std::isfinite(m.uv()[i].y))
                << n->name << " vertex " << i;
        }
    }
    EXPECT_GT(meshes, 100);
}

// After the game's lift the lowest point of every design is on the ground (y = 0 in
// "RotationHolder"), nothing sinks below it, and the shoe stands on the turntable's axis.
TEST(ShoeGeometry, EveryDesignStandsOnTheGroundOverTheTurntable) {
    const ShippedScene& s = Shipped();
    const ModelNode* shoes = s.root->Find("RotationHolder/Shoes");
    for (const Design& d : AllDesigns(s.catalogue)) {
        const float lift = LiftOf(d);
        float lowest = 1e9f;
        engine::Bounds all;
        bool first = true;
        for (auto& [group, pos, name] : ShownObjects(d)) {
            const ModelNode* n = shoes->Find(d.height + "/" + group + "/" + pos + "/" + name);
            const engine::Bounds& b = n->mesh->bounds();
            // Uses the mesh's own box plus the lift and no node transform. With a lift of 0.829
            // the lowest vertex of the design has to lie between -0.834 and -0.824.
            EXPECT_GT(b.min().y + lift, -0.005f) << name << " sinks below the ground";
            lowest = std::min(lowest, b.min().y + lift);
            // The common box starts as the first object's box, so that whatever an empty Bounds
            // covers does not count towards the size or centre.
            if (first) all = b;
            else all.Encapsulate(b);
            first = false;
        }
        const std::string what = d.kind + " " + d.height + " " + d.front->objectName +
                                 (d.platform ? "" : " without platform");
        EXPECT_NEAR(lowest, 0.0f, 0.005f) << what;
        // The shift of 0.019 and -0.593 is the one the preview pictures use. The tolerance is wide
        // because designs differ in length: the centre may lie from -0.419 to 0.381 along x and
        // from 0.193 to 0.993 along z.
        EXPECT_NEAR(all.center.x + 0.019f, 0.0f, 0.4f) << what;
        EXPECT_NEAR(all.center.z - 0.593f, 0.0f, 0.4f) << what;
        EXPECT_GT(all.size().x, 2.0f) << what;  // a foot's length, about 24 cm
        EXPECT_LT(all.size().x, 3.2f) << what;
    }
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// The objects round the model that the game finds by path, as the file gives them back.
TEST(ShoeScene, TheFileHoldsTheStandObjectsTheGameFindsByPath) {
    // Goes through a written file and not the tree in memory, so it also shows that renderers,
    // materials, vertex colours and colliders survive the writing and loading.
    const std::string path = ::testing::TempDir() + "/stand_shoe.glb";
    WriteModelFile(*FixtureScene().root, path);
    engine::Scene scene;
    const engine::GameObject* root = engine::LoadModel(path);
    std::remove(path.c_str());
    ASSERT_NE(root, nullptr);
    // Lookups go by the exact text, so the spelling "Centar" has to stay the same in the generator
    // and here.
    for (const char* p :
         {"RotationHolder/Centers/Center", "RotationHolder/Centers/CentarOfBackShoe",
          "RotationHolder/Centers/CentarOfBackSole", "RotationHolder/Centers/CentarOfFrontShoe",
          "RotationHolder/Centers/CentarOfFrontSole", "RotationHolder/ShoesLeftCopy/ShoeLeft",
          "RotationHolder/ShoesLeftCopy/AccessLeft", "RotationHolder/ShoesRightCopy/ShoeRight",
          "RotationHolder/ShoesRightCopy/AccessRight"})
        EXPECT_NE(root->transform()->Find(p), nullptr) << p;

    const engine::Transform* shadow = root->transform()->Find("RotationHolder/Shadow");
    ASSERT_NE(shadow, nullptr);
    const auto* renderer = shadow->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMaterial());
    EXPECT_FALSE(renderer->enabled());  // shown once the game picks its picture
    EXPECT_EQ(renderer->sharedMaterial()->name(), "ShadowMaterial");
    EXPECT_TRUE(renderer->sharedMaterial()->textures().count("_MainTex"));
    const engine::Bounds b = renderer->bounds();
    EXPECT_NEAR(b.min().y, 0.0f, 0.01f);
    // The same 3.2 is the upper limit on a design's length in the test above, so the shadow is at
    // least as long as the shoe.
    EXPECT_NEAR(b.size().x, 3.2f, 0.01f);

    // The glow under the finished pair: hidden until the showcase, lying on the floor,
    // fading out to its rim.
    const engine::Transform* glow = root->transform()->Find("RotationHolder/Glow");
    ASSERT_NE(glow, nullptr);
    const auto* glowRenderer = glow->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(glowRenderer && glowRenderer->sharedMaterial());
    EXPECT_FALSE(glowRenderer->enabled());
    EXPECT_EQ(glowRenderer->sharedMaterial()->name(), "GlowMaterial");
    EXPECT_NEAR(glowRenderer->bounds().size().y, 0.0f, 1e-3f);
    const auto& glowMesh = *glow->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_EQ(glowMesh.colors().size(), glowMesh.vertices().size());
    // Relies on the vertex order of the mesh: the first vertex is in the bright middle and the
    // last on the rim. Rebuilding the glow in another order breaks these two checks even if it
    // looks the same.
    EXPECT_GT(glowMesh.colors().front().a, 0.3f);
    EXPECT_FLOAT_EQ(glowMesh.colors().back().a, 0.0f);
    EXPECT_GT(glowMesh.normals().front().y, 0.99f);

    // A press on any part of the model must hit the turning collider.
    const engine::Transform* turn = root->transform()->Find("RotationHolder/TurnCollider");
    ASSERT_NE(turn, nullptr);
    // The layer differs in purpose from the parts' kModelLayer. The parts' own colliders come
    // switched off, as checked above, so a press cannot count on them.
    EXPECT_EQ(turn->gameObject()->layer(), kTurnLayer);
    EXPECT_NE(turn->gameObject()->GetComponent<engine::BoxCollider>(), nullptr);

    // The camera hangs under its own holder beside "RotationHolder", so turning the shoe does not
    // carry it along.
    const engine::Transform* camera = root->transform()->Find("HolderCamera/SceneCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->gameObject()->GetComponent<engine::Camera>(), nullptr);
}

}  // namespace
}  // namespace content
