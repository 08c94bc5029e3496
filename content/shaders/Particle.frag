#version 300 es
// queue: transparent
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _TintColor;

in vec2 v_UV;
in vec4 v_Color;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_UV) * _TintColor * v_Color;
}
