/*
 * Draws one frame of a scene with OpenGL, in an order that blending and depth depend on: opaque
 * meshes and figures, sky, ground shadows, see-through meshes from far to near, lines and trails,
 * particles, then text. Meshes are collected into LitDraw lists and drawn with one program per
 * pattern. Shadows, ribbons, particles and text are instead built as triangles in effects_, which
 * flushEffects() sends and empties. init() must have succeeded, with a current GL context, before
 * render() is called. frameSettings_ and frameView_ point at data of the running render() call, so
 * the helpers that read them belong inside it.
 */
#include "platform/SceneRenderer.h"

#include "engine/GameObject.h"
#include "engine/Meshes.h"
#include "engine/RenderPose.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "platform/FigureParts.h"
#include "platform/Shaders.h"
#include "platform/TextCache.h"

#include <algorithm>
#include <cmath>

namespace platform {

using engine::Color;
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

// Meshes wider than this on the ground plane get no shadow disc.
constexpr float kShadowMaxWidth = 3.0f;
// Height at which a disc has faded to nothing; at half of it the disc has half its strength.
constexpr float kShadowFadeHeight = 5.0f;
// Discs lie at this fixed height whatever the caster's, so the ground is taken to be at y = 0; the
// lift keeps the two from flickering into each other.
constexpr float kGroundLift = 0.015f;

Vec4 toVec4(const Color& c) { return Vec4(c.r, c.g, c.b, c.a); }
Vec3 toVec3(const Color& c) { return Vec3(c.r, c.g, c.b); }

// Decides between the opaque and the blended pass. A Net material is blended even when its colour
// has alpha 1.
bool seeThrough(const engine::Material& m) { return m.color.a < 0.999f || m.pattern == engine::Pattern::Net; }

}  // namespace

SceneRenderer::SceneRenderer() {
    engine::RenderPose::setEnabled(true);
}

// Needs the GL context still current. The checks skip objects that init() did not get as far as
// making.
SceneRenderer::~SceneRenderer() {
    engine::RenderPose::setEnabled(false);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (effectVao_) glDeleteVertexArrays(1, &effectVao_);
    if (effectVbo_) glDeleteBuffers(1, &effectVbo_);
}

// Compiles the same lit shader once per pattern, with PATTERN defined as its index, so lit_[i]
// serves the pattern of value i. The first program that does not build ends the setup with false.
bool SceneRenderer::init(std::string& error) {
    for (int i = 0; i < kPatterns; ++i)
        if (!lit_[i].build(shaders::kLitVertex, shaders::kLitFragment, error, "#define PATTERN " + std::to_string(i) + "\n"))
            return false;
    if (!sky_.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!effect_.build(shaders::kEffectVertex, shaders::kEffectFragment, error)) return false;
    // Stays without attributes: a core profile refuses to draw with no vertex array bound, even
    // when the shader reads no vertex data.
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    glBindVertexArray(effectVao_);
    // glVertexAttribPointer records the buffer bound at that moment, so the buffer has to be bound
    // before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    // The offsets must follow the order in which quad() and ribbon() fill EffectVertex: position
    // at float 0, uv at float 3 (byte 12), colour at float 5 (byte 20).
    const GLsizei stride = sizeof(EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::render(const engine::Scene& scene, int width, int height, TextCache& text) {
    const engine::RenderSettings& rs = scene.renderSettings();
    glViewport(0, 0, width, height);
    glClearColor(rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const engine::Camera* camera = scene.mainCamera();
    // Without a camera the frame is just the horizon colour. Leaving here on an empty size also
    // keeps a zero height out of the aspect ratio below.
    if (!camera || width <= 0 || height <= 0) return;

    View v;
    const engine::Transform& ct = camera->transform();
    v.eye = ct.position();
    v.forward = ct.forward();
    v.right = ct.right();
    v.up = ct.up();
    v.height = height;
    v.fovY = camera->fieldOfView;
    v.viewProj = camera->projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera->viewMatrix();

    draws_ = 0;
    frameSettings_ = &rs;
    frameView_ = &v;
    // Forces each lit program to take this frame's camera, sun and fog again at its first use.
    std::fill(std::begin(litReady_), std::end(litReady_), false);
    std::vector<LitDraw> opaque, clear;
    collectMeshes(scene, v, opaque, clear);
    // Groups draws by pattern so the program changes as rarely as possible; the depth test makes
    // the order of opaque meshes irrelevant to the picture.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const LitDraw& a, const LitDraw& b) { return a.material.pattern < b.material.pattern; });
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Clockwise triangles count as front faces, which is what culling in drawLit() goes by.
    glFrontFace(GL_CW);
    for (const LitDraw& d : opaque) drawLit(d);
    drawSky(rs, v);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: 0.5 drawn over 1 gives 0.5 +
    // 1 * 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // From here on things are hidden by opaque meshes but do not hide one another.
    glDepthMask(GL_FALSE);
    effect_.use();
    setEffectFrame(rs, v);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the discs towards the eye in depth so they win over the ground just below them. The
    // flush has to happen before the offset is switched off, as that is when they are drawn.
    glPolygonOffset(-1, -4);
    collectShadows(scene);
    flushEffects(1);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Blending needs the farthest surface first. The order goes by each mesh's origin, not by its
    // triangles.
    std::sort(clear.begin(), clear.end(), [](const LitDraw& a, const LitDraw& b) { return a.depth > b.depth; });
    for (const LitDraw& d : clear) drawLit(d);

    // drawLit() may have switched programs, and flushEffects() sets its mode on the current one.
    // The frame values set earlier are kept by the program and need no second upload.
    effect_.use();
    collectLines(scene, v);
    flushEffects(0);
    collectParticles(scene, v);
    flushEffects(2);
    drawTexts(scene, v, text);

    // glClear() obeys the depth mask, so without this the next frame would start with the old
    // depth values.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    // Comes last because the LitDraw lists hold pointers to the cached copies until the final
    // draw.
    meshes_.prune();
}

// Runs after the opaque meshes with depth testing still on and depth writes off. It draws three
// vertices with no attributes, so the vertex shader has to produce the positions itself. The
// blending and culling state it changes is set again by the passes that follow. The sun direction
// must not be zero, as it is normalised.
void SceneRenderer::drawSky(const engine::RenderSettings& rs, const View& v) {
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.use();
    sky_.set("uInvViewProj", glm::inverse(v.viewProj));
    sky_.set("uEye", v.eye);
    sky_.set("uTop", toVec3(rs.skyTop));
    sky_.set("uHorizon", toVec3(rs.skyHorizon));
    sky_.set("uSunDir", glm::normalize(rs.sunDirection));
    sky_.set("uSunColor", toVec3(rs.sunColor));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Makes the pattern's program current and, at its first use in a frame, uploads the values that
// all its draws share. Pattern values out of range fall back to the nearest program.
GlProgram& SceneRenderer::litFor(engine::Pattern pattern) {
    const int i = std::clamp(static_cast<int>(pattern), 0, kPatterns - 1);
    GlProgram& p = lit_[i];
    p.use();
    if (litReady_[i]) return p;
    litReady_[i] = true;
    const engine::RenderSettings& rs = *frameSettings_;
    const View& v = *frameView_;
    p.set("uViewProj", v.viewProj);
    p.set("uSunDir", glm::normalize(rs.sunDirection));
    p.set("uSunColor", toVec3(rs.sunColor));
    p.set("uAmbient", toVec3(rs.ambient));
    p.set("uEye", v.eye);
    p.set("uFogColor", toVec3(rs.fogColor));
    // Packs three settings in one vector: on or off, start distance, end distance.
    p.set("uFog", Vec3(rs.fog ? 1.0f : 0.0f, rs.fogStartDistance, rs.fogEndDistance));
    return p;
}

void SceneRenderer::drawLit(const LitDraw& d) {
    if (d.cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    GlProgram& lit = litFor(d.material.pattern);
    lit.set("uModel", d.model);
    // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1, 1) a
    // slope along (1, -1, 0) becomes (2, -1, 0), and its normal (1, 1, 0) becomes (0.5, 1, 0): the
    // dot product is still 0.
    lit.set("uNormalMat", glm::transpose(glm::inverse(glm::mat3(d.model))));
    lit.set("uColor", toVec4(d.material.color));
    lit.set("uSecondary", toVec4(d.material.secondary));
    lit.set("uPatternScale", std::max(0.001f, d.material.patternScale));
    lit.set("uUnlit", d.material.unlit ? 1.0f : 0.0f);
    lit.set("uEmission", d.material.emission);
    glBindVertexArray(d.mesh->vao);
    glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++draws_;
}

void SceneRenderer::collectMeshes(const engine::Scene& scene, const View& v, std::vector<LitDraw>& opaque,
                                  std::vector<LitDraw>& clear) {
    for (const engine::MeshRenderer* r : scene.liveComponents<engine::MeshRenderer>()) {
        const bool primitive = r->primitive != engine::PrimitiveMesh::None;
        // A primitive takes precedence over an assigned mesh.
        const std::shared_ptr<const engine::MeshData> mesh = primitive ? engine::primitiveMesh(r->primitive) : r->mesh;
        if (!mesh || mesh->indices.empty()) continue;
        // Stores the address of the cached copy while later get() calls may add more;
        // unordered_map keeps its elements in place as it grows. The determinant test below is for
        // mirrored scales: (-1, 1, 1) reverses the winding, and culling would then remove the
        // outside.
        LitDraw d{&meshes_.get(mesh), engine::RenderPose::matrix(r->transform()), r->material, false, 0};
        // Primitives are closed and wound outwards; flat ones and generated meshes show both sides.
        d.cull = primitive && r->primitive != engine::PrimitiveMesh::Plane && r->primitive != engine::PrimitiveMesh::Quad &&
                 !seeThrough(r->material) && glm::determinant(glm::mat3(d.model)) > 0;
        // Distance along the view direction, not straight to the eye; only the see-through list is
        // sorted by it.
        d.depth = glm::dot(Vec3(d.model[3]) - v.eye, v.forward);
        (seeThrough(r->material) ? clear : opaque).push_back(d);
    }
    for (const engine::FigureRenderer* f : scene.liveComponents<engine::FigureRenderer>())
        for (const FigurePart& part : FigureParts::build(*f)) {
            engine::Material m;
            m.color = part.color;
            // Figure parts are always drawn as opaque and culled, so their matrices must not
            // mirror. Their depth stays 0 because the opaque list does not use it.
            opaque.push_back({&meshes_.get(engine::primitiveMesh(part.primitive)), part.model, m, true, 0});
        }
}

void SceneRenderer::setEffectFrame(const engine::RenderSettings& rs, const View& v) {
    effect_.set("uViewProj", v.viewProj);
    effect_.set("uEye", v.eye);
    effect_.set("uFogColor", toVec3(rs.fogColor));
    effect_.set("uFog", Vec3(rs.fog ? 1.0f : 0.0f, rs.fogStartDistance, rs.fogEndDistance));
    effect_.set("uTexture", 0);
}

// ax and ay are half extents: (1, 0, 0) and (0, 1, 0) give a square 2 units wide. The two
// triangles share corners 0 and 2, and their winding is free because flushEffects() turns culling
// off.
void SceneRenderer::quad(const Vec3& centre, const Vec3& ax, const Vec3& ay, const Color& c) {
    const Vec3 p[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const int i : {0, 1, 2, 0, 2, 3})
        effects_.push_back({p[i].x, p[i].y, p[i].z, uv[i][0], uv[i][1], c.r, c.g, c.b, c.a});
}

// Everything waiting in effects_ is drawn with one mode and one set of GL state, so each kind has
// to be flushed before the next is collected. render() and drawTexts() use 0 for ribbons, 1 for
// shadows, 2 for particles and 3 for text.
void SceneRenderer::flushEffects(int mode) {
    if (effects_.empty()) return;
    effect_.set("uMode", mode);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    // Allocates fresh storage at each flush, so the driver need not wait for earlier draws still
    // reading the previous vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effects_.size() * sizeof(EffectVertex)), effects_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(effects_.size()));
    ++draws_;
    effects_.clear();
}

void SceneRenderer::collectShadows(const engine::Scene& scene) {
    const auto disc = [&](const Vec3& at, float radius, float strength) {
        // Higher casters get a fainter, wider disc: at y = 2.5 the fade is 0.5, the radius grows
        // by 17.5 percent and the strength halves. Positions below the ground count as height 0.
        const float fade = std::clamp(1.0f - at.y / kShadowFadeHeight, 0.0f, 1.0f);
        if (fade <= 0 || radius <= 0) return;
        const float r = radius * (1 + 0.35f * (1 - fade));
        quad(Vec3(at.x, kGroundLift, at.z), Vec3(r, 0, 0), Vec3(0, 0, r), Color(0.02f, 0.05f, 0.03f, strength * fade));
    };
    for (const engine::MeshRenderer* r : scene.liveComponents<engine::MeshRenderer>()) {
        if (!r->castShadow || r->primitive == engine::PrimitiveMesh::Plane || r->primitive == engine::PrimitiveMesh::Quad)
            continue;
        const engine::Transform& t = r->transform();
        const Vec3 s = t.lossyScale();
        const float width = std::max(std::abs(s.x), std::abs(s.z));
        // Only primitives reach the disc; a generated mesh has none whatever its castShadow says.
        if (width > kShadowMaxWidth || r->primitive == engine::PrimitiveMesh::None) continue;
        disc(t.position(), 0.6f * width, 0.55f);
    }
    for (const engine::FigureRenderer* f : scene.liveComponents<engine::FigureRenderer>())
        disc(FigureParts::shadowCentre(*f), 0.45f * f->transform().lossyScale().y, 0.45f);
}

// Builds a strip that turns its flat side to the camera. widths and colors need an entry for every
// point. Neighbouring segments share the same side vector at their common point, so bends leave no
// gaps.
void SceneRenderer::ribbon(const std::vector<Vec3>& points, const std::vector<float>& widths,
                           const std::vector<Color>& colors, const View& v) {
    const size_t n = points.size();
    if (n < 2) return;
    std::vector<Vec3> side(n);
    for (size_t i = 0; i < n; ++i) {
        // Direction from the previous to the next point; the two ends use their single neighbour.
        const Vec3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        const Vec3 toEye = v.eye - points[i];
        Vec3 s = engine::normalizedOrZero(glm::cross(tangent, toEye));
        // The cross product vanishes where points coincide or the line runs straight at the eye;
        // the camera's right keeps the strip from collapsing there.
        if (s == Vec3(0)) s = v.right;
        side[i] = s * (0.5f * widths[i]);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3 a0 = points[i] - side[i], a1 = points[i] + side[i];
        const Vec3 b0 = points[i + 1] - side[i + 1], b1 = points[i + 1] + side[i + 1];
        const Color ca = colors[i], cb = colors[i + 1];
        // Runs from 0 to 1 by point index, not by length: five points give 0, 0.25, 0.5, 0.75 and
        // 1. The early return for fewer than two points keeps n - 1 above zero.
        const float ua = static_cast<float>(i) / static_cast<float>(n - 1);
        const float ub = static_cast<float>(i + 1) / static_cast<float>(n - 1);
        const EffectVertex q[4] = {{a0.x, a0.y, a0.z, ua, 0, ca.r, ca.g, ca.b, ca.a},
                                   {a1.x, a1.y, a1.z, ua, 1, ca.r, ca.g, ca.b, ca.a},
                                   {b1.x, b1.y, b1.z, ub, 1, cb.r, cb.g, cb.b, cb.a},
                                   {b0.x, b0.y, b0.z, ub, 0, cb.r, cb.g, cb.b, cb.a}};
        for (const int k : {0, 1, 2, 0, 2, 3}) effects_.push_back(q[k]);
    }
}

void SceneRenderer::collectLines(const engine::Scene& scene, const View& v) {
    for (const engine::LineRenderer* l : scene.liveComponents<engine::LineRenderer>()) {
        std::vector<Vec3> points = l->positions();
        if (!l->useWorldSpace) {
            const Mat4 m = engine::RenderPose::matrix(l->transform());
            for (Vec3& p : points) p = Vec3(m * Vec4(p, 1));
        }
        ribbon(points, std::vector<float>(points.size(), l->width), std::vector<Color>(points.size(), l->color), v);
    }
    const float now = engine::Time::time();
    for (const engine::TrailRenderer* t : scene.liveComponents<engine::TrailRenderer>()) {
        std::vector<Vec3> points;
        std::vector<float> widths;
        std::vector<Color> colors;
        const auto add = [&](const Vec3& p, float age) {
            // Width and alpha shrink together with age: with a time of 2, a point 0.5 old keeps
            // 0.75 of both. The lower bound prevents a division by zero.
            const float k = std::clamp(1.0f - age / std::max(t->time, 1e-3f), 0.0f, 1.0f);
            points.push_back(p);
            widths.push_back(t->width * k);
            colors.push_back(Color(t->color.r, t->color.g, t->color.b, t->color.a * k));
        };
        for (const auto& p : t->points()) add(p.position, now - p.time);
        // Joins the trail to the object's present position, so a single recorded point already
        // gives ribbon() the two it needs.
        if (!points.empty()) add(t->transform().position(), 0);
        ribbon(points, widths, colors, v);
    }
}

void SceneRenderer::collectParticles(const engine::Scene& scene, const View& v) {
    for (const engine::ParticleSystem* ps : scene.liveComponents<engine::ParticleSystem>())
        for (const auto& p : ps->particles()) {
            // Share of life left, from 1 at birth to 0 at death.
            const float k = std::clamp(1.0f - p.age / std::max(p.life, 1e-3f), 0.0f, 1.0f);
            if (ps->stretch > 0) {
                streak(p, ps->stretch, k, v);
                continue;
            }
            // Size falls to 40 percent by the end, while alpha holds until half of the life is
            // gone. At age 3 of 4, k is 0.25: the size is at 55 percent and the alpha at half.
            const float half = 0.5f * p.size * (0.4f + 0.6f * k);
            quad(p.position, v.right * half, v.up * half, Color(p.color.r, p.color.g, p.color.b, p.color.a * std::min(1.0f, 2 * k)));
        }
}

// A thin band from the particle back along its path, facing the camera as far as its direction
// allows; it fades in as it starts and out as it dies, so streaks never pop.
void SceneRenderer::streak(const engine::ParticleSystem::Particle& p, float stretch, float k, const View& v) {
    // Half the band, as quad() wants: a speed of 10 with stretch 0.1 gives 0.5 here and a band 1
    // unit long, ending at the particle.
    const Vec3 along = p.velocity * (0.5f * stretch);
    const Vec3 side = glm::cross(along, p.position - v.eye);
    const float sideLength = glm::length(side);
    // Skips particles almost at rest and paths aimed at the eye, where no sideways direction
    // exists and the division by sideLength would fail.
    if (glm::length(along) < 1e-3f || sideLength < 1e-6f) return;
    // Full strength lies between k = 0.75 and k = 0.5; at k = 0.9 the fade is 0.4, at k = 0.25 it
    // is 0.5.
    const float fade = std::min({1.0f, 2 * k, 4 * (1 - k)});
    quad(p.position - along, along, side * (0.5f * p.size / sideLength),
         Color(p.color.r, p.color.g, p.color.b, p.color.a * fade));
}

void SceneRenderer::drawTexts(const engine::Scene& scene, const View& v, TextCache& text) {
    effect_.set("uMode", 3);
    glActiveTexture(GL_TEXTURE0);
    // Pixels covered by one world unit at distance 1. A height of 1000 with a 90 degree field
    // gives 500, so at depth 10 a unit covers 50 pixels.
    const float pixelsPerUnitAtOne = static_cast<float>(v.height) / (2 * std::tan(glm::radians(v.fovY) * 0.5f));
    for (const engine::TextMesh* tm : scene.liveComponents<engine::TextMesh>()) {
        const engine::Transform& t = tm->transform();
        const Vec3 at = t.position();
        const float depth = glm::dot(at - v.eye, v.forward);
        // Drops text behind or right at the eye before the division by depth.
        if (depth <= 0.05f || tm->text().empty()) continue;
        const float worldHeight = tm->characterSize * std::abs(t.lossyScale().y);
        // The size is rounded up to a multiple of 8 and kept within 16 to 160: 50 pixels on screen
        // ask for 56.
        const int onScreen = static_cast<int>(worldHeight * pixelsPerUnitAtOne / depth);
        // Render glyphs about as large as they show, in steps, so the cache stays small.
        const int px = std::clamp((onScreen + 7) / 8 * 8, 16, 160);
        const TextTexture* tex = text.get(tm->text(), px, true, true, 0, engine::TextAlign::Center);
        if (!tex) continue;
        // Measures the texture in lines, so a texture two lines high becomes a quad of twice
        // worldHeight. The size in the world thus follows characterSize, not the glyph size picked
        // above.
        const float lineHeight = static_cast<float>(px) * 1.17f;
        const float h = worldHeight * static_cast<float>(tex->height) / lineHeight;
        const float w = h * static_cast<float>(tex->width) / static_cast<float>(tex->height);
        const Vec3 right = tm->faceCamera ? v.right : t.right();
        const Vec3 up = tm->faceCamera ? v.up : t.up();
        quad(at, right * (0.5f * w), up * (0.5f * h), tm->color);
        glBindTexture(GL_TEXTURE_2D, tex->texture);
        // Each text has its own texture, so its quad is drawn at once, while that texture is
        // bound.
        flushEffects(3);
    }
}

}  // namespace platform
