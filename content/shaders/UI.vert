#version 300 es
// Screen-space quads of the UI, positions in pixels with y up.
layout(location = 0) in vec2 a_Position;
layout(location = 3) in vec2 a_UV;
layout(location = 4) in vec4 a_Color;

uniform vec2 engine_ScreenSize;

out vec2 v_UV;
out vec4 v_Color;

void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = vec4(a_Position / engine_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
