#version 300 es
// Rhinestones: flat-faceted gems; the facet normals come straight from the mesh.
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Tangent;
layout(location = 3) in vec2 a_UV;

uniform mat4 engine_Model;
uniform mat3 engine_NormalMatrix;
uniform mat4 engine_ViewProjection;

out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec4 v_Tangent;
out vec2 v_UV;

void main() {
    vec4 world = engine_Model * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = engine_NormalMatrix * a_Normal;
    v_Tangent = vec4(mat3(engine_Model) * a_Tangent.xyz, a_Tangent.w);
    v_UV = a_UV;
    gl_Position = engine_ViewProjection * world;
}
