// Curve: smooth profiles from a few key values, and closed outlines in the plane.
//
// A Profile maps a parameter to a value through keys joined by a monotone cubic (no
// overshoot between keys, so a width never turns negative). Outlines are closed
// polygons in the xz plane, resampled evenly for lofting.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace content {

using engine::Vector2;
using engine::Vector3;

class Profile {
public:
    Profile() = default;
    Profile(std::initializer_list<std::pair<float, float>> keys);
    explicit Profile(std::vector<std::pair<float, float>> keys);
    float operator()(float t) const;
    // The same profile with every value multiplied.
    Profile Scaled(float factor) const;

private:
    void Prepare();
    std::vector<float> t_, v_, m_;
};

float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);
float Lerp(float a, float b, float t);

// Points of a closed outline moved to equal spacing, `count` of them, starting at the
// point nearest `start`.
std::vector<Vector2> ResampleClosed(const std::vector<Vector2>& outline, int count,
                                    const Vector2& start);

// Superellipse of half-sizes (rx, ry) and exponent e (2 = ellipse), `count` points
// counter-clockwise from +x.
std::vector<Vector2> Superellipse(float rx, float ry, float e, int count);

}  // namespace content
