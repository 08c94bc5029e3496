/*
 * Describes a render target, with sides raised to at least 1 and samples rounded down to 4, 2 or
 * 1, and keeps one process-wide pointer to the active target.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

namespace {
RenderTexture*& Active() {
    static RenderTexture* active = nullptr;
    return active;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int antiAliasing)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      antiAliasing_(antiAliasing >= 4   ? 4
                    : antiAliasing >= 2 ? 2
                                        : 1) {}

RenderTexture* RenderTexture::active() { return Active(); }
// Takes no ownership: replace the pointer before its texture is destroyed.
void RenderTexture::SetActive(RenderTexture* texture) { Active() = texture; }

}  // namespace engine
