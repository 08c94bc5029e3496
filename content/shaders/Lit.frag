#version 300 es
precision highp float;

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform sampler2D _BumpMap;
uniform vec4 _BumpMap_ST;
uniform float _Glossiness;  // strength of the highlight, 0 = none
uniform float _Shininess;   // sharpness of the highlight

uniform vec3 engine_CameraPosition;
uniform int engine_LightCount;
uniform vec3 engine_LightDirection[4];  // towards the light
uniform vec3 engine_LightColor[4];
uniform vec3 engine_Ambient;

in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec4 v_Tangent;
in vec2 v_UV;

out vec4 fragColor;

void main() {
    vec4 albedo = texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw) * _Color;
    vec3 n = normalize(v_Normal);
    vec3 t = normalize(v_Tangent.xyz - n * dot(n, v_Tangent.xyz));
    vec3 b = cross(n, t) * v_Tangent.w;
    vec3 bump = texture(_BumpMap, v_UV * _BumpMap_ST.xy + _BumpMap_ST.zw).xyz * 2.0 - 1.0;
    n = normalize(t * bump.x + b * bump.y + n * bump.z);
    vec3 toEye = normalize(engine_CameraPosition - v_WorldPosition);

    vec3 diffuse = engine_Ambient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= engine_LightCount) break;
        vec3 l = normalize(engine_LightDirection[i]);
        float lambert = max(dot(n, l), 0.0);
        diffuse += engine_LightColor[i] * lambert;
        if (_Glossiness > 0.0 && lambert > 0.0) {
            float h = max(dot(n, normalize(l + toEye)), 0.0);
            specular += engine_LightColor[i] * _Glossiness * pow(h, max(_Shininess, 1.0));
        }
    }
    fragColor = vec4(albedo.rgb * diffuse + specular, albedo.a);
}
