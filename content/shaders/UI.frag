#version 300 es
// queue: transparent
precision mediump float;

uniform sampler2D _MainTex;

in vec2 v_UV;
in vec4 v_Color;

out vec4 fragColor;

void main() {
#ifdef ENGINE_UNTEXTURED
    // A plain colour: the white texture's sample would change nothing.
    fragColor = v_Color;
#else
    fragColor = texture(_MainTex, v_UV) * v_Color;
#endif
}
