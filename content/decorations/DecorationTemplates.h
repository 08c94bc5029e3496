// DecorationTemplates: one template object per decoration of the catalogue, named by
// the decoration's name, as the placement code clones them:
//
//   <name>                 AccessoriesDescription (idOfAccessoires, typeOfAccessories),
//                          when the program links the game's decorations module
//     Mesh                 layer 10: MeshFilter, MeshRenderer (switched off; a placed
//                          copy switches it on), BoxCollider round the shape, and an
//                          Animation with the pop-in clip "AccessoriesShow"
//
// Rhinestones are faceted gems drawn with "RhinestoneMaterial" (a placed copy takes a
// copy of the scene's rhinestone material tinted by its palette colour); ribbons are
// bows, knots and rosettes in the accessory slot's "ShoeAccessoryMaterial". Meshes are
// in the engine's left-handed frame and face -z: placement turns a decoration's +z into
// the surface it sits on.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class AnimationClip;
class GameObject;
class Transform;
}  // namespace engine

namespace content {
struct ModelNode;
}

namespace content::decor {

inline constexpr const char* kRhinestoneMaterial = "RhinestoneMaterial";
inline constexpr const char* kRibbonMaterial = "ShoeAccessoryMaterial";
inline constexpr const char* kShowClip = "AccessoriesShow";
inline constexpr const char* kDescription = "AccessoriesDescription";
inline constexpr int kDecorationLayer = 10;

// One "decoration" element of the decorations catalogue.
struct DecorationRecord {
    std::string kind;  // "ribbons" or "rhinestones"
    std::string name;
    int id = 0;
    int idOfColor = 0;  // rhinestones: palette colour
};

// Reads the "ribbons" and "rhinestones" sections of the catalogue file. Throws
// std::runtime_error naming the file and element when it is unreadable.
std::vector<DecorationRecord> ReadDecorations(const std::string& path);
// Palette colours by id from the colours catalogue (0..1 components).
std::map<int, engine::Color> ReadPalette(const std::string& path);

struct DecorationOptions {
    // The shoe model's scale: one unit is 10 cm.
    float unitsPerCentimetre = 0.1f;
    // Where the templates wait, under their parent. Their colliders are live (a clone
    // keeps what its template has), so they sit well below the stand, out of reach of
    // any touch ray through the picture.
    engine::Vector3 parking{0, -10, 0};
};

// The mesh of one decoration, by kind and name, and the material name it is drawn with.
struct DecorationMesh {
    std::shared_ptr<engine::Mesh> mesh;
    std::string material;
};
DecorationMesh BuildDecorationMesh(const DecorationRecord& record,
                                   const DecorationOptions& options = {});

// The pop-in clip played on a decoration's "Mesh" child when it is placed: it grows
// from nothing past its size and settles, in a quarter of a second.
std::shared_ptr<engine::AnimationClip> CreateShowClip();

// One template per distinct name (the first record of a name gives its id and kind),
// in catalogue order, added under `decorations` (the scene's "Decorations" node).
void AddDecorationTemplates(ModelNode& decorations, const std::vector<DecorationRecord>& records,
                            const DecorationOptions& options = {});
// The same as live scene objects under `parent`; returns the roots in order. The show
// clip is added to each template's Animation directly, so the templates work without
// a scene file that defines it.
std::vector<engine::GameObject*> BuildDecorationTemplates(
    engine::Transform* parent, const std::vector<DecorationRecord>& records,
    const DecorationOptions& options = {});

}  // namespace content::decor
