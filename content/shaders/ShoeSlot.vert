#version 300 es
// The shoe's slot materials: the direction to the camera, world-space normal and tangent
// for the fragment's normal mapping and lighting, and the terms that depend on the
// material alone, worked out once a vertex instead of once a pixel.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Tangent;
layout(location = 3) in vec2 a_UV;

uniform mat4 engine_Model;
uniform mat3 engine_NormalMatrix;
uniform mat4 engine_ViewProjection;
uniform vec3 engine_CameraPosition;

uniform float _Shininess;    // 0 suede .. 1 patent
uniform float _brighten_up;  // 10 while the slot flashes, else 0
uniform float _Metallic;     // 1 on metal parts: the highlight takes the colour

out vec3 v_ToCamera;
out vec3 v_Normal;
out vec4 v_Tangent;
out vec2 v_UV;
flat out vec4 v_Gloss;
flat out vec4 v_Metal;

void main() {
    vec4 world = engine_Model * vec4(a_Position, 1.0);
    v_ToCamera = engine_CameraPosition - world.xyz;
    v_Normal = engine_NormalMatrix * a_Normal;
    v_Tangent = vec4(mat3(engine_Model) * a_Tangent.xyz, a_Tangent.w);
    v_UV = a_UV;
    gl_Position = engine_ViewProjection * world;

    float s = clamp(_Shininess, 0.0, 1.0);
    float metal = clamp(_Metallic, 0.0, 1.0);
    // Sharper and stronger together, so patent gets small bright highlights and suede a
    // faint broad sheen.
    v_Gloss = vec4(exp2(3.0 + 7.0 * s), 0.03 + 1.4 * s * s, s * s, s);
    v_Metal = vec4(metal, 1.0 - 0.75 * metal, 1.2 * (1.0 - s),
                   clamp(_brighten_up * 0.035, 0.0, 1.0));
}
