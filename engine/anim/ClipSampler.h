// ClipSampler and PoseBuffer: how Animation and Animator turn a clip at a time into
// values on objects.
//
// A sampler binds its clip's curves to the objects under the animated root once and
// keeps the bindings (as Refs) until Rebind; a copy binds afresh under its own root,
// which is what Instantiate needs. Samples of several clips meet in a PoseBuffer,
// weighted, and are written once per frame, so a crossfade blends instead of fighting.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
struct FieldInfo;

class PoseBuffer {
public:
    void Clear() { entries_.clear(); }
    // Adds `weight` × values to channels offset .. offset+count of one property.
    void Add(Object* target, CurveTarget kind, const FieldInfo* field, int offset, int count,
             const float values[4], float weight);
    // Writes every property: where the weights sum below 1 the rest keeps the current
    // value, above 1 the samples are averaged.
    void Apply();
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        Object* target;
        CurveTarget kind;
        const FieldInfo* field;
        float sum[4];
        float weight[4];
    };
    std::vector<Entry> entries_;
};

class ClipSampler {
public:
    ClipSampler() = default;
    explicit ClipSampler(std::shared_ptr<const AnimationClip> clip);
    ClipSampler(const ClipSampler& other);
    ClipSampler& operator=(const ClipSampler& other);

    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    // Looks the targets up again at the next sample (after the hierarchy changed).
    void Rebind() { bound_ = false; }
    // Adds the clip's values at clip time `time` (already wrapped) to the pose.
    void Sample(GameObject& root, float time, float weight, PoseBuffer& pose);

private:
    struct Binding {
        Ref<Object> target;
        const FieldInfo* field = nullptr;
    };
    void Bind(GameObject& root);

    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Binding> bindings_;  // one per curve
    bool bound_ = false;
};

}  // namespace engine
