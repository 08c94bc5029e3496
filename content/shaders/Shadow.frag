#version 300 es
// queue: transparent
// Blended over the floor after everything opaque, writing no depth, so it never hides
// the sole that stands in it.
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _Color;  // white when unset

in vec2 v_UV;

out vec4 fragColor;

void main() {
    fragColor = texture(_MainTex, v_UV) * _Color;
}
