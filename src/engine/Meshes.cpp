/*
 * Builds triangle meshes from formulas, merges meshes under a transform and tint, and hands out
 * shared primitives. Curved shapes give addGrid a function from (u, v) to position and normal;
 * flat parts come from addDisc and addFace. Their triangles all pass through addTriangle, which
 * reads the stored normals, so vertices must be added before the triangles that use them.
 * appendMesh instead copies existing triangles and corrects their order itself. primitiveMesh
 * builds each shape on its first request and returns the same constant mesh afterwards.
 */
#include "engine/Meshes.h"

#include <array>
#include <cmath>
#include <functional>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Positions, normals and uvs grow together, so the returned index is valid in all three. Colours
// are left alone; appendMesh fills them.
uint32_t addVertex(MeshData& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds a triangle wound so that it faces along its vertices' normals; generators then never
// have to get the winding right by hand.
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    // The cross product points to the side from which a, b, c run counter-clockwise. If it opposes
    // the summed normals, swapping two corners turns the triangle over.
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    const Vec3 normal = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, normal) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must follow the outline in either direction, since the quad is split along a-c.
void addQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// A (columns+1)×(rows+1) grid of vertices from `at(u, v)`, u and v in 0..1.
using SurfacePoint = std::function<void(float u, float v, Vec3& position, Vec3& normal)>;

// Both counts must be at least 1, as they are divisors. On closed shapes the last column repeats
// the first one's place with u = 1 instead of 0, so a texture runs to its edge without jumping
// back.
void addGrid(MeshData& m, int columns, int rows, const SurfacePoint& at) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float v = static_cast<float>(r) / static_cast<float>(rows);
            Vec3 p, n;
            at(u, v, p, n);
            addVertex(m, p, n, Vec2(u, v));
        }
    // Vertices lie row by row: with 2 columns a row holds 3, so (1, 1) is base + 4.
    const auto index = [&](int c, int r) { return base + static_cast<uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint32_t a = index(c, r), b = index(c + 1, r), d = index(c, r + 1), e = index(c + 1, r + 1);
            // Equal neighbours mean the row has shrunk to a point, where a quad would contain a
            // triangle without area. The test is exact: it holds at the sphere's first row, where
            // sin(0) is 0, and at the cone's tip, where 1 - v is 0.
            if (m.positions[a] == m.positions[b])
                addTriangle(m, a, e, d);  // pole row: one triangle per cell
            else if (m.positions[d] == m.positions[e])
                addTriangle(m, a, b, d);
            else
                addQuad(m, a, b, e, d);
        }
}

// The rim gets vertices of its own rather than sharing the side's, so the cap keeps its flat
// normal and the edge stays sharp.
void addDisc(MeshData& m, float y, float radius, int segments, const Vec3& normal) {
    const uint32_t centre = addVertex(m, Vec3(0, y, 0), normal, Vec2(0.5f, 0.5f));
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        addVertex(m, Vec3(radius * std::cos(a), y, radius * std::sin(a)), normal,
                  Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
    }
    for (int s = 0; s < segments; ++s)
        addTriangle(m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s + 1));
}

// u and v are half edges, reaching from the centre to the sides, so the face measures twice their
// lengths.
void addFace(MeshData& m, const Vec3& centre, const Vec3& normal, const Vec3& u, const Vec3& v) {
    const uint32_t a = addVertex(m, centre - u - v, normal, Vec2(0, 0));
    const uint32_t b = addVertex(m, centre + u - v, normal, Vec2(1, 0));
    const uint32_t c = addVertex(m, centre + u + v, normal, Vec2(1, 1));
    const uint32_t d = addVertex(m, centre - u + v, normal, Vec2(0, 1));
    addQuad(m, a, b, c, d);
}

// Each face has four vertices of its own, 24 in all, because a corner needs a different normal on
// each of its three faces. The order of the two edge vectors is free, as addTriangle settles the
// winding.
void addBoxFaces(MeshData& m, const Vec3& centre, const Vec3& half) {
    const Vec3 x(half.x, 0, 0), y(0, half.y, 0), z(0, 0, half.z);
    addFace(m, centre + x, Vec3(1, 0, 0), z, y);
    addFace(m, centre - x, Vec3(-1, 0, 0), z, y);
    addFace(m, centre + y, Vec3(0, 1, 0), x, z);
    addFace(m, centre - y, Vec3(0, -1, 0), x, z);
    addFace(m, centre + z, Vec3(0, 0, 1), x, y);
    addFace(m, centre - z, Vec3(0, 0, -1), x, y);
}

}  // namespace

MeshData makeCube() {
    MeshData m;
    addBoxFaces(m, Vec3(0), Vec3(0.5f));
    return m;
}

MeshData makeSphere(int segments, int rings) {
    MeshData m;
    addGrid(m, segments, rings, [](float u, float v, Vec3& p, Vec3& n) {
        // v runs from the top pole down and u around the y axis. The unit normal doubles as the
        // direction from the centre, so halving it gives a sphere of diameter 1.
        const float theta = kPi * v, phi = 2 * kPi * u;
        n = Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        p = 0.5f * n;
    });
    return m;
}

MeshData makeCylinder(int segments) {
    MeshData m;
    addGrid(m, segments, 1, [](float u, float v, Vec3& p, Vec3& n) {
        const float phi = 2 * kPi * u;
        n = Vec3(std::cos(phi), 0, std::sin(phi));
        // Runs from y = 1 down to y = -1, so the cylinder is 2 high and 1 wide; the discs below
        // close it at those heights.
        p = Vec3(0.5f * n.x, 1 - 2 * v, 0.5f * n.z);
    });
    addDisc(m, 1, 0.5f, segments, Vec3(0, 1, 0));
    addDisc(m, -1, 0.5f, segments, Vec3(0, -1, 0));
    return m;
}

MeshData makeCapsule(int segments, int rings) {
    MeshData m;
    // An odd count rounds down, and each cap keeps at least one ring: rings = 8 gives half = 4,
    // hence 9 cell rows and 10 vertex rows.
    const int half = rings / 2 > 0 ? rings / 2 : 1;
    // Rows 0..half are the top cap, half+1..2*half+1 the bottom cap; the cell row between
    // them is the straight part.
    addGrid(m, segments, 2 * half + 1, [half](float u, float v, Vec3& p, Vec3& n) {
        // Recovers the row number from v; rounding matters because truncation could land one row
        // short. With half = 4, rows 4 and 5 both get theta = 90 degrees but sit at y = 0.5 and
        // -0.5, which makes the straight wall.
        const int row = static_cast<int>(std::lround(v * static_cast<float>(2 * half + 1)));
        const bool top = row <= half;
        const float theta = kPi * 0.5f * static_cast<float>(top ? row : row - 1) / static_cast<float>(half);
        const float phi = 2 * kPi * u;
        n = Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        p = 0.5f * n + Vec3(0, top ? 0.5f : -0.5f, 0);
    });
    return m;
}

MeshData makePlane(int cells) {
    MeshData m;
    addGrid(m, cells, cells, [](float u, float v, Vec3& p, Vec3& n) {
        // Spans 10 by 10 units around the origin whatever the cell count, which changes only the
        // subdivision.
        p = Vec3(10 * u - 5, 0, 10 * v - 5);
        n = Vec3(0, 1, 0);
    });
    return m;
}

MeshData makeQuad() {
    MeshData m;
    // Faces -z, so it is front-facing to a viewer on the negative z side.
    addFace(m, Vec3(0), Vec3(0, 0, -1), Vec3(0.5f, 0, 0), Vec3(0, 0.5f, 0));
    return m;
}

MeshData makeCone(int segments) {
    MeshData m;
    const float slope = 0.5f;  // radius over height
    addGrid(m, segments, 1, [slope](float u, float v, Vec3& p, Vec3& n) {
        const float phi = 2 * kPi * u;
        // The side falls 1 while moving out 0.5, and (1, 0.5) is perpendicular to that line: 1 *
        // 0.5 - 0.5 * 1 = 0. The tip keeps one normal per column, so shading stays smooth around
        // it.
        n = glm::normalize(Vec3(std::cos(phi), slope, std::sin(phi)));
        p = Vec3(0.5f * (1 - v) * std::cos(phi), v, 0.5f * (1 - v) * std::sin(phi));
    });
    addDisc(m, 0, 0.5f, segments, Vec3(0, -1, 0));
    return m;
}

MeshData makeTorus(int segments, int sides, float tube) {
    MeshData m;
    addGrid(m, segments, sides, [tube](float u, float v, Vec3& p, Vec3& n) {
        const float phi = 2 * kPi * u, theta = 2 * kPi * v;
        const Vec3 ring(std::cos(phi), 0, std::sin(phi));
        n = ring * std::cos(theta) + Vec3(0, std::sin(theta), 0);
        // The tube's centre line has radius 0.5, so the outer radius is 0.5 + tube.
        p = ring * 0.5f + n * tube;
    });
    return m;
}

// No component of minCorner may exceed maxCorner's: a negative half size would put faces opposite
// their normals and turn the box inside out.
void appendBox(MeshData& mesh, const Vec3& minCorner, const Vec3& maxCorner, const Color& color) {
    MeshData box;
    addBoxFaces(box, 0.5f * (minCorner + maxCorner), 0.5f * (maxCorner - minCorner));
    appendMesh(mesh, box, Mat4(1), color);
}

void appendMesh(MeshData& mesh, const MeshData& part, const Mat4& transform, const Color& color) {
    // Vertex colours are all or nothing: give earlier vertices white if this is the first
    // coloured part.
    if (mesh.colors.size() < mesh.positions.size()) mesh.colors.resize(mesh.positions.size(), Color::white());
    // Taken before any vertex is added, since the part's indices count from its own first vertex.
    // The part must not be the mesh itself, or the loop's bound would grow with it.
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling; the transform must
    // be invertible. Stretching x by 2 turns the slope (1, -1) into (2, -1) and the normal (1, 1)
    // into (0.5, 1), still at right angles.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (size_t i = 0; i < part.positions.size(); ++i) {
        mesh.positions.push_back(Vec3(transform * Vec4(part.positions[i], 1)));
        // Attributes the part lacks get defaults, so every vertex adds one entry to each array.
        mesh.normals.push_back(i < part.normals.size() ? glm::normalize(normalMatrix * part.normals[i]) : Vec3(0, 1, 0));
        mesh.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2(0));
        mesh.colors.push_back(i < part.colors.size()
                                  ? Color(part.colors[i].r * color.r, part.colors[i].g * color.g,
                                          part.colors[i].b * color.b, part.colors[i].a * color.a)
                                  : color);
    }
    // A mirroring transform turns the winding inside out.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const uint32_t a = base + part.indices[i], b = base + part.indices[i + 1], c = base + part.indices[i + 2];
        mesh.indices.insert(mesh.indices.end(), {a, mirrored ? c : b, mirrored ? b : c});
    }
    ++mesh.version;
}

std::shared_ptr<const MeshData> primitiveMesh(PrimitiveMesh primitive) {
    static std::array<std::shared_ptr<const MeshData>, 9> cache;
    const auto slot = static_cast<size_t>(primitive);
    // A new enumerator whose value is 9 or more gets null until the cache is enlarged.
    if (primitive == PrimitiveMesh::None || slot >= cache.size()) return nullptr;
    if (!cache[slot]) {
        MeshData m;
        switch (primitive) {
            case PrimitiveMesh::Cube: m = makeCube(); break;
            case PrimitiveMesh::Sphere: m = makeSphere(); break;
            case PrimitiveMesh::Cylinder: m = makeCylinder(); break;
            case PrimitiveMesh::Capsule: m = makeCapsule(); break;
            case PrimitiveMesh::Plane: m = makePlane(); break;
            case PrimitiveMesh::Quad: m = makeQuad(); break;
            case PrimitiveMesh::Cone: m = makeCone(); break;
            case PrimitiveMesh::Torus: m = makeTorus(); break;
            case PrimitiveMesh::None: break;
        }
        cache[slot] = std::make_shared<const MeshData>(std::move(m));
    }
    return cache[slot];
}

}  // namespace engine
