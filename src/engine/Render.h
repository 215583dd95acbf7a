// What the platform draws: renderers, cameras and the scene's render settings.
// Plain data plus a little per-frame bookkeeping (trails record their path, particle systems
// simulate their particles), done only while something draws: nothing the game decides reads
// it, so a headless match leaves it out. No SDL or GL in here.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Whether anything draws this thread's scenes (on unless switched off). While off, trails
// record nothing and particle systems emit and move no particles.
class Drawing {
public:
    static bool active();
    static void setActive(bool on);
};

// The shapes and sizes of the primitives are listed in Meshes.h (cube 1×1×1, sphere 1 across,
// cylinder and capsule 1 across and 2 high, plane 10×10 facing up, quad 1×1 facing -z, ...).
enum class PrimitiveMesh { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad, Cone, Torus };

// Surface looks the renderer knows; `Ball` is the panelled football pattern, `Stripes` the
// mown-pitch bands along z, `Net` a see-through grid.
enum class Pattern { Plain, Ball, Stripes, Net, Checker, Crowd };

struct Material {
    Color color;
    Color secondary = Color::white();  // second colour of a pattern
    Pattern pattern = Pattern::Plain;
    float patternScale = 1;
    bool unlit = false;
    float emission = 0;  // 0..1, adds the colour on top of the lit result
};

// A generated mesh; Meshes.h has builders. Generated meshes are drawn from both sides.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;  // optional, per vertex
    std::vector<uint32_t> indices;
    uint64_t version = 0;  // bump after editing so the renderer re-uploads
};

class MeshRenderer final : public Behaviour {
public:
    PrimitiveMesh primitive = PrimitiveMesh::Cube;
    std::shared_ptr<const MeshData> mesh;  // used when primitive is None
    Material material;
    bool castShadow = true;  // soft blob shadow under the object
};

// A humanoid figure drawn from bone objects (Skeleton.h); the figure's look lives here, its
// pose in the bones, so one renderer shows (or, disabled, hides) the whole figure.
// With `pieces`, the figure is those primitives, each carried by one of `bones` at its own
// local pose (the figure builders of the game describe their people this way). Without
// pieces, every bone whose parent is also in `bones` gives a rounded limb from the parent to
// it; the part a limb shows is read from the parent bone's name (case does not matter):
// "hips"/"spine"/"chest" the shirt, "upperarm" the sleeve, "lowerarm"/"forearm" skin,
// "upperleg"/"thigh" the shorts, "lowerleg"/"calf"/"shin" the sock, "foot" the boot; a "head"
// bone gets a head with hair, a "hand" bone a fist (gloved when `hasGloves`). A figure with no
// bones is drawn standing at its object. The figure's blob shadow lies under its first bone.
class FigureRenderer final : public Behaviour {
public:
    Color shirt = Color::hex(0x2e6fd8);
    Color shorts = Color::white();
    Color skin = Color::hex(0xe0b48a);
    Color hair = Color::hex(0x3a2a1a);
    Color gloves = Color::white();
    bool hasGloves = false;
    std::vector<Ref<Transform>> bones;  // hips first, then spine, head, arms, legs

    struct Piece {
        int bone;  // index into `bones`
        PrimitiveMesh primitive;
        Mat4 local;  // of the unit primitive in the bone's space
        Color color;
    };
    std::vector<Piece> pieces;
};

class LineRenderer : public Behaviour {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void setPositionCount(int n) { positions_.resize(static_cast<size_t>(n < 0 ? 0 : n), Vec3(0)); }
    void setPosition(int i, const Vec3& p) { positions_.at(static_cast<size_t>(i)) = p; }
    void setPositions(const std::vector<Vec3>& ps) { positions_ = ps; }
    const std::vector<Vec3>& positions() const { return positions_; }
    float width = 0.15f;
    Color color = Color::white();
    bool useWorldSpace = true;

private:
    std::vector<Vec3> positions_;
};

// Records the world positions its object passes through; points older than `time` fade out.
class TrailRenderer : public Behaviour {
public:
    float time = 0.4f;
    float width = 0.2f;
    Color color = Color::white();
    float minVertexDistance = 0.05f;
    struct Point { Vec3 position; float time; };
    const std::vector<Point>& points() const { return points_; }
    void clear() { points_.clear(); }
    void lateUpdate() override;

private:
    std::vector<Point> points_;
};

// A simple CPU particle effect. It bursts and emits while its object is active (playing from
// activation on), simulated in game time: `burst` at once, then `rate` per second for
// `duration` seconds (for ever when `loop`). It draws from its own random generator, never
// the game's. Particles start at the object's position, or anywhere inside `shapeBox` (half
// extents along the object's own axes) around it; `forceOverLifetime` accelerates every
// particle in world space, besides `gravity`; no more than `maxParticles` live at once (a
// full pool emits nothing until one dies). With `stretch` > 0 the platform draws each particle
// as a streak trailing behind it, its length its speed times `stretch` seconds, so a still
// particle of such an effect shows nothing.
class ParticleSystem : public Behaviour {
public:
    int burst = 30;             // particles emitted at once when it starts playing
    float rate = 0;             // particles per second while playing
    float lifetime = 1.0f;
    float speed = 4;
    float spread = 1;           // 0 = straight along the object's up, 1 = all directions
    float size = 0.12f;
    float gravity = 4;
    Color color = Color::white();
    Color color2 = Color::white();  // particles pick between the two colours
    bool loop = false;
    float duration = 1;         // seconds of emission at `rate` when not looping
    Vec3 shapeBox{0};           // half extents of the emission volume; 0: a point
    Vec3 forceOverLifetime{0};  // world-space acceleration of every particle
    int maxParticles = 1000;
    float stretch = 0;          // seconds of travel a drawn streak spans; 0: round sprites
    struct Particle { Vec3 position; Vec3 velocity; float age; float life; Color color; float size; };
    const std::vector<Particle>& particles() const { return particles_; }
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    void onEnable() override { play(); }
    void update() override;

private:
    void emit(int n);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitDebt_ = 0;
    float elapsed_ = 0;
    uint32_t seed_ = 0;
};

// Text shown in the world (names over the kickers, the rising "+1").
class TextMesh : public Behaviour {
public:
    const std::string& text() const { return text_; }
    void setText(const std::string& t);  // traced
    Color color = Color::white();
    float characterSize = 0.5f;  // world height of a line
    bool faceCamera = true;

private:
    std::string text_;
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500;
    // Screen pixels (origin bottom-left) of the current Screen size.
    Ray screenPointToRay(const Vec2& screenPixels) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;  // z = distance along the view axis
    Mat4 viewMatrix() const;        // left-handed: +x shows on the right
    Mat4 projectionMatrix(float aspect) const;
};

struct RenderSettings {
    bool fog = true;
    Color fogColor = Color::hex(0xbfd8ee);
    float fogStartDistance = 0;
    float fogEndDistance = 120;
    Color skyTop = Color::hex(0x4a90d9);
    Color skyHorizon = Color::hex(0xcfe6f7);
    Color ambient = Color(0.45f, 0.47f, 0.52f);
    Vec3 sunDirection = Vec3(-0.3f, -1.0f, -0.5f);  // light travels along this
    Color sunColor = Color(1, 0.97f, 0.9f);
};

}  // namespace engine
