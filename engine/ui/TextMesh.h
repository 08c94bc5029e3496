// TextMesh: text placed in the 3D scene (the material cards' prices), laid out by the
// text engine into a mesh on its object's MeshFilter and drawn by its MeshRenderer, so
// enabling or disabling that renderer shows or hides the text.
//
// One font pixel is characterSize / 10 world units. `anchor` says which point of the
// text block sits at the object's origin; `alignment` aligns lines within the block.
// The text faces the -z side, as seen by a camera looking along +z.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Font;
class Material;
class Mesh;

class TextMesh : public Component {
public:
    enum class Alignment { Left = 0, Center = 1, Right = 2 };

    TextMesh();
    TextMesh(const TextMesh& other);

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    std::string fontName() const { return fontName_; }
    void SetFontName(std::string name);
    void SetFont(std::shared_ptr<Font> font);

    int fontSize = 13;
    float characterSize = 1;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    Alignment alignment = Alignment::Left;
    bool richText = true;
    bool bidi = true;  // false: the text is already in display order (pre-shaped Arabic)
    Color color = Colors::white;

    // Rebuilds the mesh now if anything changed (LateUpdate does it every frame).
    void Rebuild();
    // The text block in local units (x right, y up), as last built.
    Rect bounds() const { return bounds_; }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    int missingGlyphs() const { return missing_; }

    void Awake() override;
    void LateUpdate() override { Rebuild(); }

private:
    std::string text_;
    std::string fontName_ = "regular";
    std::shared_ptr<Font> font_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;  // one per atlas page
    Rect bounds_;
    int missing_ = 0;

    struct Key {
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0;
        float characterSize = 0, lineSpacing = 0;
        TextAnchor anchor = TextAnchor::UpperLeft;
        Alignment alignment = Alignment::Left;
        bool richText = true;
        bool bidi = true;
        Color color{0};
        std::uint64_t atlasGeneration = 0;
        bool operator==(const Key&) const = default;
    };
    Key built_;
    bool dirty_ = true;
};

}  // namespace engine
