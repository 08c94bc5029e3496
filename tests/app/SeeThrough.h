// SeeThrough: finds where the backdrop shows through a picture of the shoe — slits and
// pinholes, the backdrop enclosed by the shoe and nowhere wider than a few pixels.
// Openings wider than that (between sandal straps) are the design's; the backdrop round
// the outline reaches the picture's edge and is no hole.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

struct SeeThroughHole {
    int x = 0, y = 0;  // its deepest pixel (rows from the bottom, as pictures are read)
    int pixels = 0;
    int width = 0;  // across its widest place, in pixels
};

// `backdrop` holds one byte a pixel, rows from the bottom: nonzero where the backdrop
// shows. Holes no wider than `narrowest` pixels anywhere are returned.
std::vector<SeeThroughHole> FindSeeThroughHoles(const std::vector<std::uint8_t>& backdrop,
                                                int width, int height, int narrowest);

}  // namespace testing_support
