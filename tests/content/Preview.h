// Preview: a tiny software rasteriser for looking at generated parts without a GPU.
// Shades each slot material in its own colour so slot areas can be told apart.
#pragma once

#include <string>
#include <vector>

#include "content/generator/ModelNode.h"

namespace content::test {

struct PreviewView {
    float yawDegrees = 0;    // turn about the vertical axis
    float pitchDegrees = 0;  // look down
    int width = 640, height = 400;
};

// Draws the meshes of `nodes` (in the frame of "Shoes", offset by `lift`) and writes a PNG.
void WritePreview(const std::vector<const ModelNode*>& nodes, engine::Vector3 lift,
                  const PreviewView& view, const std::string& path);

}  // namespace content::test
