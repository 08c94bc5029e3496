#version 300 es
// The shoe's ground shadow: a flat picture, no lighting.
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec2 a_UV;

uniform mat4 engine_Model;
uniform mat4 engine_ViewProjection;
uniform vec4 _MainTex_ST;

out vec2 v_UV;

void main() {
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = engine_ViewProjection * (engine_Model * vec4(a_Position, 1.0));
}
