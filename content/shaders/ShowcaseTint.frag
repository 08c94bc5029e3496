#version 300 es
// Texture times "_Color", highlights in "_SpecColor" (its alpha is their strength): the
// two colours the showcase blends toward its own values and back.
precision mediump float;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _SpecColor;
uniform float _Shininess;  // 0 broad .. 1 sharp

uniform vec3 engine_CameraPosition;
uniform int engine_LightCount;
uniform vec3 engine_LightDirection[4];  // towards the light
uniform vec3 engine_LightColor[4];
uniform vec3 engine_Ambient;

in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_UV;

out vec4 fragColor;

void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
    vec3 n = normalize(v_Normal);
    vec3 v = normalize(engine_CameraPosition - v_WorldPosition);
    float exponent = exp2(3.0 + 7.0 * clamp(_Shininess, 0.0, 1.0));
    vec3 diffuse = engine_Ambient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= engine_LightCount) break;
        vec3 l = normalize(engine_LightDirection[i]);
        float lambert = max(dot(n, l), 0.0);
        diffuse += engine_LightColor[i] * lambert;
        if (lambert > 0.0)
            specular += engine_LightColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), exponent);
    }
    fragColor = vec4(albedo.rgb * diffuse + specular * _SpecColor.rgb * _SpecColor.a, albedo.a);
}
