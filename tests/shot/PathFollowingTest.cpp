// The opponents' path setter, the stroke follower and the curve line.
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "match/GameManager.h"
#include "scenes/GameLayout.h"
#include "scenes/controllers/Controllers.h"
#include "shot/Lines.h"
#include "shot/PathCreator.h"
#include "shot/PathMover.h"
#include "shot/SetBallPath.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::GameObject;
using engine::Vec3;

namespace {

// Each step is 1/60 s, so the 0.15 s kick animation below lasts 9 frames and a speed of 4 covers
// about 0.067 per frame.
constexpr float kFrame = 1.0f / 60.0f;

// A scene with one path setter and three placed points. SetPath moves the points in place, so a
// test reads its result from the same transforms it wired here.
struct PathSetter : ::testing::Test {
    engine::Engine eng;
    engine::Scene* scene = nullptr;
    GameManager* gm = nullptr;
    SetBallPath* path = nullptr;
    const Vec3 first{-1.7f, 0.25f, 0}, middle{-0.85f, 2.6f, 22}, last{0, 1.5f, 28.8f};

    void SetUp() override {
        // A fixed seed makes the draws repeat from run to run, so the counts and range checks
        // below cannot pass one time and fail the next.
        engine::Random::seed(3);
        scene = &eng.loadEmptyScene();
        scene->build([&] {
            gm = scene->createObject("GameManager")->addComponent<GameManager>();
            GameObject* root = scene->createObject("AIParabolaroot0");
            path = scene->createObject("SetBallPath0")->addComponent<SetBallPath>();
            path->F_Point = &point(*root, "0", first);
            path->M_Point = &point(*root, "1", middle);
            path->L_Point = &point(*root, "2", last);
        });
    }
    // Creates the point as a child of the root and places it, handing back the transform that the
    // setter's fields refer to.
    engine::Transform& point(GameObject& root, const char* name, const Vec3& at) {
        engine::Transform& t = scene->createObject(name, &root.transform())->transform();
        t.setPosition(at);
        return t;
    }
};

TEST_F(PathSetter, TheLastPointsHeightRangeShrinksWithTheLevel) {
    struct Band {
        int level;
        float low, high;
    };
    // Levels are picked at the edges of the bands where the range changes: 5 still gives 1 to 5
    // while 6 already gives 0.8 to 4, and the same holds for 15 against 16 and 30 against 31.
    // Level 400 shows that the last range has no upper end.
    const Band bands[] = {{0, 1, 5},        {5, 1, 5},          {6, 0.8f, 4},      {10, 0.8f, 4},
                          {12, 0.7f, 3},    {15, 0.7f, 3},      {16, 0.65f, 2.8f}, {21, 0.6f, 2.6f},
                          {25, 0.6f, 2.6f}, {30, 0.55f, 2.55f}, {31, 0.5f, 2.5f},  {400, 0.5f, 2.5f}};
    for (const Band& b : bands) {
        SCOPED_TRACE(b.level);
        gm->LevelNumber = b.level;
        // Starting far outside every band lets the first draw replace both values.
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 400; ++i) {
            path->SetPath();
            const float y = path->L_Point->position().y;
            ASSERT_GE(y, b.low);
            ASSERT_LE(y, b.high);
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        // The asserts in the loop would also pass for a constant height, so the extremes must come
        // within a tenth of each end. At level 0 that means one draw below 1.4 and one above 4.6.
        EXPECT_LT(lowest, b.low + 0.1f * (b.high - b.low)) << "the whole range is drawn";
        EXPECT_GT(highest, b.high - 0.1f * (b.high - b.low));
    }
}

TEST_F(PathSetter, BelowLevelZeroTheLastPointKeepsItsHeight) {
    gm->LevelNumber = -1;
    // 1.234 lies inside the level 0 range and differs from the fixture's 1.5, so only an exact
    // comparison can tell an untouched height from a drawn one.
    path->L_Point->setPosition(Vec3(0, 1.234f, last.z));
    path->SetPath();
    EXPECT_FLOAT_EQ(1.234f, path->L_Point->position().y);
}

// Both moved points on one side of the goal's centre line, at most 2 m out (before the wind),
// so the last one lies between the posts; their depth and the middle one's height stay, and
// the first point is left alone. Over many shots both sides come up.
TEST_F(PathSetter, BothPointsGoOutOnOneSideWithinThePostsAndKeepTheirDepth) {
    gm->LevelNumber = 12;
    int left = 0, right = 0;
    for (int i = 0; i < 300; ++i) {
        path->SetPath();
        const Vec3 m = path->M_Point->position(), l = path->L_Point->position();
        ASSERT_LE(std::abs(m.x), 2.0f);
        ASSERT_LE(std::abs(l.x), 2.0f);
        // The product is negative only when the signs differ: -1.2 and -0.4 give 0.48, while -1.2
        // and 0.4 give -0.48. Zero is accepted because a point on the centre line belongs to
        // either side.
        ASSERT_GE(m.x * l.x, 0.0f) << "one side for both";
        ASSERT_LT(std::abs(l.x), scenes::layout::kGoalHalfWidth - scenes::layout::kBallRadius);
        ASSERT_FLOAT_EQ(middle.y, m.y);
        ASSERT_FLOAT_EQ(middle.z, m.z);
        ASSERT_FLOAT_EQ(last.z, l.z);
        ASSERT_EQ(first, path->F_Point->position());
        (m.x + l.x < 0 ? left : right) += 1;
    }
    // An even split would be 150 each, so 100 leaves room for chance but still catches a setter
    // that favours one side.
    EXPECT_GT(left, 100);
    EXPECT_GT(right, 100);
}

TEST_F(PathSetter, TheWindShiftsOnlyTheLastPointSideways) {
    const float wind = 1.5f;
    path->WindIntensity = wind;
    for (int i = 0; i < 300; ++i) {
        path->SetPath();
        // The wind has to come off before the sign check: a draw of -1 with wind 1.5 ends at 0.5,
        // which would look like the other side. Repeating the call on the same points also shows
        // that the wind does not add up, since a second helping would soon push the rest past 2 m.
        const float m = path->M_Point->position().x, l = path->L_Point->position().x - wind;
        ASSERT_LE(std::abs(m), 2.0f);
        ASSERT_LE(std::abs(l), 2.0f) << "the draw before the wind stays within 2 m";
        ASSERT_GE(m * l, 0.0f);
    }
}

// A mover at the origin with a three-point stroke to follow. The log sink keeps lines of every
// level, so a test can compare the complete output.
struct Follower : ::testing::Test {
    engine::Engine eng;
    engine::Scene* scene = nullptr;
    PathMover* mover = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        engine::Log::setSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
        scene = &eng.loadEmptyScene();
        scene->build([&] {
            auto* stroke = scene->createObject("PathCreator")->addComponent<PathCreator>();
            // From the origin the legs measure 1, 2 and 2, with a right-angled turn at the second
            // point.
            stroke->Points = {Vec3(0, 0, 1), Vec3(0, 0, 3), Vec3(2, 0, 3)};
            GameObject* o = scene->createObject("Mover");
            body = o->addComponent<engine::Rigidbody>();
            // Gravity starts off so that finding it on later proves the launch switched it.
            body->setUseGravity(false);
            body->setKinematic(false);
            mover = o->addComponent<PathMover>();
            mover->speed = 4;
            animator = o->addComponent<engine::Animator>();
            animator->setController(scenes::controllers::kicker());
            mover->_anim = animator;
            // Left off while the scene is built, because enabling is what copies the stroke. Each
            // test can still change the points or the speed before it switches the mover on.
            mover->setEnabled(false);
        });
    }
    // The sink writes into this fixture's log, so it must be removed before the fixture's members
    // are destroyed.
    void TearDown() override { engine::Log::setSink({}); }
};

TEST_F(Follower, FollowsTheStrokeAtItsSpeedAndIsLaunchedAtTheEnd) {
    const double enabledAt = engine::Time::timeAsDouble();
    mover->setEnabled(true);
    ASSERT_EQ(3u, mover->waypoints.size()) << "the stroke's points, copied";
    EXPECT_TRUE(animator->getBool("Kick"));

    Vec3 previous = mover->transform().position();
    float travelled = 0;
    bool kickOff = false;
    // The mover switches itself off after the last waypoint. The limit of 20, four times the
    // stroke's length, ends the loop if it flies on instead.
    while (mover->enabled() && travelled < 20) {
        eng.frame(kFrame);
        const Vec3 now = mover->transform().position();
        const float step = engine::distance(previous, now);
        EXPECT_LE(step, 4 * kFrame + 1e-4f) << "never faster than its speed";
        travelled += step;
        previous = now;
        // The flag latches, so only the first frame with "Kick" off is timed. The tolerance of one
        // and a half frames is needed because the change is seen only between steps.
        if (!kickOff && !animator->getBool("Kick")) {
            kickOff = true;
            EXPECT_NEAR(0.15, engine::Time::timeAsDouble() - enabledAt, 1.5 * kFrame) << "\"Kick\" is on for 0.15 s";
        }
    }
    EXPECT_TRUE(kickOff);
    EXPECT_FALSE(mover->enabled());
    // One past the last index, 2, which means that every waypoint was reached.
    EXPECT_EQ(3, mover->currentWaypoint());
    // Straight from point to point, turning for the next one within 0.2 of each.
    EXPECT_LE(travelled, 1 + 2 + 2 + 1e-3f);
    // Turning early saves at most 0.2 at each of the three points, so the way is longer than 5 -
    // 0.6 = 4.4.
    EXPECT_GT(travelled, 1 + 2 + 2 - 3 * 0.2f);
    EXPECT_LT(engine::distance(Vec3(2, 0, 3), mover->transform().position()), 0.2f);
    // One line for each waypoint reached, carrying the new index. The exact comparison also rules
    // out any other log output.
    EXPECT_EQ((std::vector<std::string>{"Current1", "Current2", "Current3"}), log);
    EXPECT_FLOAT_EQ(6, mover->speed) << "1.5 times as fast from now on";
    EXPECT_TRUE(body->useGravity());
    // The push shows up in the velocity only once physics has stepped. The last leg ran along x,
    // so speed along z comes from the object's forward axis and not from its direction of travel.
    eng.frame(kFrame);
    EXPECT_GT(body->velocity().z, 1) << "pushed along its forward axis";
}

TEST_F(Follower, AWaypointIsReachedOnlyStrictlyInsideItsRadius) {
    PathCreator& stroke = *scene->liveComponents<PathCreator>().front();
    // The points are replaced before enabling, since a later change would miss the copy. The
    // second one is far away, so the index cannot run past 1.
    stroke.Points = {Vec3(0, 0, 0.2f), Vec3(0, 0, 5)};
    mover->speed = 0;  // stands still: only the radius decides
    mover->setEnabled(true);
    eng.frame(kFrame);
    EXPECT_EQ(0, mover->currentWaypoint()) << "0.2 away is not inside";
    // Now 0.19 from the first waypoint, just inside the radius.
    mover->transform().setPosition(Vec3(0, 0, 0.01f));
    eng.frame(kFrame);
    EXPECT_EQ(1, mover->currentWaypoint());
}

TEST(CurveLine, FiftyPointsAlongTheBentCurveEndingOnItsEndPoint) {
    engine::Engine eng;
    engine::Scene& scene = eng.loadEmptyScene();
    Lines* lines = nullptr;
    engine::LineRenderer* renderer = nullptr;
    const Vec3 p0(0, 0, 0), p1(0, 4, 10), p2(2, 1, 20);
    scene.build([&] {
        GameObject* o = scene.createObject("Curve");
        renderer = o->addComponent<engine::LineRenderer>();
        lines = o->addComponent<Lines>();
        lines->lineRenderer = renderer;
        const Vec3 at[] = {p0, p1, p2};
        // Pointers to the three fields let one loop create, place and assign the points in the
        // same order as the positions above.
        engine::Ref<engine::Transform>* slots[] = {&lines->point0, &lines->Point1, &lines->point2};
        for (int i = 0; i < 3; ++i) {
            engine::Transform& t = scene.createObject("P" + std::to_string(i))->transform();
            t.setPosition(at[i]);
            *slots[i] = &t;
        }
    });
    eng.frame(kFrame);
    ASSERT_EQ(50, renderer->positionCount());
    const auto& points = renderer->positions();
    // Index i holds the curve at (i + 1) / 50: 0 is at 0.02, 24 at 0.5, 48 at 0.98 and 49 at 1.
    // The start point itself is therefore not part of the line.
    EXPECT_EQ(PathCreator::CalculateQuadraticeBezierPoint(0.02f, p0, p1, p2), points[0]);
    EXPECT_EQ(PathCreator::CalculateQuadraticeBezierPoint(0.5f, p0, p1, p2), points[24]);
    EXPECT_EQ(PathCreator::CalculateQuadraticeBezierPoint(0.98f, p0, p1, p2), points[48]);
    EXPECT_EQ(p2, points[49]);

    // Only the transform moves; nothing tells the line about it, so the new end can come only from
    // the next frame's redraw.
    lines->point2->setPosition(Vec3(-2, 1, 20));
    eng.frame(kFrame);
    EXPECT_EQ(Vec3(-2, 1, 20), renderer->positions()[49]) << "redrawn every frame";
}

}  // namespace
