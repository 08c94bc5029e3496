/*
 * Saves object trees as glTF models, loads them back and compares the result, from memory and
 * through files. Two sources feed the tests: a tree built from engine objects, which covers what
 * the writer can store, and a small hand-made file in glTF's own axes, which many tests alter
 * before encoding it. Around these stand checks of when mesh data is read, how a prefetch and a
 * load agree, and what is logged or thrown for bad input. Loaded objects land in a scene, so each
 * test makes one before it builds or loads anything.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Gltf.h"
#include "engine/scene/ModelLoader.h"
#include "engine/scene/ModelWriter.h"
#include "engine/ui/Image.h"
#include "support/TempFolder.h"

using namespace engine;

namespace modeltest {

// A component with one field of every kind a model file can carry.
class ModelProbe : public Component {
public:
    int count = 0;
    float weight = 0;
    bool flag = false;
    std::string label;
    Vector3 offset{0};
    Ref<GameObject> target;
    // Stays at -1 until Awake runs, then holds the count seen at that moment. This shows both
    // whether the object woke and whether its fields were set first.
    int countAtAwake = -1;
    void Awake() override { countAtAwake = count; }
};

// The names here are the ones used in a node's extras. countAtAwake is left out on purpose of the
// list, so it is neither saved nor loaded and tells only of this object's own Awake.
ENGINE_REGISTER_COMPONENT(ModelProbe, engine::Component) {
    type.Field("count", &ModelProbe::count);
    type.Field("weight", &ModelProbe::weight);
    type.Field("flag", &ModelProbe::flag);
    type.Field("label", &ModelProbe::label);
    type.Field("offset", &ModelProbe::offset);
    type.Field("target", &ModelProbe::target);
}

}  // namespace modeltest

namespace {

using modeltest::ModelProbe;

// Writes the model to bytes in memory, as a .glb or, with binary false, as plain JSON text. The
// model comes by value, so the caller's own is left as it was.
std::vector<std::uint8_t> Encode(tinygltf::Model model, bool binary = true) {
    tinygltf::TinyGLTF context;
    std::ostringstream out;
    EXPECT_TRUE(context.WriteGltfSceneToStream(&model, out, false, binary));
    const std::string s = out.str();
    return {s.begin(), s.end()};
}

// Node extras written as the JSON they are in a file.
tinygltf::Value Json(const nlohmann::json& j) {
    // Objects and arrays are converted by calling this again for each entry, so nesting of any
    // depth comes through.
    if (j.is_object()) {
        tinygltf::Value::Object o;
        for (auto it = j.begin(); it != j.end(); ++it) o[it.key()] = Json(it.value());
        return tinygltf::Value(std::move(o));
    }
    if (j.is_array()) {
        tinygltf::Value::Array a;
        for (const auto& e : j) a.push_back(Json(e));
        return tinygltf::Value(std::move(a));
    }
    if (j.is_boolean()) return tinygltf::Value(j.get<bool>());
    // Must come before the general number test, which is true for whole numbers too. A number
    // written with an exponent, such as 3e9, is parsed as a floating-point one and so takes the
    // next line, keeping values too large for an int.
    if (j.is_number_integer()) return tinygltf::Value(j.get<int>());
    if (j.is_number()) return tinygltf::Value(j.get<double>());
    if (j.is_string()) return tinygltf::Value(j.get<std::string>());
    // A JSON null, or another kind not handled above, becomes an empty value.
    return {};
}
// Throws on malformed JSON, so a slip in a test's text shows up as a parse error.
tinygltf::Value Extras(const char* text) { return Json(nlohmann::json::parse(text)); }

GameObject* Load(const std::vector<std::uint8_t>& bytes, const std::string& name = "test.glb") {
    return LoadModelFromMemory(bytes.data(), bytes.size(), name);
}

// A mesh of three sub-meshes, the middle one empty, with every vertex stream.
std::shared_ptr<Mesh> MakePartMesh() {
    // The four vertices are the corners of a unit square in x and y at differing depths, and the
    // values in each stream differ from vertex to vertex, so a stream that is reordered or swapped
    // shows up in a comparison.
    auto mesh = std::make_shared<Mesh>("PartMesh");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0.5f}, {1, 1, -0.25f}, {1, 0, 2}});
    mesh->SetNormals({{0, 0, -1}, {0, 0.6f, -0.8f}, {0.6f, 0, -0.8f}, {0, 0, 1}});
    mesh->SetTangents({{1, 0, 0, 1}, {1, 0, 0, -1}, {0, 1, 0, 1}, {0, 0, 1, -1}});
    mesh->SetUVs({{0, 0}, {0, 0.5f}, {0.25f, 1}, {1, 0.75f}});
    mesh->SetColors({{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}, {1, 1, 1, 0}});
    mesh->SetTriangles({0, 1, 2}, 0);
    // Left empty so that a loader which drops empty sub-meshes is caught: the third one would then
    // move to index 1 and take the wrong material.
    mesh->SetTriangles({}, 1);
    mesh->SetTriangles({0, 2, 3, 3, 2, 1}, 2);
    return mesh;
}

// The model most tests save. It needs a current scene, as its constructor creates objects there.
// The mesh and materials are held here by shared pointers, so they can still be compared after the
// object tree has been destroyed.
struct Tree {
    GameObject* root;
    std::shared_ptr<Mesh> mesh = MakePartMesh();
    std::shared_ptr<Material> heel = std::make_shared<Material>("Heel");
    std::shared_ptr<Material> sole = std::make_shared<Material>("Sole");

    Tree() {
        // Two colours whose names differ by one character, set to different values, so a property
        // stored under the wrong name is noticed.
        heel->SetColor("_Color1", {0.25f, 0.5f, 0.75f, 1});
        heel->SetColor("_Color", {1, 0.5f, 0.5f, 1});
        heel->SetFloat("_Shininess", 0.125f);
        heel->SetVector("_Params", {1, 2, 3, 4});
        heel->SetTextureScale("_Diffuse", {2, 3});
        heel->SetTextureOffset("_Diffuse", {0.5f, 0.25f});
        sole->SetTransparent(true);
        // Set after the transparency, so the queue checked later is this explicit value.
        sole->SetRenderQueue(3000);

        root = GameObject::Create("Shoe");
        GameObject* part = GameObject::Create("Part", root->transform());
        part->transform()->SetLocalPosition({1, 2, 3});
        part->transform()->SetLocalEulerAngles({10, 20, 30});
        part->transform()->SetLocalScale({1, 2, 0.5f});
        part->SetLayer(11);
        part->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        // One material per sub-mesh, with Heel used twice: loading must give the same object at 0
        // and 2, not two equal ones.
        part->AddComponent<MeshRenderer>()->SetSharedMaterials({heel, sole, heel});
        part->AddComponent<MeshCollider>()->SetEnabled(false);
        auto* box = part->AddComponent<BoxCollider>();
        box->center = {0, 0.5f, 0};
        box->size = {1, 2, 3};
        // A second collider of the same type with another size, so the order of the two can be
        // checked and neither may overwrite the other.
        part->AddComponent<BoxCollider>()->size = {4, 4, 4};

        // Shares the mesh and materials with Part, which shows whether the file keeps one of each
        // or a copy per object.
        GameObject* copy = GameObject::Create("Copy", root->transform());
        copy->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        copy->AddComponent<MeshRenderer>()->SetSharedMaterials({heel, sole, heel});
        copy->GetComponent<MeshRenderer>()->SetEnabled(false);

        GameObject* hidden = GameObject::Create("Hidden", root->transform());
        hidden->SetTag("Decoration");
        GameObject::Create("Inner", hidden->transform());
        auto* probe = hidden->AddComponent<ModelProbe>();
        probe->count = 7;
        probe->weight = 0.1f;
        probe->flag = true;
        probe->label = "Ribbon";
        probe->offset = {1, -2, 3};
        // A reference to another branch of the tree, which has to be stored so that it finds the
        // matching object among the loaded ones.
        probe->target = part;
        hidden->SetActive(false);

        // Has a mesh and a collider but no renderer. The loader must not add a renderer merely
        // because the node carries a mesh.
        GameObject* invisible = GameObject::Create("CollisionOnly", root->transform());
        invisible->SetLayer(8);
        invisible->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        invisible->AddComponent<MeshCollider>();
    }
};

// Compares by the distance between the points, so the tolerance covers all three axes together.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-5f) << what;
}

TEST(ModelFile, SavedTreeLoadsBackWhole) {
    Scene scene;
    Tree tree;
    const std::vector<std::uint8_t> bytes = SaveModelToMemory(*tree.root);
    // The original goes before the load, so a search or a ray below cannot find it in place of the
    // loaded tree.
    Object::DestroyImmediate(tree.root);

    GameObject* root = Load(bytes);
    ASSERT_NE(root, nullptr);
    // Comparing the bytes also covers whatever the checks below do not look at. It relies on the
    // writer giving the same bytes for the same tree.
    EXPECT_EQ(SaveModelToMemory(*root), bytes) << "written again, the same file";
    EXPECT_EQ(root->name(), "Shoe");
    ASSERT_EQ(root->transform()->childCount(), 4);
    const char* order[] = {"Part", "Copy", "Hidden", "CollisionOnly"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(root->transform()->GetChild(i)->gameObject()->name(), order[i]);

    GameObject* part = root->transform()->Find("Part")->gameObject();
    ExpectNear(part->transform()->localPosition(), {1, 2, 3}, "position");
    // Two equal unit quaternions have a dot product of 1. The sign counts here: the negated
    // quaternion describes the same turn but would give -1 and fail.
    EXPECT_NEAR(glm::dot(part->transform()->localRotation(), EulerToQuaternion({10, 20, 30})), 1.0f,
                1e-5f);
    ExpectNear(part->transform()->localScale(), {1, 2, 0.5f}, "scale");
    EXPECT_EQ(part->layer(), 11);

    // Geometry: every stream and every sub-mesh, the empty one in its place.
    const auto mesh = part->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), "PartMesh");
    EXPECT_EQ(mesh->vertices(), tree.mesh->vertices());
    EXPECT_EQ(mesh->normals(), tree.mesh->normals());
    EXPECT_EQ(mesh->tangents(), tree.mesh->tangents());
    EXPECT_EQ(mesh->colors(), tree.mesh->colors());
    ASSERT_EQ(mesh->uv().size(), 4u);
    // Compared with a small tolerance, where the other streams must match exactly.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::distance(mesh->uv()[i], tree.mesh->uv()[i]), 0.0f, 1e-6f);
    ASSERT_EQ(mesh->subMeshCount(), 3);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(mesh->GetTriangles(s), tree.mesh->GetTriangles(s)) << s;

    // Materials per sub-mesh, shared where they were shared, with their properties.
    const auto& materials = part->GetComponent<MeshRenderer>()->sharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[0]->name(), "Heel");
    EXPECT_EQ(materials[1]->name(), "Sole");
    // Compares the pointers, so two separate materials with the same contents would fail.
    EXPECT_EQ(materials[0], materials[2]);
    EXPECT_EQ(materials[0]->GetColor("_Color1"), Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(materials[0]->color(), Color(1, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(materials[0]->GetFloat("_Shininess"), 0.125f);
    EXPECT_EQ(materials[0]->GetVector("_Params"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(materials[0]->GetTextureScale("_Diffuse"), Vector2(2, 3));
    EXPECT_EQ(materials[0]->GetTextureOffset("_Diffuse"), Vector2(0.5f, 0.25f));
    EXPECT_TRUE(materials[1]->transparent());
    EXPECT_EQ(materials[1]->renderQueue(), 3000);

    // Components with their fields, two of one type kept apart.
    ASSERT_NE(part->GetComponent<MeshCollider>(), nullptr);
    EXPECT_FALSE(part->GetComponent<MeshCollider>()->enabled());
    const auto boxes = part->GetComponents<BoxCollider>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->center, Vector3(0, 0.5f, 0));
    EXPECT_EQ(boxes[0]->size, Vector3(1, 2, 3));
    EXPECT_EQ(boxes[1]->size, Vector3(4, 4, 4));

    GameObject* copy = root->transform()->Find("Copy")->gameObject();
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), mesh) << "one mesh, shared";
    EXPECT_FALSE(copy->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterials()[1], materials[1]);

    GameObject* hidden = root->transform()->Find("Hidden")->gameObject();
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(hidden->tag(), "Decoration");
    EXPECT_NE(hidden->transform()->Find("Inner"), nullptr);
    auto* probe = hidden->GetComponent<ModelProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->weight, 0.1f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->label, "Ribbon");
    EXPECT_EQ(probe->offset, Vector3(1, -2, 3));
    // The reference must lead into the loaded tree, to the very object found under Part.
    EXPECT_EQ(probe->target.get(), part) << "points at the loaded object";
    EXPECT_EQ(probe->countAtAwake, -1) << "inactive: not awoken";
    // Waking the object now shows the order: the stored count was in place before Awake read it.
    hidden->SetActive(true);
    EXPECT_EQ(probe->countAtAwake, 7) << "wakes with its fields set";

    GameObject* invisible = root->transform()->Find("CollisionOnly")->gameObject();
    EXPECT_EQ(invisible->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(invisible->layer(), 8);
    RaycastHit hit;
    // The mask 256 is 1 << 8, so the ray tests just layer 8, which CollisionOnly is on.
    ASSERT_TRUE(Physics::Raycast(Ray{{0.8f, 0.1f, -5}, {0, 0, 1}}, hit, Physics::Infinity, 256));
    EXPECT_EQ(hit.gameObject(), invisible);
    // At x 0.8, y 0.1 the ray passes below the square's diagonal, so it misses triangle 0 and
    // meets the corners 0, 2, 3. The first sub-mesh holds one triangle and the second none, so
    // that triangle counts as number 1 over the whole mesh.
    EXPECT_EQ(hit.triangleIndex, 1) << "first triangle of the third sub-mesh";
}

TEST(ModelFile, SaveAndLoadThroughAFile) {
    Scene scene;
    Tree tree;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("heelcraft-model-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shoe.glb").string();
    SaveModel(*tree.root, path);
    SaveModel(*tree.root, path);  // over an existing file
    // No temporary file may stay beside the model after a save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    GameObject* holder = GameObject::Create("Holder");
    GameObject* loaded = LoadModel(path, holder->transform());
    EXPECT_EQ(loaded->transform()->parent(), holder->transform());
    // The original tree is still in the scene and is also called Shoe; the path through Holder
    // picks out the loaded one.
    EXPECT_EQ(GameObject::Find("/Holder/Shoe/Part"),
              loaded->transform()->Find("Part")->gameObject());

    // Saving does not create missing folders: it throws.
    EXPECT_THROW(SaveModel(*tree.root, (dir / "missing" / "shoe.glb").string()),
                 std::runtime_error);
    try {
        // The message must name the file, since the caller may be loading many.
        LoadModel((dir / "absent.glb").string());
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("absent.glb"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

// A file as a modelling tool writes it: right-handed, counter-clockwise front faces.
tinygltf::Model RightHandedFile() {
    // Builds the model in memory for tests to change before encoding: one buffer, one mesh, one
    // material and three nodes. The order matters to them, as they reach in by index: node 0 is
    // Wall, 1 is Turn and 2 is Tip.
    tinygltf::Model m;
    m.asset.version = "2.0";
    // A unit quad in the glTF xy plane facing glTF +z, uv (0, 0) at its top-left corner.
    const float data[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0,  // positions
                          0,  1,  1, 1, 1,  0, 0, 0};              // uvs
    // Seen from +z, both triangles run counter-clockwise: the first goes from bottom left to
    // bottom right to top right.
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    tinygltf::Buffer buffer;
    // Positions take 12 floats or 48 bytes, uvs 8 floats or 32 bytes, and the indices 6 times 2 or
    // 12 bytes: 92 in all. The indices therefore start at byte 80.
    buffer.data.resize(sizeof data + sizeof indices);
    std::memcpy(buffer.data.data(), data, sizeof data);
    std::memcpy(buffer.data.data() + sizeof data, indices, sizeof indices);
    m.buffers.push_back(buffer);
    // Adds a stretch of the one buffer and returns its index, which the accessor helper below
    // takes as its first argument.
    auto view = [&](std::size_t offset, std::size_t length) {
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = offset;
        v.byteLength = length;
        m.bufferViews.push_back(v);
        return static_cast<int>(m.bufferViews.size() - 1);
    };
    auto accessor = [&](int v, int componentType, int type, std::size_t count) {
        tinygltf::Accessor a;
        a.bufferView = v;
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        m.accessors.push_back(a);
        return static_cast<int>(m.accessors.size() - 1);
    };
    const int positions =
        accessor(view(0, 48), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4);
    // The uvs follow the 48 bytes of positions, two floats for each of the four vertices.
    const int uvs = accessor(view(48, 32), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, 4);
    const int tris =
        accessor(view(80, 12), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, 6);
    tinygltf::Primitive p;
    p.attributes = {{"POSITION", positions}, {"TEXCOORD_0", uvs}};
    p.indices = tris;
    p.material = 0;
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(p);
    m.meshes.push_back(mesh);
    tinygltf::Material material;
    material.name = "Outside";
    m.materials.push_back(material);

    // "Wall" at glTF z = 2 carries the quad; "Turn" is turned 90 degrees about glTF +y
    // and holds "Tip" one unit along glTF +z.
    tinygltf::Node wall;
    wall.name = "Wall";
    wall.mesh = 0;
    wall.translation = {0, 0, 2};
    // One known component and one unknown, so a test can see that the unknown one is reported
    // while the rest of the node still loads.
    wall.extras = Extras(R"({"layer": 11,
                             "components": [{"type": "MeshCollider"}, {"type": "NoSuchThing"}]})");
    tinygltf::Node turn;
    turn.name = "Turn";
    // In glTF's order x, y, z, w. The half angle is 45 degrees, whose sine and cosine are both the
    // square root of one half.
    turn.rotation = {0, std::sqrt(0.5), 0, std::sqrt(0.5)};
    turn.children = {2};
    tinygltf::Node tip;
    tip.name = "Tip";
    tip.translation = {0, 0, 1};
    m.nodes = {wall, turn, tip};
    tinygltf::Scene scene;
    // Two roots, so the loader has to add an object to hold them. Tip is not listed, as it is
    // reached through Turn.
    scene.nodes = {0, 1};
    m.scenes.push_back(scene);
    m.defaultScene = 0;
    return m;
}

// The parts of a model are counted at load and made when first read, from the file's own
// bytes (mapped, for a file) or a copy of the caller's, which may go at once.
// A scene parses its model on a worker ahead of the load; the load must still see the
// file as it is then, and its errors.
TEST(ModelFile, APrefetchedFileLoadsAsItIsWhenLoaded) {
    Scene scene;
    Tree tree;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("heelcraft-ahead-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shoe.glb").string();
    SaveModel(*tree.root, path);

    PrefetchModel(path);
    PrefetchModel(path);  // asked twice, read once
    // The prefetch changes nothing in what the load returns: it is the same tree as from a plain
    // load.
    EXPECT_NE(LoadModel(path)->transform()->Find("Part"), nullptr);

    // Rewritten after the prefetch began: the load reads the new file (a size of its own).
    PrefetchModel(path);
    GameObject::Create("Extra", tree.root->transform());
    SaveModel(*tree.root, path);
    EXPECT_NE(LoadModel(path)->transform()->Find("Extra"), nullptr);

    // Broken, or gone: the load throws naming the file, as without a prefetch.
    for (const char* bytes : {"hello", ""}) {
        SCOPED_TRACE(*bytes ? "broken" : "gone");
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the prefetch starts.
        if (*bytes) std::ofstream(path, std::ios::binary) << bytes;
        PrefetchModel(path);
        // Removed after the prefetch was asked for, so the worker may or may not have opened the
        // file by then. The load has to fail the same way in both cases. What is removed is the
        // broken file of the first pass.
        if (!*bytes) std::filesystem::remove(path);
        try {
            LoadModel(path);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("shoe.glb"), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(ModelFile, MeshesAreCountedAtLoadAndMadeOnFirstRead) {
    Scene scene;
    Tree tree;
    const std::vector<std::uint8_t> bytes = SaveModelToMemory(*tree.root);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("heelcraft-lazy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shoe.glb").string();
    SaveModel(*tree.root, path);

    // The bytes are loaded from a copy that is wiped before the meshes are read. A mesh still
    // pointing into the caller's memory would come out as zeros.
    auto fromMemory = [&] {
        std::vector<std::uint8_t> copy = bytes;
        GameObject* root = LoadModelFromMemory(copy.data(), copy.size(), "copy.glb");
        std::fill(copy.begin(), copy.end(), 0);  // the caller's bytes are gone
        return root;
    };
    // Deletes the file straight after the load and before any mesh is read. On Linux a mapping
    // stays valid after its file is unlinked. The folder is gone afterwards, so this loader can
    // run just once.
    auto fromFile = [&] {
        GameObject* root = LoadModel(path);
        std::filesystem::remove_all(dir);  // the mapping keeps what the meshes need
        return root;
    };
    for (auto load :
         {std::function<GameObject*()>(fromMemory), std::function<GameObject*()>(fromFile)}) {
        GameObject* root = load();
        const auto mesh =
            root->transform()->Find("Part")->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_FALSE(mesh->resident()) << "nothing read yet";
        EXPECT_EQ(mesh->vertexCount(), tree.mesh->vertexCount());
        EXPECT_EQ(mesh->subMeshCount(), 3);
        EXPECT_EQ(mesh->triangleCount(), tree.mesh->triangleCount());
        ExpectNear(mesh->bounds().center, tree.mesh->bounds().center, "bounds centre");
        ExpectNear(mesh->bounds().extents, tree.mesh->bounds().extents, "bounds extents");
        // Asked again after the counts and bounds, to show that those calls did not quietly read
        // the streams.
        EXPECT_FALSE(mesh->resident()) << "counts and bounds need no streams";

        // The first call that needs the vertices themselves, and so the one that makes the mesh
        // resident.
        EXPECT_EQ(mesh->vertices(), tree.mesh->vertices());
        EXPECT_TRUE(mesh->resident());
        EXPECT_EQ(mesh->normals(), tree.mesh->normals());
        EXPECT_EQ(mesh->uv().size(), 4u);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(mesh->GetTriangles(s), tree.mesh->GetTriangles(s)) << s;
        // Clears this pass's tree so that the next load starts without it.
        Object::DestroyImmediate(root);
    }
}

// Resident pages of the process's mappings of `path`, in KiB; -1 when it is not mapped.
long ResidentKbOf(const std::string& path) {
    // Linux lists each mapping here as a header line with its address range and path, followed by
    // lines of figures such as Rss.
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    long kb = -1;
    while (std::getline(smaps, line)) {
        // A header line starts with a hexadecimal digit and has a dash before its first space, as
        // in 7f00-7f10 r--p. A line such as AnonHugePages also starts with such a digit but has no
        // dash, so it is not taken for one.
        const std::size_t dash = line.find('-');
        if (dash != std::string::npos && dash > 0 && line.find(' ') > dash &&
            std::isxdigit(static_cast<unsigned char>(line[0]))) {
            // The path stands at the end of the header, so the end of the line is compared. Each
            // header sets this anew, so the figures that follow are credited to the right mapping.
            inside = line.size() >= path.size() &&
                     line.compare(line.size() - path.size(), path.size(), path) == 0;
        } else if (inside && line.rfind("Rss:", 0) == 0) {
            // The first mapping found lifts the total from -1 to 0 before adding, so mapped with
            // nothing resident gives 0 and not -1. Mappings of 4 and 8 KiB give 12.
            kb = std::max(kb, 0L) + std::stol(line.substr(4));
        }
    }
    return kb;
}

// A grid of side x side vertices, wavy so no two normals agree.
std::shared_ptr<Mesh> GridMesh(const char* name, int side) {
    auto mesh = std::make_shared<Mesh>(name);
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            vertices.emplace_back(x * 0.01f, y * 0.01f, std::sin(x * 0.1f + y * 0.05f) * 0.05f);
            uv.emplace_back(x / float(side), y / float(side));
            // The last column and row have no cell beyond them. Elsewhere each vertex starts one
            // cell of two triangles, so a side of n gives 2 * (n - 1) * (n - 1) of them.
            if (x + 1 < side && y + 1 < side) {
                const auto i = static_cast<std::uint32_t>(y * side + x);
                const auto s = static_cast<std::uint32_t>(side);
                // With a side of 160, the first cell gives the triangles 0, 160, 1 and 1, 160,
                // 161: both share the edge from 1 to 160 and are wound the same way.
                triangles.insert(triangles.end(), {i, i + s, i + 1, i + 1, i + s, i + s + 1});
            }
        }
    mesh->SetVertices(std::move(vertices));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(triangles), 0);
    // Comes after the vertices and triangles are set, as the normals are worked out from them.
    mesh->RecalculateNormals();
    return mesh;
}

// A mesh made from a mapped file keeps its own copy: neither the checks at load nor the
// making leave the file's pages with the process (the other mesh keeps the file mapped).
TEST(ModelFile, MeshesMadeFromAFileLeaveNoneOfItsPagesResident) {
    Scene scene;
    GameObject* root = GameObject::Create("Shoe");
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (const char* name : {"Heel", "Sole"}) {
        // With 160 vertices a side the mesh has 25600 of them, spread over many pages, so pages
        // left behind would show clearly in the count.
        meshes.push_back(GridMesh(name, 160));  // about 1.2 MB in the file
        GameObject* part = GameObject::Create(name, root->transform());
        part->AddComponent<MeshFilter>()->SetSharedMesh(meshes.back());
        part->AddComponent<MeshRenderer>()->SetSharedMaterials({std::make_shared<Material>("M")});
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("heelcraft-pages-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "grid.glb").string();
    SaveModel(*root, path);
    // Makes sure the file is large enough for a resident size of zero to mean something.
    ASSERT_GT(std::filesystem::file_size(path), 2000000u);

    GameObject* loaded = LoadModel(path);
    auto meshOf = [&](const char* name) {
        return loaded->transform()
            ->Find(name)
            ->gameObject()
            ->GetComponent<MeshFilter>()
            ->sharedMesh();
    };
    // Zero and not -1: the file is still mapped, but none of its pages is held.
    EXPECT_EQ(ResidentKbOf(path), 0) << "the checks read every index, and gave the pages back";
    // Reading the streams of this one mesh brings its part of the file into memory; the other mesh
    // is left unread.
    const auto heel = meshOf("Heel");
    EXPECT_EQ(heel->vertices(), meshes[0]->vertices());
    EXPECT_EQ(heel->normals(), meshes[0]->normals());
    EXPECT_EQ(heel->GetTriangles(0), meshes[0]->GetTriangles(0));
    // Sole must still be unread, as it is what keeps the file mapped. Without it the next check
    // could see -1.
    EXPECT_FALSE(meshOf("Sole")->resident());
    EXPECT_EQ(ResidentKbOf(path), 0) << "the made mesh holds its own copy";
    Object::DestroyImmediate(loaded);
    Object::DestroyImmediate(root);
    std::filesystem::remove_all(dir);
}

TEST(ModelFile, RightHandedFilesAreMirroredIntoOurAxes) {
    Scene scene;
    // Started before the load, so that the messages logged while loading are caught.
    LogCapture log;
    GameObject* holder = Load(Encode(RightHandedFile()), "models/tool.glb");
    EXPECT_EQ(holder->name(), "tool") << "several roots: held by an object named after the file";
    EXPECT_TRUE(log.Contains("models/tool.glb: node 'Wall': unknown component type 'NoSuchThing'"));

    // Points keep their place with z negated, turns included.
    const Transform* tip = holder->transform()->Find("Turn/Tip");
    ASSERT_NE(tip, nullptr);
    // A quarter turn about +y carries glTF's +z onto +x, so Tip lands at x = 1. Its z is 0, which
    // negating leaves alone.
    ExpectNear(tip->position(), {1, 0, 0}, "tip");
    GameObject* wall = GameObject::Find("Wall");
    ExpectNear(wall->transform()->position(), {0, 0, -2}, "wall");
    EXPECT_EQ(wall->layer(), 11);
    EXPECT_EQ(wall->GetComponent<MeshRenderer>()->sharedMaterial()->name(), "Outside");

    // The face toward glTF +z faces our -z: hit from there, passed through from behind.
    RaycastHit hit;
    // The mask 2048 is 1 << 11, the layer given in Wall's extras. The ray starts at z = -10 and
    // the wall stands at -2, hence the distance of 8.
    ASSERT_TRUE(Physics::Raycast(Ray{{0.5f, 0.5f, -10}, {0, 0, 1}}, hit, Physics::Infinity, 2048));
    EXPECT_FLOAT_EQ(hit.distance, 8.0f);
    ExpectNear(hit.normal, {0, 0, -1}, "normal");
    // The same wall from the other side: the ray meets the back of the triangles, which does not
    // count as a hit.
    EXPECT_FALSE(Physics::Raycast(Ray{{0.5f, 0.5f, 10}, {0, 0, -1}}));
    // No normals in the file: computed, facing out.
    const auto mesh = wall->GetComponent<MeshFilter>()->sharedMesh();
    ExpectNear(mesh->normals()[0], {0, 0, -1}, "computed normal");
    // glTF's top-left uv origin becomes our bottom-left one.
    EXPECT_EQ(mesh->uv()[0], Vector2(0, 0));
    // The file gives vertex 3 the uv (0, 0), and v becomes 1 - v, so it reads (0, 1). Vertex 0
    // goes from (0, 1) to (0, 0).
    EXPECT_EQ(mesh->uv()[3], Vector2(0, 1));
}

TEST(ModelFile, ExtrasSetUpComponentsByName) {
    Scene scene;
    tinygltf::Model m = RightHandedFile();
    // Leaves Wall as the one root, so no holding object is put above it.
    m.scenes[0].nodes = {0};
    m.nodes[0].extras = Extras(R"({
        "layer": 11,
        "active": false,
        "components": [
            {"type": "MeshCollider", "enabled": false},
            {"type": "BoxCollider", "center": "0 1 0", "size": [1, 2.5, 1]},
            {"type": "MeshRenderer", "enabled": false},
            {"type": "ModelProbe", "count": "many", "target": "Wall/Nowhere", "nothing": 1}
        ]})");
    LogCapture log;
    GameObject* wall = Load(Encode(m), "wall.glb");
    EXPECT_EQ(wall->name(), "Wall") << "one root: the root itself";
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_EQ(wall->layer(), 11);
    EXPECT_FALSE(wall->GetComponent<MeshCollider>()->enabled());
    // A vector may be written as a string of numbers or as an array. The centre uses the first
    // form and the size the second.
    EXPECT_EQ(wall->GetComponent<BoxCollider>()->center, Vector3(0, 1, 0));
    EXPECT_EQ(wall->GetComponent<BoxCollider>()->size, Vector3(1, 2.5f, 1));
    // Extras that name MeshRenderer must set up the one made for the node's mesh instead of adding
    // another.
    EXPECT_EQ(wall->GetComponents<MeshRenderer>().size(), 1u)
        << "the loader's own renderer, set up";
    EXPECT_FALSE(wall->GetComponent<MeshRenderer>()->enabled());
    // The text "many" is no number, so the field keeps its default and the error is logged.
    EXPECT_EQ(wall->GetComponent<ModelProbe>()->count, 0);
    EXPECT_TRUE(
        log.Contains("wall.glb: node 'Wall' ModelProbe: field 'count' cannot take that value"));
    EXPECT_TRUE(log.Contains("wall.glb: node 'Wall' ModelProbe: no field 'nothing'"));
    EXPECT_TRUE(log.Contains("field 'target': no object at 'Wall/Nowhere'"));
}

// Image has a field named "type", the key the writer once put a component's type under.
TEST(ModelFile, AComponentWithAFieldNamedTypeRoundTrips) {
    Scene scene;
    GameObject* root = GameObject::Create("Badge");
    auto* image = root->AddComponent<Image>();
    image->SetImageType("filled");
    image->fillMethod = Image::FillMethod::Vertical;
    image->fillAmount = 0.25f;
    const TypeInfo* type = Registry::Of(*image);
    // The values are taken as text while the original exists, by walking the registered fields, so
    // a field registered on Image later is compared too.
    std::vector<std::string> written;
    for (const FieldInfo& f : type->fields) written.push_back(f.GetAsString(*image));
    ASSERT_EQ(image->imageType(), "filled");

    const std::vector<std::uint8_t> bytes = SaveModelToMemory(*root);
    Object::DestroyImmediate(root);
    LogCapture log;
    GameObject* back = Load(bytes);
    auto* loaded = back->GetComponent<Image>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(back->GetComponents<Image>().size(), 1u);
    for (std::size_t i = 0; i < type->fields.size(); ++i)
        EXPECT_EQ(type->fields[i].GetAsString(*loaded), written[i]) << type->fields[i].name;
    EXPECT_EQ(loaded->imageType(), "filled");
    EXPECT_EQ(SaveModelToMemory(*back), bytes) << "written again, the same file";
    // Loading must be silent as well: a field mistaken for the component's type would be reported
    // here.
    EXPECT_TRUE(log.lines().empty()) << log.texts().front();
}

// Numbers in extras that the value they set cannot hold: a logged error naming the file,
// the element and the field, and the value left as it was; the rest of the file loads.
TEST(ModelFile, ExtrasNumbersOutOfRangeAreRefused) {
    // Pairs the extras put on Wall with the exact error they must cause, without the file name in
    // front, which the loop adds.
    struct Case {
        const char* extras;
        const char* error;
    };
    const Case cases[] = {
        {R"({"layer": 5.3e19})", "node 'Wall': layer 5.3e+19 is not a layer 0..31"},
        {R"({"layer": -1})", "node 'Wall': layer -1 is not a layer 0..31"},
        {R"({"components": [{"component": "ModelProbe", "fields": {"count": 3e9}}]})",
         "node 'Wall' ModelProbe: field 'count' cannot take that value: 3000000000 is out of "
         "range"},
        {R"({"components": [{"component": "ModelProbe", "fields": {"count": "-1e30"}}]})",
         "node 'Wall' ModelProbe: field 'count' cannot take that value: '-1e30' is out of range "
         "for a whole number"},
        {R"({"components": [{"component": "ModelProbe", "fields": {"weight": 1e300}}]})",
         "node 'Wall' ModelProbe: field 'weight' cannot take that value: 1e+300 is out of range"},
        {R"({"components": [{"component": "ModelProbe", "fields": {"offset": [0, 1e300, 0]}}]})",
         "node 'Wall' ModelProbe: field 'offset' cannot take that value: 1e+300 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extras);
        // A new scene for every case, so the objects of one do not reach the next.
        Scene scene;
        tinygltf::Model m = RightHandedFile();
        m.scenes[0].nodes = {0};
        m.nodes[0].extras = Extras(c.extras);
        LogCapture log;
        GameObject* wall = Load(Encode(m), "wall.glb");
        EXPECT_EQ(wall->layer(), 0);
        // The layer cases add no probe, so there is nothing more to check for them.
        if (auto* probe = wall->GetComponent<ModelProbe>()) {
            EXPECT_EQ(probe->count, 0);
            EXPECT_EQ(probe->weight, 0.0f);
            EXPECT_EQ(probe->offset, Vector3(0));
        }
        // One line has to match in full and be logged as an error; a warning with the same text
        // would not do.
        bool found = false;
        for (const LogLine& line : log.lines())
            found |=
                line.level == LogLevel::Error && line.text == std::string("wall.glb: ") + c.error;
        EXPECT_TRUE(found) << (log.lines().empty() ? "nothing logged" : log.texts().front());
    }
}

TEST(ModelFile, LoadsIntoTheSceneItIsGivenAndFromTheJsonForm) {
    Scene current;
    tinygltf::Model m = RightHandedFile();
    // The path starts at the root of the scene with tool, the holding object named after the file,
    // which is there because this model has two roots.
    m.nodes[0].extras =
        Extras(R"({"components": [{"type": "ModelProbe", "target": "/tool/Turn"}]})");
    const std::vector<std::uint8_t> json = Encode(m, false);
    // The opening brace shows that the JSON form was really written and not the binary one.
    ASSERT_EQ(json.front(), '{');

    Scene background;
    // Makes sure the scene passed to the load is not the current one. Otherwise the test could not
    // tell whether the argument was obeyed.
    current.MakeCurrent();
    GameObject* holder =
        LoadModelFromMemory(json.data(), json.size(), "tool.gltf", nullptr, &background);
    EXPECT_EQ(holder->scene(), &background);
    // No object may have strayed into the current scene, not even the holder.
    EXPECT_EQ(current.objectCount(), 0u);
    GameObject* wall = holder->transform()->Find("Wall")->gameObject();
    EXPECT_EQ(wall->GetComponent<ModelProbe>()->target.get(),
              holder->transform()->Find("Turn")->gameObject())
        << "scene paths are looked up in that scene";
    EXPECT_EQ(wall->GetComponent<MeshFilter>()->sharedMesh()->triangleCount(), 2);
}

// The worker that reads a model ahead also checks its meshes; the load must then report
// what it reports without a prefetch, when it loads, not when the worker ran.
TEST(ModelFile, AMeshCheckedAheadReportsAtTheLoadAsOneCheckedThen) {
    Scene scene;
    const testing_support::TempFolder dir;
    const std::string path = (dir.path() / "shoe.glb").string();
    // The indices start at byte 80 and take two bytes each, so byte 84 is the low byte of the
    // third. It turns the index 2 into 9, though the mesh has four vertices.
    const struct {
        const char* what;
        std::function<void(tinygltf::Model&)> edit;
    } cases[] = {
        {"sound", [](tinygltf::Model&) {}},
        {"a primitive of points", [](tinygltf::Model& m) { m.meshes[0].primitives[0].mode = 0; }},
        {"index past the vertices", [](tinygltf::Model& m) { m.buffers[0].data[84] = 9; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tinygltf::Model m = RightHandedFile();
        c.edit(m);
        const std::vector<std::uint8_t> bytes = Encode(m);
        // The stream is a temporary that closes with this statement, so the whole file is written
        // before either load opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Loads the file with or without a prefetch and returns the exception's text, empty if
        // there was none, together with all that was logged. Two runs can then be compared in one
        // step.
        auto outcome = [&](bool ahead) {
            LogCapture log;
            if (ahead) PrefetchModel(path);
            std::string thrown;
            try {
                LoadModel(path);
            } catch (const std::runtime_error& e) {
                thrown = e.what();
            }
            return std::pair(thrown, log.texts());
        };
        // The plain load runs first and sets what the prefetched one has to match.
        const auto checkedThen = outcome(false);
        EXPECT_EQ(outcome(true), checkedThen);
        // Of the three, just the bad index makes the load throw. A primitive of points does not
        // stop the file from loading.
        EXPECT_EQ(checkedThen.first.empty(), std::string(c.what) != "index past the vertices");
    }
}

TEST(ModelFile, BrokenFilesThrowNamingTheFileAndLeaveNothingBehind) {
    Scene scene;
    const std::vector<std::uint8_t> good = Encode(RightHandedFile());
    // Each case starts from a fresh sound model and spoils one thing, so the failure can be put
    // down to that change alone.
    auto broken = [](std::function<void(tinygltf::Model&)> edit) {
        tinygltf::Model m = RightHandedFile();
        edit(m);
        return Encode(m);
    };
    // The edits aim just outside what the model holds: 400 positions of 12 bytes need 4800 where
    // the view has 48, node 7 is asked for among three, and Tip names its own parent as its child.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"not a model", {'h', 'e', 'l', 'l', 'o'}},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"accessor past its buffer",
         broken([](tinygltf::Model& m) { m.accessors[0].count = 400; })},
        {"index past the vertices", broken([](tinygltf::Model& m) { m.buffers[0].data[84] = 9; })},
        {"missing node", broken([](tinygltf::Model& m) { m.nodes[1].children = {7}; })},
        {"node in a cycle", broken([](tinygltf::Model& m) { m.nodes[2].children = {1}; })},
        {"node twice", broken([](tinygltf::Model& m) {
             // Tip is listed twice under Turn. A node may have one place in the tree, so this is
             // refused like a cycle.
             m.nodes[1].children = {2, 2};
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted before the load, so that objects made before the fault was found, and not
        // removed again, show up below.
        const std::size_t before = scene.objectCount();
        try {
            Load(c.bytes, "bad.glb");
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            // The message must begin with the file's name: the search from the back is limited to
            // position 0, so a match further on does not count.
            EXPECT_EQ(std::string(e.what()).rfind("bad.glb: ", 0), 0u) << e.what();
        }
        EXPECT_EQ(scene.objectCount(), before);
    }
}

}  // namespace
