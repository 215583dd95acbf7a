// Mesh generators: the primitive shapes the renderer knows and a few building blocks for the
// scene's own generated meshes.
//
// Sizes follow the usual game-engine primitives: the cube is 1×1×1 and the sphere 1 across,
// both centred; the cylinder and the capsule are 1 across and 2 high along y, centred; the
// plane is 10×10 in xz facing up; the quad is 1×1 in xy facing -z (towards a camera that
// looks along +z); the cone is 1 across at its base (y = 0) and 1 high; the torus lies in xz
// with a ring radius of 0.5 and a tube radius of `tube`.
// Triangles wind so that cross(b - a, c - a) points out of the surface; normals are unit
// length, uvs run 0..1.
#pragma once

#include "engine/Render.h"

#include <memory>

namespace engine {

MeshData makeCube();
MeshData makeSphere(int segments = 24, int rings = 16);
MeshData makeCylinder(int segments = 24);
MeshData makeCapsule(int segments = 16, int rings = 8);
MeshData makePlane(int cells = 10);
MeshData makeQuad();
MeshData makeCone(int segments = 24);
MeshData makeTorus(int segments = 32, int sides = 12, float tube = 0.1f);

// A box between two corners, for generated meshes made of blocks (stands, posts).
void appendBox(MeshData& mesh, const Vec3& minCorner, const Vec3& maxCorner, const Color& color);
// Appends `part` moved by `transform` (normals turned with it), with a vertex colour.
void appendMesh(MeshData& mesh, const MeshData& part, const Mat4& transform, const Color& color);

// The shared mesh of a primitive (built once); null for PrimitiveMesh::None.
std::shared_ptr<const MeshData> primitiveMesh(PrimitiveMesh primitive);

}  // namespace engine
