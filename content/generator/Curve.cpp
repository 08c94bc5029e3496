/*
 * Evaluates smooth one-dimensional curves and produces closed point loops. A Profile sorts
 * nothing: its constructors copy the keys and work out one tangent per key, and evaluation then
 * blends the two keys around the parameter with their tangents. The loop functions are independent
 * of it and return points without repeating the first at the end.
 */
#include "content/generator/Curve.h"

#include <algorithm>
#include <cmath>

namespace content {

Profile::Profile(std::initializer_list<std::pair<float, float>> keys)
    : Profile(std::vector<std::pair<float, float>>(keys)) {}

Profile::Profile(std::vector<std::pair<float, float>> keys) {
    for (auto& [t, v] : keys) {
        t_.push_back(t);
        v_.push_back(v);
    }
    Prepare();
}

// Keys must be strictly increasing in t, because the slopes divide by the gaps between them. With
// fewer than two keys the tangents stay zero.
void Profile::Prepare() {
    // Fritsch-Carlson tangents: monotone between keys.
    const std::size_t n = t_.size();
    m_.assign(n, 0.0f);
    if (n < 2) return;
    std::vector<float> d(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) d[i] = (v_[i + 1] - v_[i]) / (t_[i + 1] - t_[i]);
    m_[0] = d[0];
    m_[n - 1] = d[n - 2];
    // At a peak, valley or flat stretch the slopes on both sides do not share a sign, and a zero
    // tangent keeps the curve from passing the key's value.
    for (std::size_t i = 1; i + 1 < n; ++i)
        m_[i] = (d[i - 1] * d[i] <= 0) ? 0.0f : (d[i - 1] + d[i]) * 0.5f;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (d[i] == 0) {
            m_[i] = m_[i + 1] = 0;
            continue;
        }
        const float a = m_[i] / d[i], b = m_[i + 1] / d[i];
        const float s = a * a + b * b;
        // Tangents too steep for their segment are shortened to a radius of 3. Slopes 1 and 10
        // give tangents 1 and 5.5 on the first segment: s = 31.25, k = 0.537, so they become 0.54
        // and 2.95. Tangents only shrink here, so segments already handled stay within the limit.
        if (s > 9) {
            const float k = 3.0f / std::sqrt(s);
            m_[i] = k * a * d[i];
            m_[i + 1] = k * b * d[i];
        }
    }
}

float Profile::operator()(float t) const {
    if (t_.empty()) return 0;
    if (t <= t_.front()) return v_.front();
    if (t >= t_.back()) return v_.back();
    // Here t lies strictly between the end keys, so the segment i to i + 1 exists. A t equal to an
    // inner key starts its segment and returns that key's value.
    const auto it = std::upper_bound(t_.begin(), t_.end(), t);
    const std::size_t i = static_cast<std::size_t>(it - t_.begin()) - 1;
    const float h = t_[i + 1] - t_[i];
    const float s = (t - t_[i]) / h;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * v_[i] + (s3 - 2 * s2 + s) * h * m_[i] +
           (-2 * s3 + 3 * s2) * v_[i + 1] + (s3 - s2) * h * m_[i + 1];
}

Profile Profile::Scaled(float factor) const {
    Profile p = *this;
    for (auto& v : p.v_) v *= factor;
    // The cubic is linear in values and tangents together, so scaling both gives the exact result
    // without calling Prepare again.
    for (auto& m : p.m_) m *= factor;
    return p;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The edges must differ. SmoothStep(0.15, 0.4, 0.275) has t = 0.5 and returns 0.5.
float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

std::vector<Vector2> ResampleClosed(const std::vector<Vector2>& outline, int count,
                                    const Vector2& start) {
    const std::size_t n = outline.size();
    std::size_t first = 0;
    for (std::size_t i = 1; i < n; ++i)
        if (glm::length(outline[i] - start) < glm::length(outline[first] - start)) first = i;
    std::vector<Vector2> pts;
    // The outline needs at least one point. The starting point is added again at the end so that
    // the closing edge is measured too.
    for (std::size_t i = 0; i <= n; ++i) pts.push_back(outline[(first + i) % n]);
    std::vector<float> acc(pts.size(), 0.0f);
    for (std::size_t i = 1; i < pts.size(); ++i)
        acc[i] = acc[i - 1] + glm::length(pts[i] - pts[i - 1]);
    std::vector<Vector2> out;
    std::size_t j = 0;
    for (int k = 0; k < count; ++k) {
        // Spacing is measured along the outline: a unit square with count 8 puts a point every
        // 0.5. Targets only grow, so j never has to move back.
        const float target = acc.back() * static_cast<float>(k) / static_cast<float>(count);
        while (j + 2 < acc.size() && acc[j + 1] < target) ++j;
        const float seg = acc[j + 1] - acc[j];
        const float f = seg > 0 ? (target - acc[j]) / seg : 0;
        out.push_back(glm::mix(pts[j], pts[j + 1], f));
    }
    return out;
}

std::vector<Vector2> Superellipse(float rx, float ry, float e, int count) {
    std::vector<Vector2> out;
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float c = std::cos(a), s = std::sin(a);
        // Absolute value and copysign are needed because a negative base with a fractional power
        // gives NaN. With e = 4 at 45 degrees, 0.707 becomes 0.841, whose fourth power is 0.5, so
        // both terms add up to 1.
        const float k = 2.0f / e;
        out.emplace_back(rx * std::copysign(std::pow(std::abs(c), k), c),
                         ry * std::copysign(std::pow(std::abs(s), k), s));
    }
    return out;
}

}  // namespace content
