// Parabola flight: the profile fit, the 3D arc, the chain, the flight clock and the hand-over.
#include "shot/ShotFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace shotfx;
using Parabola2D = ParabolaController_Demo::Parabola2D;
using Parabola3D = ParabolaController_Demo::Parabola3D;
using ParabolaFly = ParabolaController_Demo::ParabolaFly;

namespace {

// The tolerance applies to each axis on its own, not to the distance between the points. Failures
// are reported at these lines, so callers that loop over cases need a SCOPED_TRACE to show which
// case failed.
void expectNear(const Vec3& expected, const Vec3& actual, float tol = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// A root with children named "0", "1", ... at the given positions (created in `order`).
GameObject* makeRoot(engine::Scene& scene, const std::vector<Vec3>& points, std::vector<int> order = {}) {
    // The index fixes both the name and the position of a child, while order changes only when it
    // is created. With order {2, 0, 3, 1} the child "2" is made first but still gets points[2]. An
    // empty point list gives a root without children.
    GameObject* root = scene.createObject("Root");
    if (order.empty())
        for (int i = 0; i < static_cast<int>(points.size()); ++i) order.push_back(i);
    for (const int i : order) {
        GameObject* p = scene.createObject(std::to_string(i), &root->transform());
        p->transform().setPosition(points[static_cast<size_t>(i)]);
    }
    return root;
}

// The engine owns the scene, so the pointer is valid only as long as this fixture lives. Each test
// gets a new fixture and thus an empty scene; roots made in a loop within one test share it, but
// every chain reads only the children of its own root.
struct ParabolaChain : ::testing::Test {
    engine::Engine eng;
    engine::Scene* scene = nullptr;
    void SetUp() override { scene = &eng.loadEmptyScene(); }
};

}  // namespace

TEST(Parabola2D, PassesThroughItsThreePointsWithItsVertex) {
    struct Case {
        Vec2 A, B, C, vertex;
    };
    // The middle point need not be the vertex. In the last case B is at x 2, where -4/6 + 8/3 = 2,
    // while the top lies at x 4 with height -16/6 + 16/3 = 8/3.
    const Case cases[] = {
        {Vec2(0, 0), Vec2(1, 1), Vec2(2, 4), Vec2(0, 0)},        // y = x^2
        {Vec2(1, 0), Vec2(2, 1), Vec2(3, 4), Vec2(1, 0)},        // y = (x - 1)^2
        {Vec2(0, 0), Vec2(5, 3), Vec2(10, 0), Vec2(5, 3)},       // a symmetric arc
        {Vec2(0, 0), Vec2(2, 2), Vec2(8, 0), Vec2(4, 8.0f / 3)},  // y = -x^2/6 + 4x/3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.B.x << ", " << c.B.y);
        const Parabola2D p(c.A, c.B, c.C);
        EXPECT_NEAR(c.A.y, p.f(c.A.x), 1e-4f);
        EXPECT_NEAR(c.B.y, p.f(c.B.x), 1e-4f);
        EXPECT_NEAR(c.C.y, p.f(c.C.x), 1e-4f);
        EXPECT_NEAR(c.vertex.x, p.E.x, 1e-4f);
        EXPECT_NEAR(c.vertex.y, p.E.y, 1e-4f);
    }
}

TEST(Parabola2D, CoincidingXValuesAreNudgedApartBeforeTheFit) {
    // All three at x 0: fitted through x 1e-5, 2e-5 and 3e-5 instead.
    const Parabola2D p(Vec2(0, 0), Vec2(0, 1), Vec2(0, 0));
    // Equal x values would make the fit divide by zero, so finite coefficients are checked first.
    // The nudged points give a = -1e10, b = 4e5 and c = -3; at x 1e-5 that is -1 + 4 - 3 = 0.
    ASSERT_TRUE(std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c));
    EXPECT_NEAR(2e-5f, p.E.x, 1e-8f);
    EXPECT_NEAR(1.0f, p.E.y, 1e-3f);
    EXPECT_NEAR(0.0f, p.f(1e-5f), 1e-3f);
    EXPECT_NEAR(0.0f, p.f(3e-5f), 1e-3f);
}

TEST(Parabola3D, RisesTowardsTheMiddlePointAndEndsOnTheLast) {
    const Vec3 A(0, 1, 0), B(2, 4, 5), C(0, 1, 10);
    const Parabola3D p(A, B, C);
    EXPECT_FALSE(p.tooClose);
    // Length is the sum of the two straight legs through B, not the chord or the true arc length.
    // Here each leg is the root of 38, about 6.16, so Length is about 12.33 over a chord of 10.
    // Positions are asked for on this scale.
    EXPECT_FLOAT_EQ(engine::distance(A, B) + engine::distance(B, C), p.Length);
    expectNear(A, p.GetPositionAtLength(0));
    expectNear(C, p.GetPositionAtLength(p.Length));
    // B's foot point on the chord lies half way, so the arc passes B at half the length.
    expectNear(B, p.GetPositionAtLength(p.Length / 2));
}

TEST(Parabola3D, AMiddlePointOnTheChordGivesAStraightFlight) {
    const Vec3 A(1, 1, 0), B(1, 2, 5), C(1, 3, 10);
    const Parabola3D p(A, B, C);
    // A step of 0.125 is exact in binary, so s reaches 1 exactly and the end point is among the
    // nine samples. Half way the expected position is (1, 2, 5), which is B.
    for (float s = 0; s <= 1.0001f; s += 0.125f) {
        SCOPED_TRACE(s);
        const Vec3 at = p.GetPositionAtLength(s * p.Length);
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        expectNear(A + (C - A) * s, at);
    }
}

TEST(Parabola3D, PointsOnOneVerticalLineFlyUpAndDownThatLine) {
    // B is only 0.05 away from A in x and in z, which is near enough to set tooClose. Its sideways
    // offset is then ignored and only the heights 1, 4 and 2 count. B's height is reached at half
    // of Length even though the climb is 3 and the fall only 2.
    const Vec3 A(0.5f, 1, 2), B(0.55f, 4, 2.05f), C(0.5f, 2, 2);
    const Parabola3D p(A, B, C);
    ASSERT_TRUE(p.tooClose);
    for (const float s : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const Vec3 at = p.GetPositionAtLength(s * p.Length);
        EXPECT_FLOAT_EQ(A.x, at.x);
        EXPECT_FLOAT_EQ(A.z, at.z);
    }
    EXPECT_NEAR(A.y, p.GetPositionAtLength(0).y, 1e-4f);
    EXPECT_NEAR(B.y, p.GetPositionAtLength(p.Length / 2).y, 1e-4f);
    EXPECT_NEAR(C.y, p.GetPositionAtLength(p.Length).y, 1e-4f);
}

TEST_F(ParabolaChain, ThreePointsGiveOneParabolaAndFiveGiveTwoSharingAnEnd) {
    struct Case {
        std::vector<Vec3> points;
        size_t parabolas;
    };
    // Each further parabola takes two more points, since it starts on the end of the one before:
    // five points give 0-1-2 and 2-3-4. A single point is odd and therefore accepted, but yields
    // no parabola and a total duration of 0.
    const Case cases[] = {
        {{Vec3(0), Vec3(0, 2, 5), Vec3(0, 0, 10)}, 1},
        {{Vec3(0), Vec3(0, 2, 5), Vec3(0, 0, 10), Vec3(1, 3, 15), Vec3(2, 0, 20)}, 2},
        {{Vec3(0, 1, 0)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        ParabolaFly fly(makeRoot(*scene, c.points)->transform());
        // The argument is the speed. Each part lasts its Length divided by it, so the first case,
        // with a length of about 10.77, takes about 1.077.
        fly.RefreshTransforms(10);
        ASSERT_EQ(c.parabolas, fly.parabolas.size());
        float total = 0;
        for (size_t j = 0; j < c.parabolas; ++j) {
            expectNear(c.points[2 * j], fly.parabolas[j]->A);
            expectNear(c.points[2 * j + 1], fly.parabolas[j]->B);
            expectNear(c.points[2 * j + 2], fly.parabolas[j]->C);
            EXPECT_FLOAT_EQ(fly.parabolas[j]->Length / 10, fly.partDuration[j]);
            total += fly.partDuration[j];
        }
        EXPECT_FLOAT_EQ(total, fly.completeDuration);
    }
}

TEST_F(ParabolaChain, FlightPointsAreSortedByNameAndInactiveOnesLeftOut) {
    const std::vector<Vec3> points{Vec3(0), Vec3(0, 2, 5), Vec3(0, 0, 10), Vec3(0, 9, 9)};
    GameObject* root = makeRoot(*scene, points, {2, 0, 3, 1});
    // Must happen before the chain is built, because the constructor gathers the points. With "3"
    // still active there would be four of them, and an even number makes the constructor throw.
    root->transform().find("3")->gameObject().setActive(false);
    ParabolaFly fly(root->transform());
    ASSERT_EQ(3u, fly.Points.size());
    EXPECT_EQ("0", fly.Points[0]->gameObject().name);
    EXPECT_EQ("1", fly.Points[1]->gameObject().name);
    EXPECT_EQ("2", fly.Points[2]->gameObject().name);
}

TEST_F(ParabolaChain, AnEvenNumberOfPointsFailsTheChain) {
    // Zero counts as even, so a root without children fails as well, unlike a root with one child.
    for (const size_t n : {size_t{0}, size_t{2}, size_t{4}}) {
        std::vector<Vec3> points;
        for (size_t i = 0; i < n; ++i) points.push_back(Vec3(0, 0, static_cast<float>(i)));
        GameObject* root = makeRoot(*scene, points);
        try {
            ParabolaFly fly(root->transform());
            ADD_FAILURE() << n << " points made a chain";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ("ParabolaRoot needs odd number of points", e.what());
        }
    }
}

TEST_F(ParabolaChain, TheClockPassesToTheNextParabolaOnlyAfterTheFirstOnesDuration) {
    const std::vector<Vec3> points{Vec3(0), Vec3(0, 2, 5), Vec3(0, 0, 10), Vec3(0, 3, 20), Vec3(0, 0, 30)};
    ParabolaFly fly(makeRoot(*scene, points)->transform());
    fly.RefreshTransforms(5);
    // The first length is about 10.77, so at speed 5 this is about 2.15, and the second parabola
    // adds about 4.18. The time inside a parabola counts from its own start, which is why first +
    // 0.1 comes back as 0.1 on index 1.
    const float first = fly.partDuration[0];
    EXPECT_EQ(0, fly.GetParabolaIndexAtTime(first).parabolaIndex);  // a boundary stays on the earlier one
    const auto next = fly.GetParabolaIndexAtTime(first + 0.1f);
    EXPECT_EQ(1, next.parabolaIndex);
    EXPECT_NEAR(0.1f, next.timeInParabola, 1e-5f);
    const auto beyond = fly.GetParabolaIndexAtTime(fly.completeDuration + 3);  // the last takes the excess
    EXPECT_EQ(1, beyond.parabolaIndex);
    expectNear(points[2], fly.GetPositionAtTime(first));
    expectNear(points[4], fly.GetPositionAtTime(fly.completeDuration));
}

namespace {

// Markers of chord length 20 sideways across the pitch, away from the goal.
const std::vector<Vec3> kLength20{Vec3(0, 1, 0), Vec3(10, 1, 0), Vec3(20, 1, 0)};

// Measures in unscaled time, since scaled time would hide the stretching by a slow time scale. The
// planned duration is 20 / 10 = 2 at any time scale; the clock runs through it at four times game
// time, hence 0.5 s, or 0.5 / 0.8 = 0.625 s at scale 0.8. Checks here are EXPECT because a fatal
// ASSERT cannot be used in a function that returns a value.
float flightSeconds(float timeScale) {
    ShotFixture f;
    f.startMatch();
    f.placeMarkers(kLength20);
    engine::Time::setTimeScale(timeScale);
    const float kickedAt = engine::Time::unscaledTime();
    f.kick();
    EXPECT_FLOAT_EQ(2.0f, f.flight()->flight()->completeDuration);
    ParabolaController_Demo* flight = f.flight();
    EXPECT_TRUE(f.runUntil([&] { return !flight->enabled(); }, 3));
    return engine::Time::unscaledTime() - kickedAt;
}

}  // namespace

TEST(ParabolaFlight, SpeedTenOverLengthTwentyLastsHalfASecondStretchedBySlowTime) {
    struct Case {
        float timeScale;
        float seconds;
    };
    for (const Case c : {Case{1.0f, 0.5f}, Case{0.8f, 0.625f}}) {
        SCOPED_TRACE(c.timeScale);
        const float seconds = flightSeconds(c.timeScale);
        // The flight ends on the frame after the clock has passed the end.
        EXPECT_GE(seconds, c.seconds);
        EXPECT_LE(seconds, c.seconds + 2 * kFrame + 1e-4f);
    }
}

TEST(ParabolaFlight, AClockLandingExactlyOnTheEndStillEndsTheFlight) {
    ShotFixture f;
    f.startMatch();
    f.placeMarkers(kLength20);
    f.kick();
    // Frames of 1/64 s move the clock by exactly 1/16: it reaches 2.0 exactly.
    ParabolaController_Demo* flight = f.flight();
    // The end is reached after 2.0 / (1/16) = 32 frames. The cap of 40 makes a flight that never
    // ends fail the check below instead of looping for ever.
    for (int i = 0; i < 40 && flight->enabled(); ++i) f.eng.frame(1.0f / 64);
    EXPECT_FALSE(flight->enabled());
    EXPECT_TRUE(f.force()->istouch);
    expectNear(kLength20.back(), f.ball()->transform().position(), 1e-3f);
}

TEST(ParabolaFlight, TheBallFollowsTheArcAndPassesTheMiddleMarker) {
    ShotFixture f;
    f.startMatch();
    const std::vector<Vec3> markers{Vec3(0, 1, 0), Vec3(6, 4, 0), Vec3(12, 1, 0)};
    f.placeMarkers(markers);
    f.kick();
    expectNear(markers[0], f.ball()->transform().position());
    float highest = 0;
    ParabolaController_Demo* flight = f.flight();
    while (flight->enabled()) {
        f.frames(1);
        highest = std::max(highest, f.ball()->transform().position().y);
    }
    // The height is sampled once a frame, so the top itself can be missed. With frames of 1/64 s
    // the ball covers about 4.7 percent of the way per frame, and the nearest sample is at most
    // about 0.007 below the middle marker's height of 4.
    EXPECT_NEAR(4.0f, highest, 0.05f);
}

TEST(ParabolaFlight, AnEvenNumberOfMarkersIsLoggedAndTheBallStays) {
    ShotFixture f;
    f.startMatch();
    const Vec3 spot = f.ball()->transform().position();
    f.placeMarkers({Vec3(0, 1, 0), Vec3(0, 1, 10)});
    // Installed before the kick so that it catches the message. Comparing the whole list also
    // shows that the error is logged once and not again in the 30 frames that follow.
    ErrorLog log;
    f.kick();
    f.frames(30);
    EXPECT_EQ(std::vector<std::string>{"ParabolaRoot needs odd number of points"}, log.lines);
    EXPECT_FALSE(f.flight()->flight().has_value());
    EXPECT_FALSE(f.force()->istouch);
    EXPECT_NEAR(spot.z, f.ball()->transform().position().z, 1e-3f);
    EXPECT_NEAR(spot.x, f.ball()->transform().position().x, 1e-3f);
}

namespace {

enum class Stop { OwnEnd, DisabledFromOutside, ProcessBall };

const char* name(Stop s) {
    switch (s) {
        case Stop::OwnEnd: return "own end";
        case Stop::DisabledFromOutside: return "disabled from outside";
        case Stop::ProcessBall: return "ProcessBall";
    }
    return "";
}

}  // namespace

TEST(ParabolaFlight, TheHandOverPushesTheBallOnceWhoeverStopsTheFlight) {
    for (const Stop stop : {Stop::OwnEnd, Stop::DisabledFromOutside, Stop::ProcessBall}) {
        SCOPED_TRACE(name(stop));
        ShotFixture f;
        f.startMatch();
        f.placeMarkers(kLength20);
        f.kick();
        // The flight is still far from its end after this: with frames of 1/64 s its clock would
        // stand at 5/16 of the 2 it needs. All three ways of stopping thus start from the same
        // running flight.
        f.frames(5);
        ParabolaController_Demo* flight = f.flight();
        ASSERT_TRUE(flight->enabled());
        ASSERT_FALSE(f.force()->istouch);
        switch (stop) {
            case Stop::OwnEnd:
                while (flight->enabled()) f.frames(1);
                break;
            case Stop::DisabledFromOutside: flight->setEnabled(false); break;
            case Stop::ProcessBall: f.force()->ProcessBall(); break;
        }
        // One impulse of 10 along the ball's forward (+z), no physics step since.
        EXPECT_TRUE(f.force()->istouch);
        EXPECT_NEAR(10.0f, f.body()->velocity().z, 1e-3f);

        // Another flight stopped on the same ball hands nothing over again.
        flight->setEnabled(true);
        // The second stop finds istouch already set. Another impulse would raise the speed from
        // about 10 to about 20, so an unchanged value proves that there was none.
        const float before = f.body()->velocity().z;
        flight->setEnabled(false);
        EXPECT_FLOAT_EQ(before, f.body()->velocity().z);
    }
}
