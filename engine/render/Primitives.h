// Primitives: simple meshes built in code (cube, sphere, plane, quad) for the default
// scene, tests and benchmarks. Front faces wind clockwise seen from outside, as every
// mesh here does; uvs run 0..1 with v up.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

class GameObject;
class Material;
class Transform;

class Primitives {
public:
    // Axis-aligned cube of edge `size` about the origin, 24 vertices (flat faces).
    static std::shared_ptr<Mesh> Cube(float size = 1.0f);
    // UV sphere: `segments` around, `rings` from pole to pole; 2 * segments * (rings - 1)
    // triangles.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Square in the xz plane facing +y, edge `size`, split into divisions^2 cells.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int divisions = 1);
    // Square in the xy plane facing -z (towards a camera looking along +z), edge `size`.
    static std::shared_ptr<Mesh> Quad(float size = 1.0f);

    // An object drawing `mesh` with `material` (MeshFilter + MeshRenderer).
    static GameObject* CreateObject(const char* name, std::shared_ptr<Mesh> mesh,
                                    std::shared_ptr<Material> material,
                                    Transform* parent = nullptr);
};

}  // namespace engine
