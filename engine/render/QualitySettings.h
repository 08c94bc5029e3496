// QualitySettings: device-wide trade-offs of picture against speed and memory.
#pragma once

namespace engine {

class QualitySettings {
public:
    // 0: textures at full size; 1: every texture at half size; 2: a quarter, ...
    // Textures already on the GPU are sent again at the new size on their next draw.
    static int masterTextureLimit();
    static void SetMasterTextureLimit(int limit);
    // Samples of the screen's multisampling (0 or 1: off, 2, 4). Software rendering pays
    // about 3.6 times for clearing and resolving at 4, so it is off by default.
    static int antiAliasing();
    static void SetAntiAliasing(int samples);
    // Bumped on every change, so GPU copies know when they are stale.
    static unsigned generation();
};

}  // namespace engine
