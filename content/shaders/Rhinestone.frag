#version 300 es
// Rhinestones: a coloured crystal body seen through its facets, a studio reflected in
// them, hard highlights from the lights and a glint that jumps from facet to facet as
// the view turns. Facets are flat (one normal per triangle), so every one of them
// catches the light on its own. Only "_BaseColor" has to be set.
precision highp float;

uniform vec4 _BaseColor;
uniform float _Sparkle;  // extra glint, 0 = the usual amount

uniform vec3 engine_CameraPosition;
uniform int engine_LightCount;
uniform vec3 engine_LightDirection[4];  // towards the light
uniform vec3 engine_LightColor[4];
uniform vec3 engine_Ambient;

in vec3 v_WorldPosition;
in vec3 v_Normal;

out vec4 fragColor;

float Hash(vec3 p) {
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

// A soft-box studio: a big key light above and in front, a fill to the side, a bright
// ceiling and a dark floor.
vec3 Studio(vec3 r) {
    float key = smoothstep(0.72, 0.96, dot(r, normalize(vec3(-0.45, 0.75, -0.5))));
    float fill = smoothstep(0.6, 0.92, dot(r, normalize(vec3(0.8, 0.25, -0.4))));
    float rim = smoothstep(0.7, 0.95, dot(r, normalize(vec3(0.2, 0.35, 0.9))));
    float ceiling = smoothstep(0.2, 0.9, r.y);
    return vec3(0.04) + vec3(2.4 * key + 1.1 * fill + 0.9 * rim + 0.35 * ceiling);
}

vec3 Fire(float h) {
    return clamp(abs(fract(h + vec3(0.0, 0.667, 0.333)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
}

void main() {
    vec3 n = normalize(v_Normal);
    vec3 toEye = normalize(engine_CameraPosition - v_WorldPosition);
    float facing = max(dot(n, toEye), 0.0);
    vec3 base = _BaseColor.rgb;

    // Light bounced inside the stone leaves through each facet at its own brightness,
    // changing as the view moves.
    float facet = Hash(floor(n * 64.0));
    float inner = pow(fract(facet + dot(toEye, n.zxy) * 1.7), 4.0);
    vec3 body = base * (0.22 + 1.9 * inner) * (0.55 + 0.45 * facing);

    vec3 diffuse = engine_Ambient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= engine_LightCount) break;
        vec3 l = normalize(engine_LightDirection[i]);
        float lambert = max(dot(n, l), 0.0);
        diffuse += engine_LightColor[i] * lambert;
        float h = max(dot(n, normalize(l + toEye)), 0.0);
        specular += engine_LightColor[i] * (pow(h, 90.0) * 3.0 + pow(h, 12.0) * 0.15);
    }

    // Reflection of the studio, stronger at grazing angles, with a hint of spectral fire.
    vec3 r = reflect(-toEye, n);
    float fresnel = 0.12 + 0.88 * pow(1.0 - facing, 4.0);
    vec3 mirror = Studio(r) * fresnel * mix(vec3(1.0), Fire(facet * 3.0) * 0.7 + 0.5, 0.35);

    // The glint: a few facets flash white when the view lines up with them.
    float glint = pow(max(sin(facet * 97.0 + dot(toEye, vec3(23.0, 31.0, 17.0))), 0.0), 40.0);
    glint *= (1.2 + _Sparkle) * smoothstep(0.2, 0.7, facing);

    vec3 colour = body * (0.35 + 0.65 * diffuse) + mirror * mix(vec3(1.0), base + 0.35, 0.4) + specular;
    fragColor = vec4(colour + vec3(glint), 1.0);
}
