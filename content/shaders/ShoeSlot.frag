#version 300 es
// The shoe's slot materials. The diffuse texture is data: R says where the second colour
// shows, G shades the mixed colour, B masks the gloss, A cuts the holes of lace. Kept
// lean: the whole shoe fills much of a 1080p screen in software rendering, so whatever
// depends on the material alone comes worked out from the vertex shader.
// cut: _Diffuse
precision highp float;

uniform sampler2D _Diffuse;
uniform vec4 _Diffuse_ST;
uniform sampler2D _Normal;
uniform vec4 _Normal_ST;
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform vec4 _Color;      // showcase tint of the whole slot; white when unset
uniform vec4 _SpecColor;  // showcase tint of the highlight; white when unset

uniform int engine_LightCount;
uniform vec3 engine_LightDirection[4];  // towards the light, normalised
uniform vec3 engine_LightColor[4];
uniform vec3 engine_Ambient;

in vec3 v_ToCamera;
in vec3 v_Normal;
in vec4 v_Tangent;
in vec2 v_UV;
flat in vec4 v_Gloss;  // highlight exponent, highlight strength, shininess squared, shininess
flat in vec4 v_Metal;  // metallic, share of diffuse light, rim sheen, flash

out vec4 fragColor;

// The engine compiles the shader for the lights there are, so the loop unrolls.
#ifndef ENGINE_LIGHT_COUNT
#define ENGINE_LIGHT_COUNT engine_LightCount
#endif

void main() {
    vec4 t = texture(_Diffuse, v_UV * _Diffuse_ST.xy + _Diffuse_ST.zw);
#ifndef ENGINE_NO_CUT
    if (t.a < 0.5) discard;
#endif
    vec3 albedo = mix(_Color1.rgb, _Color2.rgb, t.r) * t.g * _Color.rgb;

    vec3 n = normalize(v_Normal);
    vec3 tg = normalize(v_Tangent.xyz - n * dot(n, v_Tangent.xyz));
    vec3 bt = cross(n, tg) * v_Tangent.w;
    vec3 bump = texture(_Normal, v_UV * _Normal_ST.xy + _Normal_ST.zw).xyz * 2.0 - 1.0;
    n = normalize(tg * bump.x + bt * bump.y + n * bump.z);
    vec3 v = normalize(v_ToCamera);
    float nv = max(dot(n, v), 0.0);

    float s = v_Gloss.w;
    float metal = v_Metal.x;
    vec3 specTint = mix(vec3(1.0), albedo * 1.5 + 0.1, metal) * _SpecColor.rgb;

    vec3 diffuse = engine_Ambient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < ENGINE_LIGHT_COUNT; ++i) {
        vec3 l = engine_LightDirection[i];
        float lambert = max(dot(n, l), 0.0);
        diffuse += engine_LightColor[i] * lambert;
        vec3 lv = l + v;
        float h = max(dot(n, lv), 0.0) * inversesqrt(dot(lv, lv));
        specular += engine_LightColor[i] * (pow(h, v_Gloss.x) * min(lambert * 4.0, 1.0));
    }
    specular *= v_Gloss.y * t.b;

    // A studio around the shoe: dim floor, bright sky and a softbox overhead that
    // glossy surfaces mirror sharply and rough ones only as a blur. Dielectrics reflect
    // it mostly at grazing angles (fresnel); metals everywhere, in their own colour.
    vec3 r = reflect(-v, n);
    float sky = smoothstep(-0.2, 0.9, r.y);
    float box = smoothstep(0.35, 0.5, r.y) * (1.0 - smoothstep(0.8, 0.95, r.y));
    vec3 studio = engine_Ambient * mix(1.4, 0.4 + 1.2 * sky + 2.5 * box, v_Gloss.z);
    float grazing = 1.0 - nv;
    float fresnel = grazing * grazing * grazing * grazing;
    float reflectance = mix(mix(0.06, 1.0, fresnel) * s, 0.9, metal) * t.b;
    // Matte surfaces catch a little light on their edges instead: leather and suede
    // read by their rims.
    vec3 sheen = albedo * engine_Ambient * (fresnel * v_Metal.z);

    vec3 color = albedo * diffuse * v_Metal.y + sheen +
                 (specular + studio * reflectance) * specTint;
    fragColor = vec4(mix(color, vec3(1.0), v_Metal.w), 1.0);
}
