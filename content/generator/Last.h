// Last: the foot-shaped form every upper, sole and heel is built on.
//
// The surface is swept along s (0 at the toe tip, 1 at the back of the heel) through
// vertical cross-sections parametrised by t: 0 at the inner (medial, -z) edge of the
// footprint, 0.5 over the top, 1 at the outer (lateral, +z) edge. The bottom line
// rises from the ball to the heel seat by the heel height; a pointed last only differs
// in front of the ball, so everything behind it fits both toes. A right shoe: the toe
// points to -x, the outer side is +z.
#pragma once

#include "content/generator/Curve.h"
#include "content/generator/ShoeScale.h"

namespace content {

struct LastParams {
    float rise = 1.0f;        // heel seat above the ball
    float toeSpring = 0.05f;  // toe tip above the ball
    float ballY = 0.0f;       // insole height under the ball
    bool pointy = false;
};

LastParams MakeLastParams(const HeelHeight& height, bool pointy);

class Last {
public:
    explicit Last(const LastParams& params);

    static constexpr float kBallS = 0.30f;
    static constexpr float kSeatS = 0.80f;
    static constexpr float kBreastS = 0.74f;  // front of the heel

    const LastParams& params() const { return p_; }
    Vector3 Point(float s, float t) const;
    Vector3 Normal(float s, float t) const;
    // Footprint edge at the insole, t = 0 (inner) or 1 (outer).
    Vector3 Feather(float s, bool outer) const { return Point(s, outer ? 1.0f : 0.0f); }

    float X(float s) const;
    float CenterZ(float s) const;
    float HalfWidth(float s, bool outer) const;
    float Bottom(float s) const;  // insole line
    float Depth(float s) const;   // vertical depth of the section
    float Slope(float s) const;   // dy/dx of the bottom line
    // t where the inner (outer) side of section s is h above the bottom; the top
    // (0.5) when the section is lower than h.
    float TAtHeight(float s, float h, bool outer) const;
    // How far the back of section s leans forward at h above the bottom: the heel's
    // curve in toward the ankle, so a counter hugs the heel rather than standing up
    // like a wall.
    float HeelCurve(float s, float h) const;
    float length() const { return X(1) - X(0); }

private:
    Vector3 SideNormal(float s, float t) const;

    LastParams p_;
    float lengthPlan_;
    float xHeel_;
    Profile inner_, outer_, depth_;
};

}  // namespace content
