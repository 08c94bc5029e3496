#include "game/materials/ExportLooks.h"

#include <algorithm>

#include "engine/render/ColorSpace.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/materials/SlotLooks.h"

namespace game {

namespace {

using engine::Color;
using engine::Color32;
using engine::Texture2D;

constexpr const char* kRhinestoneMaterial = "RhinestoneMaterial";

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A picture's texels, the picture left as it was: one whose pixels went to the GPU decodes
// again for this read and gives them back after, or each export would leave every picture
// of the design decoded for as long as it is shown (3 MB a 1024 x 1024 picture).
std::vector<Color32> TexelsOf(const Texture2D& t) {
    const bool released = t.pixelsDeferred();
    std::vector<Color32> texels = t.GetPixels32();
    if (released) t.ReleasePixels();
    return texels;
}

// The slot shader's albedo, texel by texel: mix(colour 1, colour 2, R) * G; alpha kept
// where the picture has holes.
std::shared_ptr<const Texture2D> BakeBaseColor(const Texture2D& diffuse, const Color& c1,
                                               const Color& c2, bool& cutout) {
    const std::vector<Color32> in = TexelsOf(diffuse);
    cutout = diffuse.format() == engine::TextureFormat::RGBA32 &&
             std::any_of(in.begin(), in.end(), [](const Color32& p) { return p.a < 128; });
    auto out = std::make_shared<Texture2D>(
        diffuse.width(), diffuse.height(),
        cutout ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24, false);
    std::vector<Color32> pixels(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float t = in[i].r / 255.0f, shade = in[i].g / 255.0f;
        const Color c = (c1 + (c2 - c1) * t) * shade;
        pixels[i] = {Byte(c.r), Byte(c.g), Byte(c.b), cutout ? in[i].a : std::uint8_t(255)};
    }
    out->SetPixels32(pixels);
    return out;
}

std::shared_ptr<const Texture2D> CopyOf(const Texture2D& t) {
    auto copy = std::make_shared<Texture2D>(t.width(), t.height(), t.format(), false);
    copy->SetPixels32(TexelsOf(t));
    return copy;
}

}  // namespace

engine::ExportLook ExportLooks::LookOf(const engine::Material& material) {
    engine::ExportLook look;
    look.name = material.name();
    const std::string slot = SlotLooks::SlotOfMaterial(material.name());
    if (slot.empty()) {
        // A rhinestone is cut glass in its stone's colour; anything else keeps its colour.
        const bool stone = material.name().rfind(kRhinestoneMaterial, 0) == 0;
        look.baseColor = engine::SrgbToLinear(stone ? material.GetColor("_BaseColor")
                                                    : material.GetColor("_Color"));
        look.roughness = stone ? kRhinestoneRoughness : 0.6f;
        return look;
    }
    look.name = slot;
    look.metallic = material.GetFloat("_Metallic") >= 0.5f ? 1.0f : 0.0f;
    look.roughness = std::clamp(1.0f - material.GetFloat("_Shininess"), kMinRoughness, 1.0f);
    look.tiling = material.GetTextureScale("_Diffuse");
    const Color c1 = material.GetColor("_Color1"), c2 = material.GetColor("_Color2");
    if (const auto diffuse = material.GetTexture("_Diffuse")) {
        look.baseColorTexture = BakeBaseColor(*diffuse, c1, c2, look.cutout);
    } else {
        look.baseColor = engine::SrgbToLinear(c1);
    }
    if (const auto normal = material.GetTexture("_Normal")) look.normalTexture = CopyOf(*normal);
    return look;
}

}  // namespace game
