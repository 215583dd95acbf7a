// Draws a scene's 3D models with OpenGL 3.3 core: the sky gradient, lit and patterned meshes
// and figures with linear fog, soft blob shadows on the ground, then the see-through things
// back to front (nets, glass), lines and trails as ribbons, particles and world-space texts
// facing the camera. One draw per mesh renderer; the ribbons, particles, shadows and texts of
// a frame are streamed through one buffer.
//
// Blob shadows: every live MeshRenderer with castShadow and every figure gets a soft dark
// disc on the ground plane (y = 0) under it, fading with height. Planes, quads and objects
// wider than 3 units (the pitch, stands, lines) cast none.
#pragma once

#include "engine/Render.h"
#include "platform/GlProgram.h"
#include "platform/MeshCache.h"

#include "platform/Gl.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace platform {

class TextCache;

class SceneRenderer {
public:
    SceneRenderer();  // bodies moved by physics are drawn between their steps from now on
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init(std::string& error);
    // Draws into the current framebuffer of `width`×`height` pixels.
    void render(const engine::Scene& scene, int width, int height, TextCache& text);
    int drawCount() const { return draws_; }  // of the last render

private:
    struct LitDraw {
        const GpuMesh* mesh;
        engine::Mat4 model;
        engine::Material material;
        bool cull;
        float depth;  // distance from the camera, for sorting see-through draws
    };
    struct EffectVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct View {
        engine::Mat4 viewProj;
        engine::Vec3 eye, forward, right, up;
        int height;
        float fovY;
    };

    void drawSky(const engine::RenderSettings& rs, const View& v);
    // The program of a material's pattern, in use and with this frame's uniforms set.
    GlProgram& litFor(engine::Pattern pattern);
    void drawLit(const LitDraw& d);
    void collectMeshes(const engine::Scene& scene, const View& v, std::vector<LitDraw>& opaque,
                       std::vector<LitDraw>& clear);
    void collectShadows(const engine::Scene& scene);
    void collectLines(const engine::Scene& scene, const View& v);
    void collectParticles(const engine::Scene& scene, const View& v);
    void streak(const engine::ParticleSystem::Particle& p, float stretch, float k, const View& v);
    void drawTexts(const engine::Scene& scene, const View& v, TextCache& text);
    void setEffectFrame(const engine::RenderSettings& rs, const View& v);
    void flushEffects(int mode);
    void quad(const engine::Vec3& centre, const engine::Vec3& ax, const engine::Vec3& ay, const engine::Color& c);
    void ribbon(const std::vector<engine::Vec3>& points, const std::vector<float>& widths,
                const std::vector<engine::Color>& colors, const View& v);

    static constexpr int kPatterns = 6;
    GlProgram lit_[kPatterns];  // one variant per pattern: software GL runs every branch
    bool litReady_[kPatterns] = {};
    const engine::RenderSettings* frameSettings_ = nullptr;
    const View* frameView_ = nullptr;
    GlProgram sky_, effect_;
    MeshCache meshes_;
    GLuint skyVao_ = 0, effectVao_ = 0, effectVbo_ = 0;
    std::vector<EffectVertex> effects_;
    int draws_ = 0;
};

}  // namespace platform
