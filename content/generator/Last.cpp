#include "content/generator/Last.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace content {

namespace {
using engine::kPi;
constexpr float kFootLength = 2.5f;
constexpr float kPointExtension = 0.34f;
constexpr float kSectionExponent = 2.7f;  // > 2: a squarer section than an ellipse

// Rounded end of length c: 0 at the end, 1 from c on, vertical tangent at the end.
float RoundEnd(float d, float c) {
    if (d >= c) return 1.0f;
    // The curve is a quarter circle stretched to length c: halfway, u = 0.5 and the result is
    // 0.866. A negative d counts as the end itself.
    const float u = 1.0f - std::max(d, 0.0f) / c;
    return std::sqrt(std::max(0.0f, 1.0f - u * u));
}
}  // namespace

const HeelHeight* FindHeelHeight(std::string_view name) {
    // The result points into the shared table, so the caller does not own it. An unknown name
    // gives null.
    for (auto& h : kHeelHeights)
        if (h.name == name) return &h;
    return nullptr;
}

LastParams MakeLastParams(const HeelHeight& h, bool pointy) {
    LastParams p;
    p.rise = h.rise;
    p.toeSpring = h.toeSpring;
    p.ballY = h.groundNotPlatform() + kSoleThickness;
    p.pointy = pointy;
    return p;
}

Last::Last(const LastParams& params) : p_(params) {
    // A raised heel shortens the footprint: the foot stands at an angle.
    lengthPlan_ = kFootLength - 0.12f * p_.rise;
    // The footprint is centred on kCenterX before any pointed extension. A rise of 1 gives length
    // 2.38 and puts the heel 1.19 behind the centre.
    xHeel_ = kCenterX + lengthPlan_ * 0.5f;
    // The two sides differ: the inner edge peaks at 0.45 near s = 0.28, the outer at 0.43 near
    // 0.30. Both end at 0.27 at the heel so that the back is even.
    inner_ = Profile{{0.0f, 0.30f},  {0.10f, 0.38f},  {0.20f, 0.43f},  {0.28f, 0.45f},
                     {0.36f, 0.43f}, {0.46f, 0.375f}, {0.58f, 0.335f}, {0.70f, 0.315f},
                     {0.82f, 0.30f}, {0.92f, 0.285f}, {1.0f, 0.27f}};
    outer_ = Profile{{0.0f, 0.26f},  {0.10f, 0.33f},  {0.20f, 0.40f}, {0.30f, 0.43f},
                     {0.40f, 0.42f}, {0.50f, 0.385f}, {0.60f, 0.35f}, {0.72f, 0.32f},
                     {0.84f, 0.30f}, {0.92f, 0.285f}, {1.0f, 0.27f}};
    depth_ = Profile{{0.0f, 0.22f},  {0.10f, 0.26f}, {0.20f, 0.31f}, {0.30f, 0.37f}, {0.40f, 0.47f},
                     {0.50f, 0.60f}, {0.60f, 0.76f}, {0.70f, 0.94f}, {0.80f, 1.10f}, {1.0f, 1.25f}};
}

float Last::X(float s) const {
    float x = xHeel_ - (1.0f - s) * lengthPlan_;
    if (p_.pointy) {
        // The square makes the extension start without a kink: nothing from s = 0.42 on, 0.085 at
        // s = 0.21 and the full 0.34 at the tip.
        const float u = std::max(0.0f, 1.0f - s / 0.42f);
        x -= kPointExtension * u * u;
    }
    return x;
}

float Last::CenterZ(float s) const {
    // The toe leans to the big-toe side.
    const float u = std::max(0.0f, 1.0f - s / 0.38f);
    return kCenterZ - (p_.pointy ? 0.10f : 0.05f) * u * u;
}

float Last::HalfWidth(float s, bool outer) const {
    float w = outer ? outer_(s) : inner_(s);
    if (p_.pointy) {
        // Narrows straight into the point instead of rounding off.
        const float c = 0.36f;
        if (s < c) w *= std::pow(s / c, 0.8f);
        w *= Lerp(0.9f, 1.0f, SmoothStep(0.15f, 0.4f, s));
    } else {
        // Both toe shapes reach zero width at s = 0, and the factor below does the same at s = 1,
        // so the surface closes at its ends.
        w *= RoundEnd(s, 0.13f);
    }
    return w * RoundEnd(1.0f - s, 0.11f);
}

float Last::Bottom(float s) const {
    const float y = p_.ballY;
    if (s <= kBallS) {
        const float u = 1.0f - s / kBallS;
        return y + p_.toeSpring * u * u;
    }
    // Midway, at s = 0.55, u is 0.5 and half the rise is reached. Behind kSeatS the clamp keeps
    // the heel seat level.
    const float u = Clamp01((s - kBallS) / (kSeatS - kBallS));
    // Shank: leaves the ball flat and arrives flat on the heel seat.
    const float h = u * u * (3.0f - 2.0f * u);
    return y + p_.rise * h;
}

float Last::Slope(float s) const {
    const float e = 1e-3f;
    // A central difference that becomes one-sided at the ends. X grows with s for both toes, so
    // the divisor is positive for s in [0, 1].
    const float a = std::max(0.0f, s - e), b = std::min(1.0f, s + e);
    return (Bottom(b) - Bottom(a)) / (X(b) - X(a));
}

float Last::Depth(float s) const {
    float d = depth_(s);
    if (p_.pointy) d *= Lerp(0.78f, 1.0f, SmoothStep(0.05f, 0.4f, s));
    d *= RoundEnd(s, p_.pointy ? 0.2f : 0.12f);
    // Sections are vertical: an inclined foot is deeper measured straight up.
    const float slope = Slope(s);
    return d * std::sqrt(1.0f + slope * slope);
}

Vector3 Last::Point(float s, float t) const {
    s = std::clamp(s, 0.0f, 1.0f);
    const float phi = kPi * t;
    // The cosine picks the side, inner while it is not negative, and the sine gives the height.
    // Signs are kept because Normal also samples t slightly outside [0, 1], where the section
    // continues below the bottom line.
    const float c = std::cos(phi), sn = std::sin(phi);
    const float k = 2.0f / kSectionExponent;
    const float side = std::pow(std::abs(c), k);
    const float z = CenterZ(s) + (c >= 0 ? -HalfWidth(s, false) : HalfWidth(s, true)) * side;
    const float y = Bottom(s) + Depth(s) * std::copysign(std::pow(std::abs(sn), k), sn);
    return {X(s) - HeelCurve(s, y - Bottom(s)), y, z};
}

Vector3 Last::Normal(float s, float t) const {
    // At the toe tip and the back of the heel a section is a single line, where the inner
    // and outer halves of a part meet: both take the same normal there, or the leather
    // offset along it opens a slit down the seam.
    if ((s <= 0.0f || s >= 1.0f) && t != 0.5f) {
        const Vector3 n = SideNormal(s, t) + SideNormal(s, 1.0f - t);
        const float len = glm::length(n);
        if (len > 1e-6f) return n / len;
    }
    return SideNormal(s, t);
}

Vector3 Last::SideNormal(float s, float t) const {
    const float e = 1e-3f;
    const float sa = std::clamp(s, 0.004f, 0.996f);
    const Vector3 ds = Point(std::min(1.0f, sa + e), t) - Point(std::max(0.0f, sa - e), t);
    const Vector3 dt = Point(sa, t + e) - Point(sa, t - e);
    Vector3 n = glm::cross(dt, ds);
    const float len = glm::length(n);
    return len > 1e-12f ? n / len : Vector3(0, 1, 0);
}

float Last::HeelCurve(float s, float h) const {
    constexpr float kLean = 0.16f;
    // Points below the bottom line do not lean, and the clamp keeps the square root valid. At s =
    // 1 a height of 1 leans 0.16; up to s = 0.8 there is no lean.
    h = std::max(0.0f, h);
    return kLean * SmoothStep(0.8f, 1.0f, s) * h * std::sqrt(h);
}

float Last::TAtHeight(float s, float h, bool outer) const {
    const float d = Depth(s);
    if (d <= 1e-6f || h >= d) return 0.5f;
    // Undoes the power used in Point, so both must keep the same exponent. At half the depth r is
    // 0.392, which gives t = 0.128 inside and 0.872 outside. A negative height counts as the
    // bottom edge.
    const float r = std::pow(std::max(0.0f, h) / d, kSectionExponent * 0.5f);
    const float t = std::asin(std::min(1.0f, r)) / kPi;
    return outer ? 1.0f - t : t;
}

}  // namespace content
