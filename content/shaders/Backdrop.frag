#version 300 es
precision highp float;

uniform vec4 _Color;

in vec3 v_Light;

out vec4 fragColor;

void main() { fragColor = vec4(_Color.rgb * v_Light, _Color.a); }
