#version 300 es
// A material card's thumbnail. The diffuse texture holds no colours of its own (R picks
// between the player's two colours), so the card shows it in two fixed showcase colours.
// The light is fixed in the card's plane: every card looks the same wherever the ring
// turns it, whatever lights the shoe.
precision mediump float;

uniform sampler2D _MainTex;  // removed for one-colour materials: white, the second colour
uniform sampler2D _BumpMap;
uniform float _Shininess;

in vec2 v_MainUV;
in vec2 v_BumpUV;
in vec2 v_CardUV;

out vec4 fragColor;

const vec3 kFirstColor = vec3(0.70, 0.20, 0.33);   // rose
const vec3 kSecondColor = vec3(0.86, 0.80, 0.76);  // champagne, also fair for metals
const vec3 kBacking = vec3(0.10, 0.09, 0.10);      // shows through the holes of lace
const vec3 kLight = vec3(-0.42, 0.52, 0.74);       // from the upper left, towards the viewer
// The card's corners are rounded like the frame behind it (UI/Card at 1.06 times the
// size: a radius of 0.22 less the frame's 0.03 border).
const float kCorner = 0.19;

void main() {
    vec2 corner = max(abs(v_CardUV - 0.5) - (0.5 - kCorner), 0.0);
    if (length(corner) > kCorner) discard;
    vec4 t = texture(_MainTex, v_MainUV);
    vec3 albedo = mix(kFirstColor, kSecondColor, t.r) * t.g;
    vec3 n = normalize(texture(_BumpMap, v_BumpUV).xyz * 2.0 - 1.0);
    float s = clamp(_Shininess, 0.0, 1.0);

    vec3 l = normalize(kLight);
    float h = max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0);
    float specular = pow(h, exp2(3.0 + 7.0 * s)) * (0.03 + 1.4 * s * s) * t.b;
    // A softbox above, caught by the slopes of the relief that face up: glossy cards
    // sparkle, matte ones do not.
    float r = reflect(vec3(0.0, 0.0, -1.0), n).y;
    float studio = (0.15 + 0.5 * smoothstep(-0.2, 0.4, r)) * s * s * t.b;

    vec3 color = albedo * (0.38 + 0.72 * max(dot(n, l), 0.0)) + vec3(specular + studio);
    fragColor = vec4(mix(kBacking, color, step(0.5, t.a)), 1.0);
}
