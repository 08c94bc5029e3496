#version 300 es
// Particles: every corner of a quad sits at the particle's centre; the corner offset
// (tangent xy), edge length (z) and turn (w, radians) spread it out facing the camera.
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec4 a_Tangent;
layout(location = 3) in vec2 a_UV;
layout(location = 4) in vec4 a_Color;

uniform mat4 engine_Model;
uniform mat4 engine_ViewProjection;
uniform vec3 engine_CameraPosition;

out vec2 v_UV;
out vec4 v_Color;

void main() {
    vec3 center = (engine_Model * vec4(a_Position, 1.0)).xyz;
    vec3 toCamera = engine_CameraPosition - center;
    float distance = length(toCamera);
    toCamera = distance > 1e-6 ? toCamera / distance : vec3(0.0, 0.0, -1.0);
    // Left-handed: right = up x forward, with forward = -toCamera.
    vec3 right = cross(toCamera, vec3(0.0, 1.0, 0.0));
    right = dot(right, right) > 1e-8 ? normalize(right) : vec3(1.0, 0.0, 0.0);
    vec3 up = cross(-toCamera, right);
    float c = cos(a_Tangent.w), s = sin(a_Tangent.w);
    vec2 corner = vec2(c * a_Tangent.x - s * a_Tangent.y, s * a_Tangent.x + c * a_Tangent.y);
    vec3 world = center + (right * corner.x + up * corner.y) * a_Tangent.z;
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = engine_ViewProjection * vec4(world, 1.0);
}
