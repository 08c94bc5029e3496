#version 300 es
// The showcase's stage pieces, lit, whose colours the finished-design screen blends.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 3) in vec2 a_UV;

uniform mat4 engine_Model;
uniform mat3 engine_NormalMatrix;
uniform mat4 engine_ViewProjection;
uniform vec4 _MainTex_ST;

out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_UV;

void main() {
    vec4 world = engine_Model * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = engine_NormalMatrix * a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = engine_ViewProjection * world;
}
