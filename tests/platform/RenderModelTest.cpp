// The render models' logic: camera matrices and screen rays (left-handed: +x shows on the
// right), trails recording in game time, particles simulated in game time from their own
// random generator, traced texts, the primitive meshes and a figure's parts.
#include "PlatformFixture.h"

#include "engine/Meshes.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "platform/FigureParts.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct RenderFixture : PlatformFixture {
    // Places the object before turning it, since the direction to lookAt depends on where the
    // object stands. The camera component goes on last, once the pose is set.
    Camera* camera(const Vec3& at, const Vec3& lookAt) {
        GameObject* o = scene->createObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().setPosition(at);
        o->transform().lookAt(lookAt);
        return o->addComponent<Camera>();
    }
};

// The fixture's screen is 540 by 960, so its middle is (270, 480), and screen y grows upwards.
TEST_F(RenderFixture, PlusXShowsOnTheRightForACameraLookingAlongZ) {
    const Camera* cam = camera(Vec3(0, 1, -10), Vec3(0, 1, 0));
    const Vec3 right = cam->worldToScreenPoint(Vec3(2, 1, 0));
    const Vec3 left = cam->worldToScreenPoint(Vec3(-2, 1, 0));
    const Vec3 up = cam->worldToScreenPoint(Vec3(0, 3, 0));
    const Vec3 centre = cam->worldToScreenPoint(Vec3(0, 1, 0));
    EXPECT_GT(right.x, 270);
    EXPECT_LT(left.x, 270);
    EXPECT_GT(up.y, 480);
    EXPECT_NEAR(centre.x, 270, 0.01f);
    EXPECT_NEAR(centre.y, 480, 0.01f);
    // The z of a screen point is the depth in front of the camera in world units: from z = -10 to
    // z = 0 is 10.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
}

// A round trip: each point is projected to the screen and a ray is cast back through that pixel.
// The ray must pass through the point again, so the two conversions have to change together.
TEST_F(RenderFixture, ScreenRaysGoThroughWhatTheScreenShows) {
    const Camera* cam = camera(Vec3(0, 3, -8), Vec3(0.5f, 0, 10));
    const Vec3 points[] = {{0, 0, 5}, {-3, 0.5f, 12}, {4, 2, 20}, {1, 0, 1}};
    for (const Vec3& p : points) {
        const Vec3 screen = cam->worldToScreenPoint(p);
        const Ray ray = cam->screenPointToRay(Vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-4f);
        // Measured from the ray's own origin, so the check holds wherever along the line of sight
        // the ray starts. A dot product above 0.99999 allows an angle of about a quarter of a
        // degree.
        const Vec3 toPoint = glm::normalize(p - ray.origin);
        EXPECT_GT(glm::dot(toPoint, ray.direction), 0.99999f) << p.x << "," << p.y << "," << p.z;
    }
    const Ray centre = cam->screenPointToRay(Vec2(270, 480));
    EXPECT_GT(glm::dot(centre.direction, cam->transform().forward()), 0.9999f);
}

TEST_F(RenderFixture, TheProjectionFollowsTheAspect) {
    const Camera* cam = camera(Vec3(0), Vec3(0, 0, 1));
    const Mat4 portrait = cam->projectionMatrix(0.5f), landscape = cam->projectionMatrix(2);
    EXPECT_FLOAT_EQ(portrait[1][1], landscape[1][1]);  // the vertical field of view is fixed
    // The horizontal scale is the vertical one divided by the aspect, so going from 0.5 to 2
    // divides it by 2 / 0.5 = 4.
    EXPECT_FLOAT_EQ(portrait[0][0], 4 * landscape[0][0]);
}

TEST_F(RenderFixture, TrailsRecordMovesAndForgetOldPoints) {
    GameObject* ball = scene->createObject("Ball");
    TrailRenderer* trail = ball->addComponent<TrailRenderer>();
    trail->time = 0.2f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 6; ++i) {
        ball->transform().setPosition(Vec3(0, 0, 0.05f * static_cast<float>(i)));  // half the min distance a frame
        eng.frame(1.0f / 60.0f);
    }
    // The ball passes 0, 0.05, 0.10, 0.15, 0.20 and 0.25. Only 0, 0.10 and 0.20 lie the minimum
    // distance from the point kept before them. Six frames last 0.1 s, less than the trail's 0.2
    // s, so none has expired.
    EXPECT_EQ(trail->points().size(), 3u);
    ball->transform().setPosition(Vec3(0, 0, 5));
    eng.frames(30, 1.0f / 60.0f);  // half a second standing still
    // Half a second outlasts the 0.2 s a point lives, so the old points are gone, yet one stays at
    // the object itself even while it rests.
    ASSERT_EQ(trail->points().size(), 1u);
    EXPECT_FLOAT_EQ(trail->points()[0].position.z, 5);
}

TEST_F(RenderFixture, ParticlesBurstFlyAndDieInGameTimeWithoutTouchingTheGameRandom) {
    Random::seed(42);
    // The first draw after seeding is noted, then the same seed is set again. If the burst took
    // even one number from the game's generator, the draw after it would differ and seeded matches
    // would no longer repeat.
    const int expected = Random::range(0, 1000000);
    Random::seed(42);
    ParticleSystem* ps = nullptr;
    scene->build([&] {  // configured before it starts playing on activation
        ps = scene->createObject("GoalParticles")->addComponent<ParticleSystem>();
        ps->burst = 40;
        ps->lifetime = 0.5f;
        ps->speed = 5;
        ps->gravity = 0;
    });
    // The burst is there as soon as build returns, before a frame has run.
    EXPECT_EQ(ps->particles().size(), 40u);
    EXPECT_EQ(Random::range(0, 1000000), expected);
    eng.frames(6, 0.05f);
    // After 6 × 0.05 = 0.3 s a particle at the full speed of 5 would be 1.5 units out. The bound
    // is 0.27, which leaves ample room for slower ones.
    for (const auto& p : ps->particles()) EXPECT_GT(glm::length(p.position), 0.3f * 5 * 0.3f * 0.6f);
    // Ten more frames bring the total to 0.8 s, past the 0.5 s lifetime. With no particle left and
    // no loop, the system stops by itself.
    eng.frames(10, 0.05f);
    EXPECT_TRUE(ps->particles().empty());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderFixture, ALoopingEffectKeepsEmittingAtItsRate) {
    GameObject* fx = scene->createObject("Fever");
    ParticleSystem* ps = fx->addComponent<ParticleSystem>();
    // Without a burst, and with a lifetime longer than the run, the number alive equals the number
    // emitted: 60 a second for 2 s gives 120.
    ps->burst = 0;
    ps->rate = 60;
    ps->lifetime = 10;
    ps->loop = true;
    eng.frames(120, 1.0f / 60.0f);  // two seconds
    EXPECT_NEAR(static_cast<float>(ps->particles().size()), 120, 2);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(RenderFixture, WhileNothingDrawsTrailsAndParticlesRestAndTheyResumeAfter) {
    GameObject* fx = scene->createObject("Fever");
    TrailRenderer* trail = fx->addComponent<TrailRenderer>();
    // Switched off before the particle system is added, so that its starting burst falls into the
    // time when nothing draws. The flag is static and TearDown does not reset it, so it must be on
    // again before the test ends.
    Drawing::setActive(false);
    ParticleSystem* ps = fx->addComponent<ParticleSystem>();  // its burst comes as it starts playing
    ps->rate = 60;
    ps->loop = true;
    for (int i = 0; i < 10; ++i) {
        fx->transform().setPosition(Vec3(0, 0, static_cast<float>(i)));
        eng.frame(1.0f / 60.0f);
    }
    EXPECT_TRUE(ps->particles().empty());
    EXPECT_TRUE(trail->points().empty());
    Drawing::setActive(true);
    eng.frames(6, 1.0f / 60.0f);
    // Six frames at 60 a second give about 6 particles. Neither the missed burst nor the ten
    // resting frames, worth another 10, are made up for.
    EXPECT_NEAR(static_cast<float>(ps->particles().size()), 6, 1);
    // The object stands still after drawing resumes, so the trail begins afresh with a single
    // point and knows nothing of the earlier moves.
    EXPECT_EQ(trail->points().size(), 1u);
}

// The wind's streaks: born anywhere in their box, pushed along by the force over their
// lifetime, never more than the pool holds.
TEST_F(RenderFixture, ABoxedEffectStartsInsideItsBoxDriftsWithItsForceAndKeepsToItsPool) {
    GameObject* fx = scene->createObject("Streaks");
    fx->transform().setPosition(Vec3(1, 2, 10));
    fx->transform().setRotation(euler(0, 90, 0));  // the box's x half extent lies along world z
    ParticleSystem* ps = nullptr;
    scene->build([&] {
        ps = fx->addComponent<ParticleSystem>();
        ps->burst = 30;
        ps->rate = 200;
        ps->loop = true;
        ps->lifetime = 10;
        ps->speed = 0;
        ps->gravity = 0;
        ps->shapeBox = Vec3(4, 0.5f, 1);
        ps->maxParticles = 40;
        ps->forceOverLifetime = Vec3(3, 0, 0);
    });
    ASSERT_EQ(ps->particles().size(), 30u);
    // Starts inside out, so that the first particle sets both corners of the bounds.
    Vec3 low(1e9f), high(-1e9f);
    for (const auto& p : ps->particles()) {
        low = glm::min(low, p.position);
        high = glm::max(high, p.position);
        EXPECT_EQ(p.velocity, Vec3(0));
    }
    // The quarter turn about y swaps the box's x and z extents. Around the centre (1, 2, 10) that
    // gives x from 1 - 1 to 1 + 1 and z from 10 - 4 to 10 + 4.
    EXPECT_GE(low.x, 0.0f);  // world x spans the box's z half extent, 1
    EXPECT_LE(high.x, 2.0f);
    EXPECT_GE(low.z, 6.0f);  // world z spans its x half extent, 4
    EXPECT_LE(high.z, 14.0f);
    EXPECT_GT(high.z - low.z, 4.0f) << "spread through the box, not bunched at its middle";

    eng.frames(30, 1.0f / 60.0f);  // half a second
    // Half a second at 200 a second asks for 100 more, but the pool of 40 has room for 10 beside
    // the burst's 30. The lifetime of 10 s frees no place meanwhile.
    EXPECT_EQ(ps->particles().size(), 40u);
    for (const auto& p : ps->particles()) {
        // The force acts along world x although the object is turned by 90 degrees, so it must not
        // be rotated with the box. With no starting speed, velocity is force times age: 1.5 at 0.5
        // s.
        EXPECT_NEAR(p.velocity.x, 3 * p.age, 1e-3f);
        EXPECT_EQ(p.velocity.y, 0);
        EXPECT_EQ(p.velocity.z, 0);
    }
}

TEST_F(RenderFixture, TextChangesAreTracedOnce) {
    std::vector<std::string> lines;
    Trace::setSink([&](const std::string& l) { lines.push_back(l); });
    Trace::setEnabled(true);
    TextMesh* world = scene->createObject("ScoreText")->addComponent<TextMesh>();
    UIText* hud = scene->createObject("CountDownText")->addComponent<UIText>();
    world->setText("+1");
    world->setText("+1");
    hud->setText("3");
    hud->setText("Go");
    Trace::setEnabled(false);
    // The sink holds a reference to the local vector, so it has to be removed before this test
    // returns.
    Trace::setSink({});
    // Four calls give three lines, because setting "+1" again changes nothing. The assertion also
    // guards the indexing below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("text \"ScoreText\" \"+1\""), std::string::npos);
    EXPECT_NE(lines[2].find("text \"CountDownText\" \"Go\""), std::string::npos);
}

// The expected bounds of a primitive in its own space, before any object scales it.
struct PrimitiveCase {
    PrimitiveMesh primitive;
    Vec3 min, max;
};

TEST(Meshes, PrimitivesHaveTheirUnitSizesAndFaceOutwards) {
    const PrimitiveCase cases[] = {
        {PrimitiveMesh::Cube, Vec3(-0.5f), Vec3(0.5f)},
        {PrimitiveMesh::Sphere, Vec3(-0.5f), Vec3(0.5f)},
        {PrimitiveMesh::Cylinder, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f)},
        {PrimitiveMesh::Capsule, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f)},
        {PrimitiveMesh::Plane, Vec3(-5, 0, -5), Vec3(5, 0, 5)},
        {PrimitiveMesh::Quad, Vec3(-0.5f, -0.5f, 0), Vec3(0.5f, 0.5f, 0)},
        {PrimitiveMesh::Cone, Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 1, 0.5f)},
        {PrimitiveMesh::Torus, Vec3(-0.6f, -0.1f, -0.6f), Vec3(0.6f, 0.1f, 0.6f)},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.primitive));
        const auto mesh = primitiveMesh(c.primitive);
        ASSERT_TRUE(mesh);
        ASSERT_FALSE(mesh->indices.empty());
        // The triangle loop below reads three indices at a time and relies on this.
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        Vec3 lo(kMaxFloat), hi(-kMaxFloat);
        for (const Vec3& p : mesh->positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 1e-3f);
            EXPECT_NEAR(hi[a], c.max[a], 1e-3f);
        }
        // Counts triangles whose winding disagrees with their normals: the cross product of two
        // edges must point to the same side as the sum of the three corner normals. Triangles of
        // almost no area have no usable direction and are skipped.
        int inward = 0;
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
                       d = mesh->positions[mesh->indices[i + 2]];
            const Vec3 face = glm::cross(b - a, d - a);
            const Vec3 n = mesh->normals[mesh->indices[i]] + mesh->normals[mesh->indices[i + 1]] + mesh->normals[mesh->indices[i + 2]];
            if (glm::length(face) > 1e-9f && glm::dot(face, n) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    EXPECT_FALSE(primitiveMesh(PrimitiveMesh::None));
}

// A scale of -1 on one axis reverses the winding of each triangle. The append has to turn the
// index order back, or the mirrored part would face inwards against its normals.
TEST(Meshes, AppendedPartsKeepTheirColoursAndAMirrorKeepsThemFacingOut) {
    MeshData m;
    appendBox(m, Vec3(0), Vec3(1, 2, 3), Color::hex(0xff0000));
    const MeshData cube = makeCube();
    appendMesh(m, cube, glm::scale(Mat4(1), Vec3(-1, 1, 1)), Color::hex(0x00ff00));
    ASSERT_EQ(m.colors.size(), m.positions.size());
    // Parts are appended in order with one colour per vertex, so the first vertex belongs to the
    // red box and the last to the green cube.
    EXPECT_EQ(m.colors.front(), Color::hex(0xff0000));
    EXPECT_EQ(m.colors.back(), Color::hex(0x00ff00));
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), m.normals[m.indices[i]]), 0);
    }
    EXPECT_GT(m.version, 0u);
}

TEST_F(RenderFixture, AFigureIsBuiltFromItsBonesInItsColours) {
    GameObject* root = scene->createObject("Keeper");
    FigureRenderer* fig = root->addComponent<FigureRenderer>();
    fig->hasGloves = true;
    fig->gloves = Color::hex(0x00ff00);
    // Adds a bone at an offset from its parent and registers it with the figure. Offsets add up
    // along the chain: the spine stands at 1 + 0.3 = 1.3 above the root.
    const auto bone = [&](const char* name, GameObject* parent, const Vec3& local) {
        GameObject* b = scene->createObject(name, &parent->transform());
        b->transform().setLocalPosition(local);
        fig->bones.push_back(&b->transform());
        return b;
    };
    GameObject* hips = bone("Hips", root, Vec3(0, 1, 0));
    GameObject* spine = bone("Spine", hips, Vec3(0, 0.3f, 0));
    bone("Head", spine, Vec3(0, 0.3f, 0));
    GameObject* upper = bone("LeftUpperArm", spine, Vec3(-0.2f, 0.2f, 0));
    GameObject* lower = bone("LeftLowerArm", upper, Vec3(0, -0.25f, 0));
    bone("LeftHand", lower, Vec3(0, -0.25f, 0));
    const std::vector<platform::FigurePart> parts = platform::FigureParts::build(*fig);
    int gloves = 0, skin = 0;
    for (const auto& p : parts) {
        gloves += p.color == fig->gloves;
        skin += p.color == fig->skin;
    }
    // Only a left hand was given, so exactly one part wears the glove colour, while the forearm
    // keeps the skin's.
    EXPECT_EQ(gloves, 1);
    EXPECT_GE(skin, 3);  // neck, forearm, head
    // Without bones a figure still stands at its object.
    fig->bones.clear();
    EXPECT_GE(platform::FigureParts::build(*fig).size(), 8u);
}

// The limb matrix maps a shape reaching from -1 to 1 along y, with radius 0.5 like the cylinder
// primitive, onto the segment: its lower end goes to a and its upper end to b.
TEST(FigureParts, ALimbSpansItsTwoEnds) {
    const Vec3 a(1, 2, 3), b(1, 2, 5);
    const Mat4 m = platform::limbBetween(a, b, 0.1f);
    EXPECT_NEAR(glm::distance(Vec3(m * Vec4(0, 1, 0, 1)), b), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(Vec3(m * Vec4(0, -1, 0, 1)), a), 0, 1e-5f);
    // A w of 0 makes this a direction, which leaves the translation out, so its length is the
    // limb's radius alone: 0.5 becomes 0.1.
    EXPECT_NEAR(glm::length(Vec3(m * Vec4(0.5f, 0, 0, 0))), 0.1f, 1e-5f);
}

}  // namespace
