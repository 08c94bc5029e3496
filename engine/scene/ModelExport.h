// ModelExport: what the stand shows, as one self-contained glTF 2.0 binary for outside
// viewers (a web page, a phone's AR view), not for LoadModel.
//
// Unlike ModelWriter it writes no engine data: only the mesh objects it is given, each
// material as glTF metallic-roughness with its pictures embedded (PNG), no extras but the
// asset's. Two steps, so the slow one can leave the main thread:
//
//   ModelExport e = ModelExport::Capture(groups, settings);  // main thread: copies meshes
//   std::vector<std::uint8_t> glb = e.Encode();              // any thread: PNGs and file
//
// Axes are glTF's (right-handed): our z is mirrored as ModelWriter does (Gltf.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Material;
class Texture2D;
class Transform;

// How a material reads outside: the caller's translation of its shader's properties.
struct ExportLook {
    std::string name;
    Color baseColor{1, 1, 1, 1};  // linear; multiplies the texture
    float metallic = 0;
    float roughness = 1;
    // Pictures the export owns (copies): base colour in sRGB (alpha cuts holes when
    // `cutout`), the tangent-space normal map; null for none.
    std::shared_ptr<const Texture2D> baseColorTexture;
    std::shared_ptr<const Texture2D> normalTexture;
    Vector2 tiling{1, 1};  // of both pictures, written into the texture coordinates
    bool cutout = false;   // alpha below 0.5 is a hole
};

// One top node: the objects under `frame` placed as they stand there, the node itself at
// `placement` (our axes; a mirror is a negative scale).
struct ExportGroup {
    std::string name;
    Matrix4 placement{1};
    const Transform* frame = nullptr;
    std::vector<const GameObject*> objects;  // each written with its own mesh only
};

struct ExportSettings {
    std::string generator = "Heelcraft";
    std::string copyright;
    // Written as the asset's extras, as texts.
    std::vector<std::pair<std::string, std::string>> extras;
    // The look of each material drawn; called once per material, on the capturing thread.
    std::function<ExportLook(const Material&)> lookOf;
    // Pictures larger than this are halved until they fit (file size).
    int maxTextureSide = 512;
};

class ModelExport {
public:
    // Throws std::invalid_argument when settings.lookOf is missing.
    static ModelExport Capture(const std::vector<ExportGroup>& groups,
                               const ExportSettings& settings);
    // The .glb; throws std::runtime_error when it cannot be encoded.
    std::vector<std::uint8_t> Encode() const;

    int meshCount() const { return static_cast<int>(parts_.size()); }

    struct Part;  // one mesh object, copied
    struct Group {
        std::string name;
        Matrix4 placement{1};
        std::vector<int> parts;
    };

private:
    ExportSettings settings_;
    std::vector<ExportLook> looks_;
    std::vector<std::shared_ptr<const Part>> parts_;
    std::vector<Group> groups_;
};

}  // namespace engine
