// Decoration templates: one per catalogue name, shaped the way placement clones them,
// with meshes that are whole, lit from the right side and small beside the shoe.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "content/decorations/DecorationTemplates.h"
#include "content/decorations/Gems.h"
#include "content/decorations/Ribbons.h"
#include "content/generator/ModelNode.h"
#include "content/generator/SceneObjects.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace content::decor {
namespace {

// Tests decorations from single shapes up to pickable objects. Gems and ribbons are built into
// Facets and measured as meshes with OpenEdges and WrongWay; names are mapped to shapes; and the
// catalogue reader is fed broken files. The later tests run the shipped catalogue through the
// templates, first as a ModelNode tree and then as live objects that are cloned, animated and hit
// by rays. The size and triangle limits of the shape tests come back in the template test, so a
// change to one usually concerns the other.
const std::string kCatalogue = HEELCRAFT_SOURCE_DIR "/content/XML/Decorations.xml";

using engine::Vector3;

// Every edge of a closed surface is shared by exactly two triangles; rounding the
// corners to a grid joins the separate vertices of flat facets.
int OpenEdges(const engine::Mesh& mesh) {
    // Rounds to steps of one millionth, so 0.1 becomes 100000. Corners computed along different
    // paths differ in their last bits and would otherwise count as different points.
    auto key = [](const Vector3& p) {
        return std::make_tuple(std::lround(p.x * 1e6), std::lround(p.y * 1e6),
                               std::lround(p.z * 1e6));
    };
    std::map<std::pair<decltype(key(Vector3())), decltype(key(Vector3()))>, int> edges;
    const auto& t = mesh.GetTriangles(0);
    for (std::size_t i = 0; i < t.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            // The modulo closes the triangle: for e = 2 the edge runs from the third corner back
            // to the first.
            auto a = key(mesh.vertices()[t[i + e]]), b = key(mesh.vertices()[t[i + (e + 1) % 3]]);
            // A triangle with two corners on one point has an edge of no length, which belongs to
            // no neighbour.
            if (a == b) continue;
            // Neighbours walk their shared edge in opposite directions; sorting the ends gives
            // both the same map key.
            if (b < a) std::swap(a, b);
            ++edges[{a, b}];
        }
    int open = 0;
    // The comparison adds 1 for each bad edge: a count of 1 is a hole, and 3 or more means that
    // extra triangles meet there.
    for (const auto& [edge, count] : edges) open += count != 2;
    return open;
}

// Triangles whose winding (clockwise from the front) disagrees with their normals.
int WrongWay(const engine::Mesh& mesh) {
    int wrong = 0;
    const auto& t = mesh.GetTriangles(0);
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // Corners (0,0,0), (0,1,0), (1,0,0) give a cross product of (0,0,-1): clockwise for a
        // viewer on the -z side, and pointing at that viewer.
        const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // Summing the three normals lets the test serve smooth surfaces as well as flat ones. Zero
        // counts as wrong too, so a triangle without area is reported.
        if (glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0) ++wrong;
    }
    return wrong;
}

TEST(GemTest, EveryCutIsAClosedFlatFacetedStoneFacingOut) {
    const GemCut cuts[] = {GemCut::RoundBrilliant, GemCut::Princess, GemCut::Oval,
                           GemCut::Pear,           GemCut::Heart,    GemCut::Marquise,
                           GemCut::Emerald,        GemCut::Star,     GemCut::Flower};
    for (GemCut cut : cuts) {
        SCOPED_TRACE(static_cast<int>(cut));
        Facets f;
        BuildGem(f, cut, 0.1f);
        const auto mesh = f.Build("Gem");
        EXPECT_LE(mesh->triangleCount(), 200);
        EXPECT_GE(mesh->triangleCount(), 60) << "too few facets to sparkle";
        EXPECT_EQ(OpenEdges(*mesh), 0);
        EXPECT_EQ(WrongWay(*mesh), 0);
        // Flat: each triangle's three normals are its face's.
        const auto& t = mesh->GetTriangles(0);
        // Exact equality is meant: a flat facet has its own three vertices carrying one and the
        // same normal, so no rounding comes between them.
        for (std::size_t i = 0; i < t.size(); i += 3) {
            EXPECT_EQ(mesh->normals()[t[i]], mesh->normals()[t[i + 1]]);
            EXPECT_EQ(mesh->normals()[t[i]], mesh->normals()[t[i + 2]]);
        }
        // The longest side spans the width; the crown rises towards -z, the pavilion is shallow.
        const engine::Bounds& b = mesh->bounds();
        EXPECT_NEAR(std::max(b.size().x, b.size().y), 0.1f, 1e-4f);
        // At a width of 0.1 the crown must reach between 0.017 and 0.021 towards -z, a fixed share
        // of about a fifth for all cuts.
        EXPECT_NEAR(b.min().z, -0.019f, 0.002f);
        EXPECT_LE(b.max().z, 0.023f);
        EXPECT_NEAR(b.center.x, 0, 1e-3f);
    }
}

// Ribbons get no OpenEdges check, so their surface may have borders; only the winding, the size
// and the triangle count are held.
TEST(RibbonTest, EveryStyleFacesTheWayItIsWoundAndStaysInItsBudget) {
    const RibbonStyle styles[] = {
        RibbonStyle::Bow,  RibbonStyle::SatinBow, RibbonStyle::LaceBow, RibbonStyle::Butterfly,
        RibbonStyle::Knot, RibbonStyle::Rosette,  RibbonStyle::Strip};
    for (RibbonStyle style : styles) {
        SCOPED_TRACE(static_cast<int>(style));
        Facets f;
        BuildRibbon(f, style);
        const auto mesh = f.Build("Ribbon");
        EXPECT_LE(mesh->triangleCount(), 1500);
        EXPECT_EQ(WrongWay(*mesh), 0);
        const engine::Bounds& b = mesh->bounds();
        EXPECT_GT(std::max(b.size().x, b.size().y), 1.0f) << "centimetres";
        // Ten times the 0.36 allowed for a ribbon template in the catalogue test below, which
        // measures in scene units.
        EXPECT_LT(std::max(b.size().x, b.size().y), 3.6f);
        // Out of the surface, not into it: nothing goes deeper than its own thickness.
        EXPECT_LE(b.max().z, 0.05f);
        EXPECT_LT(b.min().z, -0.1f);
    }
}

TEST(DecorationNamesTest, NamesChooseTheirShape) {
    // The last entry contains none of the shape words and so pins the fallback, a round stone.
    const std::pair<const char*, GemCut> gems[] = {
        {"RhinestoneRound", GemCut::RoundBrilliant},
        {"RhinestoneHeart", GemCut::Heart},
        {"RhinestoneStar", GemCut::Star},
        {"RhinestoneDrop", GemCut::Pear},
        {"RhinestoneSquare", GemCut::Princess},
        {"RhinestoneFlower", GemCut::Flower},
        {"RhinestoneEmeraldCut", GemCut::Emerald},
        {"RhinestoneMarquise", GemCut::Marquise},
        {"RhinestoneOval", GemCut::Oval},
        {"Sparkle", GemCut::RoundBrilliant},
    };
    for (auto [name, cut] : gems) EXPECT_EQ(GemCutFromName(name), cut) << name;
    // RibbonSatinBow and RibbonLaceBow also contain "Bow", so the more specific word has to win
    // over the plain one. "Trim" pins the fallback, a plain bow.
    const std::pair<const char*, RibbonStyle> ribbons[] = {
        {"RibbonBow", RibbonStyle::Bow},
        {"RibbonSatinBow", RibbonStyle::SatinBow},
        {"RibbonRosette", RibbonStyle::Rosette},
        {"RibbonKnot", RibbonStyle::Knot},
        {"RibbonButterfly", RibbonStyle::Butterfly},
        {"RibbonLaceBow", RibbonStyle::LaceBow},
        {"RibbonStrip", RibbonStyle::Strip},
        {"Trim", RibbonStyle::Bow},
    };
    for (auto [name, style] : ribbons) EXPECT_EQ(RibbonStyleFromName(name), style) << name;
}

TEST(DecorationCatalogueTest, BrokenFilesNameTheFileAndWhatIsMissing) {
    const auto dir = std::filesystem::temp_directory_path() / "heelcraft_decor_test";
    std::filesystem::create_directories(dir);
    const struct {
        const char* what;
        const char* xml;
        const char* message;
    } cases[] = {
        {"rhinestone without a colour",
         R"(<d><ribbons/><rhinestones><decoration id="3" name="R" price="0"/></rhinestones></d>)",
         "idOfColor"},
        {"no ribbons section", R"(<d><rhinestones/></d>)", "ribbons"},
        {"no name", R"(<d><ribbons><decoration id="1"/></ribbons><rhinestones/></d>)", "no name"},
        {"not XML", "<d><ribbons>", "Decorations"},
    };
    for (const auto& c : cases) {
        const auto path = (dir / "Decorations.xml").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before ReadDecorations opens it. Each case overwrites the one before.
        std::ofstream(path) << c.xml;
        try {
            ReadDecorations(path);
            ADD_FAILURE() << c.what << ": read without complaint";
        } catch (const std::runtime_error& e) {
            // The message must hold both the full path and the missing item. An exception of
            // another type is not caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

// The shipped catalogue, as the generator writes it into the model tree.
TEST(DecorationTemplatesTest, EveryCatalogueNameHasOneTemplateShapedForPlacement) {
    const auto records = ReadDecorations(kCatalogue);
    // With no records the loops below would pass without checking anything.
    ASSERT_FALSE(records.empty());
    ModelNode decorations;
    decorations.name = "Decorations";
    AddDecorationTemplates(decorations, records);

    std::set<std::string> names;
    for (const auto& r : records) names.insert(r.name);
    EXPECT_EQ(decorations.children.size(), names.size())
        << "one template per name, shared by colours";

    // Records that share a name look up the same template again, so it must suit each of them.
    for (const DecorationRecord& r : records) {
        SCOPED_TRACE(r.name);
        const ModelNode* root = decorations.FindChild(r.name);
        ASSERT_NE(root, nullptr);
        // Only a program with the game's decorations module knows the description.
        const NodeComponent* description = root->Component("AccessoriesDescription");
        // Compares two truth values: the component must be there when the type is registered and
        // absent when it is not.
        ASSERT_EQ(description != nullptr,
                  engine::Registry::Find("AccessoriesDescription") != nullptr);
        if (description) {
            EXPECT_EQ(description->fields.at("typeOfAccessories"), r.kind);
        }
        ASSERT_FALSE(root->children.empty());
        const ModelNode& mesh = *root->children.front();
        // The ray tests below cast with the mask 1 << 10, which selects this layer.
        EXPECT_EQ(mesh.layer, 10);
        ASSERT_TRUE(mesh.mesh);
        EXPECT_EQ(mesh.materials,
                  std::vector<std::string>{r.kind == "ribbons" ? "ShoeAccessoryMaterial"
                                                               : "RhinestoneMaterial"});
        ASSERT_NE(mesh.Component("BoxCollider"), nullptr);
        ASSERT_NE(mesh.Component("Animation"), nullptr);
        EXPECT_EQ(mesh.Component("Animation")->fields.at("clips"), "AccessoriesShow");
        const NodeComponent* renderer = mesh.Component("MeshRenderer");
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->fields.at("enabled"), "false") << "a placed copy switches it on";
        // Small beside a shoe of about 2.5 units: a few millimetres to a few centimetres.
        const float across = std::max(mesh.mesh->bounds().size().x, mesh.mesh->bounds().size().y);
        EXPECT_GT(across, 0.05f);
        EXPECT_LT(across, r.kind == "ribbons" ? 0.36f : 0.15f);
        EXPECT_LE(mesh.mesh->triangleCount(), r.kind == "ribbons" ? 1500 : 200);
    }

    // The generator's scene builder takes every entry as it stands.
    engine::Scene scene;
    engine::GameObject* built = CreateSceneObjects(decorations);
    ASSERT_NE(built, nullptr);
    // Repeats a few checks on live components, since the tree holds its fields as text: "false"
    // has to arrive as a renderer that is really off.
    engine::Transform* bow = built->transform()->Find("RibbonBow/Mesh");
    ASSERT_NE(bow, nullptr);
    EXPECT_FALSE(bow->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(bow->GetComponent<engine::Animation>()->clipNames(), "AccessoriesShow");
    EXPECT_GT(bow->GetComponent<engine::BoxCollider>()->size.x, 0.1f);
}

// The scene is a member, so it exists before the test body creates its first object and outlives
// the whole body.
class LiveTemplatesTest : public ::testing::Test {
protected:
    engine::Scene scene_;
};

// A clone placed on a surface pops in, and touch rays find it but never the template.
TEST_F(LiveTemplatesTest, APlacedCopyPopsInAndIsPickedWhileTheTemplateIsNot) {
    engine::GameObject* holder = engine::GameObject::Create("Decorations");
    const auto templates =
        BuildDecorationTemplates(holder->transform(), ReadDecorations(kCatalogue));
    engine::GameObject* heart = holder->transform()->Find("RhinestoneHeart")->gameObject();
    ASSERT_NE(heart, nullptr);

    engine::GameObject* placed = engine::GameObject::Instantiate(heart, holder->transform());
    placed->transform()->SetPosition({0.3f, 1, 0});
    // Looking along +z leaves the copy unturned, so its front, which faces -z, looks at the rays
    // coming from z = -10.
    placed->transform()->SetRotation(engine::LookRotation({0, 0, 1}));
    engine::Transform* mesh = placed->transform()->GetChild(0);
    // The template's renderer is off, so whoever places a copy has to switch it on.
    mesh->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    ASSERT_TRUE(mesh->GetComponent<engine::Animation>()->Play("AccessoriesShow"));
    // After 0.01 seconds the clip has barely begun, and the mesh must still be under 0.3 of its
    // size.
    engine::Runtime::StepFrames(1, 0.01f);
    EXPECT_LT(mesh->localScale().x, 0.3f);
    // Thirty frames add half a second, by which time the scale must have settled at 1.
    engine::Runtime::StepFrames(30, 1 / 60.0f);
    EXPECT_NEAR(mesh->localScale().x, 1, 1e-3f);

    // From the camera's side, rays through the stand find only the placed copy.
    const engine::Ray ray{{0.3f, 1, -10}, {0, 0, 1}};
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit, engine::Physics::Infinity, 1 << 10));
    // The ray meets the Mesh child, which carries the collider, so the placed object is its
    // parent.
    EXPECT_EQ(hit.gameObject()->transform()->parent(), placed->transform());
    // A fan of rays over the whole view meets no template, only the copy.
    int hits = 0;
    for (float y = -3; y <= 3; y += 0.05f)
        for (float x = -2; x <= 2; x += 0.05f) {
            // At z = 0 a ray has moved sideways by exactly (x, y), as normalizing keeps the
            // direction. The fan thus covers x from -2 to 2 and y from -1.5 to 4.5 there, and the
            // copy at (0.3, 1) is met near x = 0.3, y = -0.5.
            const engine::Ray sweep{{0, 1.5f, -10}, glm::normalize(Vector3(x, y, 10))};
            if (!engine::Physics::Raycast(sweep, hit, engine::Physics::Infinity, 1 << 10)) continue;
            ++hits;
            EXPECT_EQ(hit.gameObject()->transform()->parent(), placed->transform());
        }
    // Without a single hit the parent check inside the loop would have proved nothing.
    EXPECT_GT(hits, 0);
    // Tied to the shipped catalogue: a change in its set of names can change this number.
    EXPECT_EQ(templates.size(), 12u);
}

}  // namespace
}  // namespace content::decor
