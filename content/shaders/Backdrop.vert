#version 300 es
// Backdrop: the studio's smooth floor-to-wall sweep in one colour, lit per vertex by the
// directional lights. Its faces are flat or gently curved, so vertex light matches what a
// per-pixel shader draws there, for a fraction of the cost on a full-screen surface.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;

uniform mat4 engine_Model;
uniform mat3 engine_NormalMatrix;
uniform mat4 engine_ViewProjection;
uniform int engine_LightCount;
uniform vec3 engine_LightDirection[4];  // towards the light
uniform vec3 engine_LightColor[4];
uniform vec3 engine_Ambient;

out vec3 v_Light;

void main() {
    vec3 n = normalize(engine_NormalMatrix * a_Normal);
    vec3 light = engine_Ambient;
    for (int i = 0; i < 4; ++i) {
        if (i >= engine_LightCount) break;
        light += engine_LightColor[i] * max(dot(n, normalize(engine_LightDirection[i])), 0.0);
    }
    v_Light = light;
    gl_Position = engine_ViewProjection * (engine_Model * vec4(a_Position, 1.0));
}
