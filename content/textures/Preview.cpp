/*
 * Turns finished textures into RGB contact sheets. The lit, normal and icon sheets pass Sheet a
 * shading function, which it calls for the pixels of a cell and stores in that cell's place; the
 * stacked shadow sheet writes its pixels itself. Texels are picked through Byte without filtering.
 * The pictures are borrowed pointers, dereferenced directly, so they must be set and outlive the
 * call.
 */
#include "content/textures/Preview.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace content::textures {

namespace {

constexpr int kColumns = 6;

// Gives one channel as 0..1, wrapping past the right and top edges. x and y must not be negative,
// because % keeps the sign.
float Byte(const Image& image, int x, int y, int c) {
    return static_cast<float>(image.at(x % image.width, y % image.height)[c]) / 255.0f;
}

// Lays the cells out in rows of up to six with a 4-pixel dark border. shade(i, x, y) gets pixels
// counted from the cell's own corner. An empty list still makes one blank cell, since the column
// count is a divisor.
template <typename Shade>
Image Sheet(std::size_t count, int cell, Shade shade) {
    const int n = static_cast<int>(count);
    const int columns = std::min(kColumns, std::max(n, 1));
    const int rows = std::max(1, (n + columns - 1) / columns);
    const int gap = 4;
    Image sheet(columns * (cell + gap) + gap, rows * (cell + gap) + gap, 3);
    std::fill(sheet.pixels.begin(), sheet.pixels.end(), std::uint8_t{40});
    for (int i = 0; i < n; ++i) {
        const int ox = gap + (i % columns) * (cell + gap);
        // Image rows run upwards, so the first row of cells takes the highest y: two rows of
        // 256-pixel cells make a height of 524 and start at 264 and 4.
        const int oy = sheet.height - (i / columns + 1) * (cell + gap);
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const glm::vec3 c = shade(i, x, y);
                std::uint8_t* p = sheet.at(ox + x, oy + y);
                for (int k = 0; k < 3; ++k) p[k] = ToByte(c[k]);
            }
    }
    return sheet;
}

}  // namespace

Image LitSheet(const std::vector<PreviewMaterial>& materials, std::array<float, 3> first,
               std::array<float, 3> second, int cell) {
    const glm::vec3 c1(first[0], first[1], first[2]), c2(second[0], second[1], second[2]);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.55f, 0.7f));
    const glm::vec3 half = glm::normalize(light + glm::vec3(0, 0, 1));
    return Sheet(materials.size(), cell, [&](int i, int x, int y) {
        const auto& m = materials[static_cast<std::size_t>(i)];
        // The diffuse width serves both axes and both maps, so they must be square and equal in
        // size. With 512 texels and a 256-pixel cell, tx starts at 384, wraps to 0 at pixel 128
        // and ends at 127.
        const int size = m.diffuse->width;
        // Half a repeat across each cell, shifted so the texture's edges meet in the middle.
        const int tx = (x * size / (2 * cell) + size / 2 + size / 4) % size;
        const int ty = (y * size / (2 * cell) + size / 2 + size / 4) % size;
        const glm::vec3 n =
            glm::normalize(glm::vec3(Byte(*m.normal, tx, ty, 0), Byte(*m.normal, tx, ty, 1),
                                     Byte(*m.normal, tx, ty, 2)) *
                               2.0f -
                           1.0f);
        const float mix = Byte(*m.diffuse, tx, ty, 0), shade = Byte(*m.diffuse, tx, ty, 1);
        const float gloss = Byte(*m.diffuse, tx, ty, 2), alpha = Byte(*m.diffuse, tx, ty, 3);
        const glm::vec3 albedo = (c1 + (c2 - c1) * mix) * shade;
        const float lambert = std::max(0.0f, glm::dot(n, light));
        const float highlight = 0.6f * gloss * std::pow(std::max(0.0f, glm::dot(n, half)), 40.0f);
        const glm::vec3 lit = albedo * (0.3f + 0.8f * lambert) + glm::vec3(highlight);
        const glm::vec3 checker(((x / 16 + y / 16) % 2) ? 0.75f : 0.55f);
        // Opacity is a hard cut: byte 127 (0.498) shows the checker, 128 the material.
        return checker + (lit - checker) * (alpha < 0.5f ? 0.0f : 1.0f);
    });
}

Image NormalSheet(const std::vector<PreviewMaterial>& materials, int cell) {
    return Sheet(materials.size(), cell, [&](int i, int x, int y) {
        const Image& n = *materials[static_cast<std::size_t>(i)].normal;
        // A cell spans the whole repeat here, so a 512-texel map in 256 pixels skips every second
        // texel.
        const int tx = (x * n.width / cell) % n.width, ty = (y * n.height / cell) % n.height;
        return glm::vec3(Byte(n, tx, ty, 0), Byte(n, tx, ty, 1), Byte(n, tx, ty, 2));
    });
}

Image IconSheet(const std::vector<const Image*>& icons,
                const std::vector<std::array<float, 3>>& tints) {
    // The first icon sets the cell size: a smaller one repeats through Byte's wrapping, a larger
    // one is cropped. tints needs an entry for each icon.
    const int cell = icons.empty() ? 1 : icons.front()->width;
    return Sheet(icons.size(), cell, [&](int i, int x, int y) {
        const Image& icon = *icons[static_cast<std::size_t>(i)];
        const auto& t = tints[static_cast<std::size_t>(i)];
        const float a = Byte(icon, x, y, 3);
        const glm::vec3 c(Byte(icon, x, y, 0) * t[0], Byte(icon, x, y, 1) * t[1],
                          Byte(icon, x, y, 2) * t[2]);
        const glm::vec3 bg(0.5f);
        return bg + (c - bg) * a;
    });
}

Image ShadowSheet(const std::vector<const Image*>& shadows) {
    const int w = shadows.empty() ? 1 : shadows.front()->width;
    const int h = shadows.empty() ? 1 : shadows.front()->height;
    Image sheet(w, h * static_cast<int>(shadows.size()), 3);
    for (std::size_t i = 0; i < shadows.size(); ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float a = Byte(*shadows[i], x, y, 3);
                // Counting from the end puts the first shadow at the top.
                std::uint8_t* p = sheet.at(x, static_cast<int>(shadows.size() - 1 - i) * h + y);
                p[0] = p[1] = p[2] = ToByte(0.92f * (1.0f - a));
            }
    return sheet;
}

}  // namespace content::textures
