#version 300 es
// A material card's thumbnail: a flat card, lit in its own plane.
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec2 a_UV;

uniform mat4 engine_Model;
uniform mat4 engine_ViewProjection;
uniform vec4 _MainTex_ST;
uniform vec4 _BumpMap_ST;

out vec2 v_MainUV;
out vec2 v_BumpUV;
out vec2 v_CardUV;

void main() {
    v_MainUV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_BumpUV = a_UV * _BumpMap_ST.xy + _BumpMap_ST.zw;
    v_CardUV = a_UV;
    gl_Position = engine_ViewProjection * (engine_Model * vec4(a_Position, 1.0));
}
