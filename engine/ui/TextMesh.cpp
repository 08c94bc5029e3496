/*
 * Turns a string into a coloured, textured mesh for the 3D scene, using the same glyph atlas as
 * the UI labels. Setters and public fields only hold values; Rebuild(), called from Awake() and
 * each LateUpdate(), compares them with the key of the last build and returns early when nothing
 * differs. Otherwise it lays the text out, shifts it so that the anchor lies at the origin, groups
 * triangles by atlas page and hands mesh and materials to the object's MeshFilter and
 * MeshRenderer.
 */
#include "engine/ui/TextMesh.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/ui/Text.h"

namespace engine {

TextMesh::TextMesh() { SetFontName("regular"); }

// A copy builds its own mesh; sharing one would let one label repaint another.
TextMesh::TextMesh(const TextMesh& other)
    : Component(other),
      fontSize(other.fontSize),
      characterSize(other.characterSize),
      lineSpacing(other.lineSpacing),
      anchor(other.anchor),
      alignment(other.alignment),
      richText(other.richText),
      bidi(other.bidi),
      color(other.color),
      text_(other.text_),
      fontName_(other.fontName_),
      font_(other.font_) {}

void TextMesh::SetText(std::string text) { text_ = std::move(text); }

void TextMesh::SetFontName(std::string name) {
    font_ = name.empty() ? nullptr : FontLibrary::Get(name);
    fontName_ = std::move(name);
}

void TextMesh::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    fontName_ = font_ ? font_->name() : std::string();
}

void TextMesh::Awake() {
    // Both components must exist before Rebuild(), which passes its results only to those it
    // finds.
    if (!GetComponent<MeshFilter>()) gameObject()->AddComponent<MeshFilter>();
    if (!GetComponent<MeshRenderer>()) gameObject()->AddComponent<MeshRenderer>();
    dirty_ = true;
    Rebuild();
}

void TextMesh::Rebuild() {
    // Holds each input of the mesh, so a new field that affects the look belongs here too. The
    // atlas generation is included because the stored texture coordinates are tied to it.
    const Key key{text_,
                  font_.get(),
                  fontSize,
                  characterSize,
                  lineSpacing,
                  anchor,
                  alignment,
                  richText,
                  bidi,
                  color,
                  Text::atlas().generation()};
    // The flag forces the first build even if the key happens to equal a default one.
    if (!dirty_ && key == built_) return;
    built_ = key;
    dirty_ = false;
    if (!mesh_) {
        // Made once and refilled on later builds, so holders of the pointer see the new text.
        mesh_ = std::make_shared<Mesh>();
        mesh_->SetName("TextMesh " + name());
    }
    mesh_->Clear();
    bounds_ = {};
    missing_ = 0;

    TextLayoutResult layout;
    // Without a font or text the layout stays empty but the code below still runs, which replaces
    // the old label with an empty mesh.
    if (font_ && !text_.empty()) {
        TextSettings s;
        s.font = font_;
        // At least 1, which also keeps the division for pixelScale valid.
        s.size = static_cast<float>(std::max(1, fontSize));
        s.color = color;
        // Only the horizontal part goes to the layout; the vertical placement comes from the
        // anchor below.
        s.alignment = alignment == Alignment::Center  ? TextAnchor::UpperCenter
                      : alignment == Alignment::Right ? TextAnchor::UpperRight
                                                      : TextAnchor::UpperLeft;
        s.wrap = false;
        s.lineSpacing = lineSpacing;
        s.richText = richText;
        s.bidi = bidi;
        // Sharp enough for a label that fills a good part of the screen.
        s.pixelScale = std::max(1.0f, 48.0f / s.size);
        layout = LayoutText(text_, s, Text::atlas());
        missing_ = layout.missingGlyphs;
    }
    // The block: lines side by side around x = 0 (as aligned), from y = 0 down.
    float x0 = 0, x1 = 0;
    for (const TextLine& l : layout.lines) {
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x + l.width);
    }
    const float h = layout.preferredHeight;
    const int a = static_cast<int>(anchor);
    // The anchor number splits into column (a % 3) and row (a / 3). For MiddleCenter, 4, both are
    // 1: a block from x -40 to 40 and 20 high gives ax 0 and ay 10, and with characterSize 1 the
    // bounds become (-4, -1) with size 8 by 2.
    const float ax = x0 + (x1 - x0) * 0.5f * static_cast<float>(a % 3);
    const float ay = h * 0.5f * static_cast<float>(a / 3);
    const float k = characterSize * 0.1f;
    bounds_ = {(x0 - ax) * k, (ay - h) * k, (x1 - x0) * k, h * k};

    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    // Ordered by page, so submeshes and materials are numbered in the same order. Each page gets
    // one entry even if its quads are scattered through the text.
    std::map<int, std::vector<std::uint32_t>> byPage;
    for (const GlyphQuad& q : layout.quads) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const float l = (q.rect.xMin() - ax) * k, r = (q.rect.xMax() - ax) * k;
        // Layout y runs down and mesh y runs up, hence the subtraction from ay.
        const float t = (ay - q.rect.yMin()) * k, b = (ay - q.rect.yMax()) * k;
        vertices.insert(vertices.end(), {{l, b, 0}, {l, t, 0}, {r, t, 0}, {r, b, 0}});
        uvs.insert(uvs.end(), {{q.uv.xMin(), q.uv.yMax()},
                               {q.uv.xMin(), q.uv.yMin()},
                               {q.uv.xMax(), q.uv.yMin()},
                               {q.uv.xMax(), q.uv.yMax()}});
        colors.insert(colors.end(), 4, q.color);
        auto& tris = byPage[q.page];
        for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) tris.push_back(base + i);
    }
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetUVs(std::move(uvs));
    mesh_->SetColors(std::move(colors));
    // An empty text still keeps one submesh, with no triangles set.
    mesh_->SetSubMeshCount(std::max(1, static_cast<int>(byPage.size())));
    std::vector<std::shared_ptr<Material>> materials;
    int sub = 0;
    for (auto& [page, tris] : byPage) {
        mesh_->SetTriangles(std::move(tris), sub);
        // Materials belong to this label and are kept between builds, indexed by submesh and not
        // by page: pages 0 and 2 use materials 0 and 1. The local list holds just those needed
        // now.
        if (static_cast<int>(materials_.size()) <= sub) {
            auto m = std::make_shared<Material>("TextMesh", Shader::Find("UnlitTransparent"));
            m->SetColor("_Color", Colors::white);
            materials_.push_back(std::move(m));
        }
        materials_[static_cast<std::size_t>(sub)]->SetMainTexture(Text::PageTextureShared(page));
        materials.push_back(materials_[static_cast<std::size_t>(sub)]);
        ++sub;
    }
    mesh_->RecalculateBounds();
    // The layout may have added glyphs, and the UI's own upload comes only after the 3D cameras
    // have drawn.
    Text::SyncAtlasTextures();
    if (auto* filter = GetComponent<MeshFilter>()) filter->SetSharedMesh(mesh_);
    if (auto* renderer = GetComponent<MeshRenderer>())
        renderer->SetSharedMaterials(std::move(materials));
}

// Plain fields need no setter here, because the next Rebuild() notices changed values by itself.
ENGINE_REGISTER_COMPONENT(TextMesh, Component) {
    type.Property("text", &TextMesh::text, &TextMesh::SetText);
    type.Property("font", &TextMesh::fontName, &TextMesh::SetFontName);
    type.Field("fontSize", &TextMesh::fontSize);
    type.Field("characterSize", &TextMesh::characterSize);
    type.Field("lineSpacing", &TextMesh::lineSpacing);
    type.Field("anchor", &TextMesh::anchor);
    type.Field("alignment", &TextMesh::alignment);
    type.Field("richText", &TextMesh::richText);
    type.Field("bidi", &TextMesh::bidi);
    type.Field("color", &TextMesh::color);
    type.Method("SetText", &TextMesh::SetText);
}

}  // namespace engine
