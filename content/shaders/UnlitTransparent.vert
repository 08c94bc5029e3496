#version 300 es
// Unlit, alpha blended: texture times colour times vertex colour.
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec2 a_UV;
layout(location = 4) in vec4 a_Color;

uniform mat4 engine_Model;
uniform mat4 engine_ViewProjection;
uniform vec4 _MainTex_ST;

out vec2 v_UV;
out vec4 v_Color;

void main() {
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = engine_ViewProjection * (engine_Model * vec4(a_Position, 1.0));
}
