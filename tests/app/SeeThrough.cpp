#include "SeeThrough.h"

#include <algorithm>
#include <limits>

namespace testing_support {

std::vector<SeeThroughHole> FindSeeThroughHoles(const std::vector<std::uint8_t>& backdrop, int w,
                                                int h, int narrowest) {
    const auto at = [w](int x, int y) { return static_cast<std::size_t>(y * w + x); };
    // Chessboard distance of each backdrop pixel to the nearest pixel of the shoe; past
    // the picture's edge is backdrop.
    constexpr int kFar = std::numeric_limits<int>::max() / 4;
    std::vector<int> distance(backdrop.size());
    for (std::size_t i = 0; i < backdrop.size(); ++i) distance[i] = backdrop[i] ? kFar : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& d = distance[at(x, y)];
            if (x > 0) d = std::min(d, distance[at(x - 1, y)] + 1);
            if (y > 0) {
                d = std::min(d, distance[at(x, y - 1)] + 1);
                if (x > 0) d = std::min(d, distance[at(x - 1, y - 1)] + 1);
                if (x + 1 < w) d = std::min(d, distance[at(x + 1, y - 1)] + 1);
            }
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int& d = distance[at(x, y)];
            if (x + 1 < w) d = std::min(d, distance[at(x + 1, y)] + 1);
            if (y + 1 < h) {
                d = std::min(d, distance[at(x, y + 1)] + 1);
                if (x + 1 < w) d = std::min(d, distance[at(x + 1, y + 1)] + 1);
                if (x > 0) d = std::min(d, distance[at(x - 1, y + 1)] + 1);
            }
        }

    // Regions of backdrop, joined side by side (a diagonal step is no way through).
    std::vector<int> region(backdrop.size(), -1);
    std::vector<SeeThroughHole> holes;
    std::vector<bool> open;  // per region: reaches the edge or is wider than a slit
    std::vector<std::size_t> stack;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (!backdrop[at(x0, y0)] || region[at(x0, y0)] >= 0) continue;
            SeeThroughHole hole;
            bool reachesEdge = false;
            int deepest = 0;
            const int id = static_cast<int>(open.size());
            stack.assign(1, at(x0, y0));
            region[at(x0, y0)] = id;
            while (!stack.empty()) {
                const std::size_t i = stack.back();
                stack.pop_back();
                const int x = static_cast<int>(i % static_cast<std::size_t>(w));
                const int y = static_cast<int>(i / static_cast<std::size_t>(w));
                ++hole.pixels;
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) reachesEdge = true;
                if (distance[i] > deepest) {
                    deepest = distance[i];
                    hole.x = x;
                    hole.y = y;
                }
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : next) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                    const std::size_t j = at(n[0], n[1]);
                    if (!backdrop[j] || region[j] >= 0) continue;
                    region[j] = id;
                    stack.push_back(j);
                }
            }
            // A pixel d from the shoe lies in a gap at most 2d wide.
            hole.width = 2 * deepest;
            open.push_back(reachesEdge || hole.width > narrowest);
            if (!open.back()) holes.push_back(hole);
        }
    // The raster cuts the sharp end of an opening (under a strap leaving the sole) into
    // pieces that touch it, or each other, only at a corner: those are the opening's.
    for (bool grew = true; grew;) {
        grew = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int r = region[at(x, y)];
                if (r < 0 || open[static_cast<std::size_t>(r)]) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const int q = region[at(nx, ny)];
                        if (q >= 0 && open[static_cast<std::size_t>(q)] &&
                            !open[static_cast<std::size_t>(r)]) {
                            open[static_cast<std::size_t>(r)] = true;
                            grew = true;
                        }
                    }
            }
    }
    std::vector<SeeThroughHole> kept;
    for (const SeeThroughHole& hole : holes)
        if (!open[static_cast<std::size_t>(region[at(hole.x, hole.y)])]) kept.push_back(hole);
    return kept;
}

}  // namespace testing_support
