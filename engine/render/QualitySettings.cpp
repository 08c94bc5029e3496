/*
 * Keeps the process-wide quality values in one static record; each setter first forces its input
 * into range, and only a real change bumps the generation by which GPU copies find themselves
 * stale.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

namespace {
struct Quality {
    int textureLimit = 0;
    int antiAliasing = 0;
    unsigned generation = 1;
};
Quality& Q() {
    static Quality q;
    return q;
}
}  // namespace

int QualitySettings::masterTextureLimit() { return Q().textureLimit; }
void QualitySettings::SetMasterTextureLimit(int limit) {
    limit = std::clamp(limit, 0, 8);
    if (limit == Q().textureLimit) return;
    Q().textureLimit = limit;
    ++Q().generation;
}
int QualitySettings::antiAliasing() { return Q().antiAliasing; }
void QualitySettings::SetAntiAliasing(int samples) {
    // Rounds down to a supported count: 8 gives 4, 3 gives 2, 1 or less gives 0.
    samples = samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
    if (samples == Q().antiAliasing) return;
    Q().antiAliasing = samples;
    ++Q().generation;
}
unsigned QualitySettings::generation() { return Q().generation; }

}  // namespace engine
