/*
 * Turns one figure into a list of coloured primitives with world matrices. build() picks the
 * route: live bones with pieces place those pieces, live bones alone get a body guessed from their
 * names and parent links, and a figure without live bones gets a fixed upright body from its own
 * transform. The last two routes shape their parts with limbBetween() and sphereAt(). Nothing is
 * kept between calls, so a moved figure has to be built again.
 */
#include "platform/FigureParts.h"

#include "engine/GameObject.h"
#include "engine/RenderPose.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace platform {

using engine::Color;
using engine::Mat4;
using engine::PrimitiveMesh;
using engine::Transform;
using engine::Vec3;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Plain substring search, so "leg" also matches "upperleg". The words are lower case, so names
// must go through lower() first.
bool has(const std::string& s, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (s.find(w) != std::string::npos) return true;
    return false;
}

Mat4 sphereAt(const Vec3& centre, float radius) {
    Mat4 m(1);
    m[0][0] = m[1][1] = m[2][2] = 2 * radius;
    m[3] = engine::Vec4(centre, 1);
    return m;
}

const Color kBoot = Color::hex(0x1e1e24);

struct Look {
    Color color;
    float radius;  // in units of the figure's torso length
};

// What a limb from `parent` to `child` shows, read from the bones' names.
Look limbLook(const engine::FigureRenderer& f, const std::string& parent, const std::string& child) {
    // The first match wins, so the order carries meaning. From "upperarm" to "lowerarm" the parent
    // test gives the sleeve before the loose "arm" test below is reached; from "spine" to
    // "upperarm" that later test decides, with 0.14. Hips to a spine falls through to the trunk.
    if (has(child, {"head", "neck"})) return {f.skin, 0.12f};
    if (has(parent, {"lowerarm", "forearm", "elbow"})) return {f.skin, 0.085f};
    if (has(parent, {"upperarm", "shoulder", "clavicle"})) return {f.shirt, 0.105f};
    if (has(parent, {"lowerleg", "calf", "shin", "knee"})) return {f.shirt, 0.1f};
    if (has(parent, {"upperleg", "thigh"})) return {f.shorts, 0.13f};
    if (has(parent, {"foot", "ankle"})) return {kBoot, 0.085f};
    if (has(parent, {"hips", "pelvis"}) && has(child, {"leg", "thigh"})) return {f.shorts, 0.16f};
    if (has(child, {"arm", "shoulder", "clavicle"})) return {f.shirt, 0.14f};
    return {f.shirt, 0.3f};  // the trunk
}

}  // namespace

Mat4 limbBetween(const Vec3& a, const Vec3& b, float radius) {
    const Vec3 axis = b - a;
    const float length = glm::length(axis);
    // Points that nearly coincide have no usable direction; the up axis avoids a division by zero.
    const Vec3 y = length > 1e-5f ? axis / length : Vec3(0, 1, 0);
    // A helper nearly parallel to the limb would shrink the cross product towards zero, so a steep
    // limb takes the X axis instead.
    const Vec3 helper = std::abs(y.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 x = glm::normalize(glm::cross(helper, y));
    const Vec3 z = glm::cross(x, y);
    Mat4 m(1);
    m[0] = engine::Vec4(x * 2.0f * radius, 0);
    // The unit mesh runs from -1 to 1 along Y, so half the length is the scale: a limb 0.4 long
    // gets 0.2. Across it is 1 wide, hence the doubled radius.
    m[1] = engine::Vec4(y * 0.5f * length, 0);
    m[2] = engine::Vec4(z * 2.0f * radius, 0);
    m[3] = engine::Vec4(0.5f * (a + b), 1);
    return m;
}

std::vector<FigurePart> FigureParts::build(const engine::FigureRenderer& figure) {
    std::vector<FigurePart> out;
    // Bone references can be empty, so the list's size is not enough; fromBones() relies on at
    // least one live bone.
    const bool anyBone = std::any_of(figure.bones.begin(), figure.bones.end(), [](const auto& b) { return b.get(); });
    if (anyBone && !figure.pieces.empty())
        fromPieces(figure, out);
    else if (anyBone)
        fromBones(figure, out);
    else
        standing(figure, out);
    return out;
}

engine::Vec3 FigureParts::shadowCentre(const engine::FigureRenderer& figure) {
    const Vec3 at = figure.transform().position();
    const Transform* first = figure.bones.empty() ? nullptr : figure.bones.front().get();
    if (!first) return at;
    const Vec3 bone = first->position();
    return Vec3(bone.x, at.y, bone.z);
}

void FigureParts::fromPieces(const engine::FigureRenderer& f, std::vector<FigurePart>& out) {
    std::vector<Mat4> world(f.bones.size());
    std::vector<bool> present(f.bones.size());
    for (size_t i = 0; i < f.bones.size(); ++i)
        if (const Transform* t = f.bones[i].get()) {
            world[i] = engine::RenderPose::matrix(*t);
            present[i] = true;
        }
    out.reserve(f.pieces.size());
    for (const engine::FigureRenderer::Piece& p : f.pieces) {
        // A negative bone number turns into a huge index and fails the range check, so its piece
        // is left out, as for an empty bone.
        const size_t i = static_cast<size_t>(p.bone);
        if (i < world.size() && present[i]) out.push_back({p.primitive, world[i] * p.local, p.color});
    }
}

// Works in two passes: the second needs the scale taken from hips and head, and the complete set
// to tell which parents belong to the figure. The set also drops a bone listed twice.
void FigureParts::fromBones(const engine::FigureRenderer& f, std::vector<FigurePart>& out) {
    std::set<const Transform*> bones;
    const Transform* hips = nullptr;
    const Transform* head = nullptr;
    for (const auto& r : f.bones)
        if (const Transform* t = r.get()) {
            bones.insert(t);
            const std::string name = lower(t->gameObject().name);
            if (!hips && has(name, {"hips", "pelvis"})) hips = t;
            if (!head && has(name, {"head"})) head = t;
        }
    // Distance from hips to head is the unit for the radii: at 0.6 a forearm's 0.085 becomes
    // 0.051. Without both bones the scale of one bone stands in, and 0.05 is the floor.
    const float scale = std::max(0.05f, (hips && head) ? engine::distance(hips->position(), head->position())
                                                       : 0.55f * (*bones.begin())->lossyScale().y);
    for (const Transform* t : bones) {
        const std::string name = lower(t->gameObject().name);
        const Vec3 at = t->position();
        if (const Transform* p = t->parent(); p && bones.count(p)) {
            const Look look = limbLook(f, lower(p->gameObject().name), name);
            const float r = look.radius * scale;
            out.push_back({PrimitiveMesh::Cylinder, limbBetween(p->position(), at, r), look.color});
            out.push_back({PrimitiveMesh::Sphere, sphereAt(at, r), look.color});
        }
        if (t == head) {
            const float r = 0.3f * scale;
            const Vec3 centre = at + t->up() * (0.7f * r);
            out.push_back({PrimitiveMesh::Sphere, sphereAt(centre, r), f.skin});
            // The hair sphere reaches 1.18 r at the crown (0.22 + 0.96) but 0.84 r in front (0.96
            // - 0.12), so the face stays uncovered.
            out.push_back({PrimitiveMesh::Sphere, sphereAt(centre + t->up() * (0.22f * r) - t->forward() * (0.12f * r), 0.96f * r),
                           f.hair});
        } else if (has(name, {"hand"})) {
            out.push_back({PrimitiveMesh::Sphere, sphereAt(at, (f.hasGloves ? 0.15f : 0.1f) * scale),
                           f.hasGloves ? f.gloves : f.skin});
        } else if (has(name, {"foot"})) {
            out.push_back({PrimitiveMesh::Sphere, sphereAt(at, 0.1f * scale), kBoot});
        }
    }
}

// Points are in the object's own space, feet near y = 0, and p() carries them into the world.
// Radii bypass that matrix, so they are multiplied by the Y scale separately.
void FigureParts::standing(const engine::FigureRenderer& f, std::vector<FigurePart>& out) {
    const Transform& t = f.transform();
    const Mat4 world = engine::RenderPose::matrix(t);
    const auto p = [&](float x, float y, float z) { return Vec3(world * engine::Vec4(x, y, z, 1)); };
    const float s = t.lossyScale().y;
    for (const float side : {-1.0f, 1.0f}) {
        out.push_back({PrimitiveMesh::Cylinder, limbBetween(p(0.12f * side, 0.9f, 0), p(0.12f * side, 0.45f, 0), 0.09f * s), f.shorts});
        out.push_back({PrimitiveMesh::Cylinder, limbBetween(p(0.12f * side, 0.45f, 0), p(0.12f * side, 0.08f, 0), 0.07f * s), f.shirt});
        out.push_back({PrimitiveMesh::Sphere, sphereAt(p(0.12f * side, 0.06f, 0.04f), 0.08f * s), kBoot});
        out.push_back({PrimitiveMesh::Cylinder, limbBetween(p(0.25f * side, 1.42f, 0), p(0.3f * side, 0.95f, 0), 0.055f * s), f.skin});
        out.push_back({PrimitiveMesh::Sphere, sphereAt(p(0.3f * side, 0.93f, 0), (f.hasGloves ? 0.09f : 0.06f) * s),
                       f.hasGloves ? f.gloves : f.skin});
    }
    out.push_back({PrimitiveMesh::Capsule, limbBetween(p(0, 1.0f, 0), p(0, 1.4f, 0), 0.2f * s), f.shirt});
    out.push_back({PrimitiveMesh::Sphere, sphereAt(p(0, 1.68f, 0), 0.15f * s), f.skin});
    out.push_back({PrimitiveMesh::Sphere, sphereAt(p(0, 1.72f, -0.02f), 0.145f * s), f.hair});
}

}  // namespace platform
