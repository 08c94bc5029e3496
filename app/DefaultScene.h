// DefaultScene: what the executable shows until the game's own scene is wired in: a
// lit, textured cube and sphere on a plane, under a camera and a sun.
#pragma once

namespace app {

// Builds it in the current scene.
void BuildDefaultScene();

}  // namespace app
