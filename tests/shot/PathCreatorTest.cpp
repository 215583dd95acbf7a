// Stroke capture and release: sampling, the shot path, the markers, the goal zone, one shot
// per stroke.
#include "shot/ShotFixture.h"

#include <gtest/gtest.h>

using namespace shotfx;
using D = GameManager::Direction;

namespace {

// The tolerance holds for each axis by itself, not for the distance, so a failure shows which
// coordinate is off.
void expectNear(const Vec3& expected, const Vec3& actual, float tol = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// The markers are found by name under the parabola root: "0" is the start at the ball, "1" the
// bend and "2" the end.
engine::Transform* marker(const ShotFixture& f, const std::string& name) {
    return f.parabolaRoot->transform().find(name);
}

// A quadratic curve: t 0 gives p0, t 1 gives p2, and p1 pulls the middle without being touched.
// When p0 and p1 are the same point, t 0.1 gives 0.99 of that point plus 0.01 of p2.
Vec3 bezier(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    return (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
}

}  // namespace

TEST(PathCreator, TapGivesBallTapAndEndPointWithIndexOneOnTheCurveAndFires) {
    ShotFixture f;
    f.startMatch();
    f.press(Vec3(0.5f, 0, 6));
    ASSERT_EQ(1u, f.path->Points.size());
    const Vec3 tap = f.path->Points[0];
    // The finger touched the ground at height 0, but the point is stored at 0.2.
    expectNear(Vec3(0.5f, 0.2f, 6), tap, 1e-3f);

    f.release();
    const Vec3 end = tap + Vec3(0, 0, 0.8f);
    ASSERT_EQ(3u, f.path->Points.size());
    expectNear(f.options.ballSpot, f.path->Points[0]);
    // With three points the middle one, index 1, serves as both the first and the second control
    // point, and its index gives t = 0.1. For the tap at z 6 and the end at z 6.8 that is 0.99 * 6
    // + 0.01 * 6.8 = 6.008, so the tap itself moves slightly on release.
    expectNear(bezier(0.1f, tap, tap, end), f.path->Points[1]);
    expectNear(end, f.path->Points[2]);
    EXPECT_EQ(f.path->Points, f.line->positions());

    ASSERT_EQ(3, f.parabolaRoot->transform().childCount());
    expectNear(f.options.ballSpot, marker(f, "0")->position());
    expectNear(end, marker(f, "2")->position());
    EXPECT_TRUE(f.path->ismove);
    EXPECT_TRUE(f.player->enabled());
    // The line is hidden by the shot but keeps its positions, which is why they could still be
    // compared above.
    EXPECT_FALSE(f.line->enabled());
    EXPECT_TRUE(f.flight()->enabled());
}

TEST(PathCreator, KeepsAPointOnlyBeyondOneUnitFromTheStoredHeightClampedPoint) {
    // The ground hit at z 5 is stored at height 0.2; the next hit lies 0.2 lower than that.
    struct Case {
        float nextZ;
        size_t points;
    };
    // The stored point is (0, 0.2, 5) and the next hit has height 0, so the height adds to the
    // distance. At z 5.97 it is the root of 0.04 + 0.9409, about 0.99, and the point is dropped;
    // at z 5.99 it is the root of 0.04 + 0.9801, about 1.01, and the point is kept. Measured along
    // the ground alone, both would be too close.
    for (const Case c : {Case{5.5f, 1}, Case{5.97f, 1}, Case{5.99f, 2}, Case{6.5f, 2}}) {
        SCOPED_TRACE(c.nextZ);
        ShotFixture f;
        f.startMatch();
        f.press(Vec3(0, 0, 5));
        f.drag(Vec3(0, 0, c.nextZ));
        EXPECT_EQ(c.points, f.path->Points.size());
        EXPECT_EQ(static_cast<int>(c.points), f.line->positionCount());
    }
}

TEST(PathCreator, TheShotEndsWhereTheFingerLiftsHoweverTheStrokeRan) {
    // Strokes up the pitch and onto the wall; the end marker lies 0.8 behind the point under
    // the finger when it lifted, whatever the one-metre spacing kept before it.
    struct Case {
        const char* name;
        std::vector<Vec3> stroke;
    };
    const auto onWall = [](float x, float y) { return Vec3(x, y, kWallZ); };
    // The last points often lie less than one unit after the one before, so spacing alone would
    // end the shot too early. In the very short stroke the lift is about 0.11 from the press:
    // without the lift point the shot would end at x 0.5, not 0.6, which is outside the tolerance
    // of 0.05.
    const Case cases[] = {
        {"straight, ending high", {Vec3(0, 0, 3), Vec3(0, 0, 6), Vec3(0, 0, 9), onWall(0, 0.5f), onWall(0, 1.4f), onWall(0, 2.0f)}},
        {"straight, ending mid", {Vec3(0, 0, 3), Vec3(0, 0, 7), onWall(0, 0.3f), onWall(0, 0.7f), onWall(0, 1.0f)}},
        {"straight, ending low", {Vec3(0, 0, 3), Vec3(0, 0, 9), onWall(0, 0.3f), onWall(0, 0.45f)}},
        {"curved", {Vec3(0, 0, 3), Vec3(1, 0, 6), Vec3(1.5f, 0, 9), onWall(1.2f, 0.6f), onWall(0.6f, 1.2f), onWall(0.3f, 1.5f)}},
        {"top left corner", {Vec3(0, 0, 3), Vec3(-1, 0, 8), onWall(-2, 1), onWall(-3.2f, 2.3f), onWall(-3.6f, 2.7f)}},
        {"top right corner", {Vec3(0, 0, 3), Vec3(1, 0, 8), onWall(2, 1), onWall(3.2f, 2.3f), onWall(3.6f, 2.7f)}},
        {"bottom left corner", {Vec3(0, 0, 3), Vec3(-1, 0, 8), onWall(-2.5f, 0.5f), onWall(-3.6f, 0.4f)}},
        {"bottom right corner", {Vec3(0, 0, 3), Vec3(1, 0, 8), onWall(2.5f, 0.5f), onWall(3.6f, 0.4f)}},
        {"very short, on the wall", {onWall(0.5f, 1.5f), onWall(0.6f, 1.55f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotFixture f;
        f.startMatch();
        f.stroke(c.stroke);
        const Vec3 lifted = c.stroke.back();
        const Vec3 end = marker(f, "2")->position();
        // The tolerance leaves room for a lift so close to the last kept point that the shot ends
        // at that point instead.
        EXPECT_NEAR(lifted.x, end.x, 0.05f);
        EXPECT_NEAR(lifted.y, end.y, 0.05f);
        EXPECT_NEAR(lifted.z + 0.8f, end.z, 0.05f);
        // Every rule that reads the stroke reads the same list: the shot path ends there too.
        expectNear(end, f.path->Points.back());
    }
}

TEST(PathCreator, ALiftWithinAFewCentimetresOfTheLastKeptPointAddsNoPoint) {
    struct Case {
        float liftY;
        size_t shotPathPoints;  // ball, the kept stroke points, the end point
    };
    // Each lift is less than one unit above the press at 1.5, so the drag spacing keeps none of
    // them and a fourth point can only come from the lift itself. A lift 0.02 away adds nothing
    // and one 0.1 away does.
    for (const Case c : {Case{1.5f, 3}, Case{1.52f, 3}, Case{1.6f, 4}, Case{2.4f, 4}}) {
        SCOPED_TRACE(c.liftY);
        ShotFixture f;
        f.startMatch();
        f.stroke({Vec3(0, 1.5f, kWallZ), Vec3(0, c.liftY, kWallZ)});
        EXPECT_EQ(c.shotPathPoints, f.path->Points.size());
    }
}

TEST(PathCreator, RaisesStrokeAndBallPointsBelowHeightPointTwo) {
    struct Case {
        float ballY;
        float expectedStartY;
    };
    for (const Case c : {Case{0.1f, 0.2f}, Case{0.25f, 0.25f}}) {
        SCOPED_TRACE(c.ballY);
        Options o;
        o.ballSpot = Vec3(0, c.ballY, 0);
        ShotFixture f(o);
        f.startMatch();
        f.press(Vec3(-1, 0, 4));
        f.drag(Vec3(-1, 2, kWallZ));
        ASSERT_EQ(2u, f.path->Points.size());
        EXPECT_FLOAT_EQ(0.2f, f.path->Points[0].y);
        EXPECT_NEAR(2.0f, f.path->Points[1].y, 1e-3f);
        f.release();
        // The first entry changes its meaning on release: until then it is the first stroke point,
        // afterwards it is the ball. A ball at 0.1 is raised to 0.2, while one at 0.25 is above
        // the limit and stays.
        EXPECT_FLOAT_EQ(c.expectedStartY, f.path->Points[0].y);
        EXPECT_FLOAT_EQ(c.expectedStartY, marker(f, "0")->position().y);
    }
}

TEST(PathCreator, RewritesTheSecondHalfOfTheShotPathAsACurveThroughTheMiddle) {
    struct Case {
        std::vector<Vec3> stroke;
    };
    const Case cases[] = {
        {{Vec3(0, 0, 2), Vec3(0, 0, 3.5f), Vec3(0.5f, 0, 5)}},                    // 5 points: one middle
        {{Vec3(0, 0, 2), Vec3(0, 0, 3.5f), Vec3(0.5f, 0, 5), Vec3(1, 0, 6.5f)}},  // 6 points: two middles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stroke.size());
        ShotFixture f;
        f.startMatch();
        f.press(c.stroke.front());
        for (size_t i = 1; i < c.stroke.size(); ++i) f.drag(c.stroke[i]);
        // A copy is needed, because the release puts the ball in front, adds the end point and
        // rewrites the second half of the same list.
        const std::vector<Vec3> sampled = f.path->Points;
        // The strokes are spaced more than one unit apart so that no point is dropped; otherwise
        // the number of middles would not be the one each case is meant for.
        ASSERT_EQ(c.stroke.size(), sampled.size());
        f.release();

        std::vector<Vec3> expected{f.options.ballSpot};
        expected.insert(expected.end(), sampled.begin(), sampled.end());
        expected.push_back(sampled.back() + Vec3(0, 0, 0.8f));
        const size_t m = expected.size();
        // For 5 points the control points are the entries 2, 2 and 4; for 6 points they are 2, 3
        // and 5. They are copied out first, because the loop below writes over entries that serve
        // as control points.
        const Vec3 p0 = expected[(m - 1) / 2], p1 = expected[m - 1 - (m - 1) / 2], p2 = expected[m - 1];
        // The curve parameter is the index times 0.1 and is not spread over the rewritten part.
        // With 5 points the entries 2 and 3 get t 0.2 and 0.3, with 6 points the entries 3 and 4
        // get 0.3 and 0.4; the last entry stays the end point.
        for (size_t i = m / 2; i <= m - 2; ++i) expected[i] = bezier(static_cast<float>(i) * 0.1f, p0, p1, p2);

        ASSERT_EQ(m, f.path->Points.size());
        for (size_t i = 0; i < m; ++i) {
            SCOPED_TRACE(i);
            expectNear(expected[i], f.path->Points[i]);
        }
        EXPECT_EQ(f.path->Points, f.line->positions());
    }
}

// The side changes beyond 0.2 to the left or right and the height above 1.0. A bend exactly on a
// side border belongs to no zone, so the previous direction is returned.
TEST(PathCreator, ClassifiesTheBendPointIntoGoalZones) {
    struct Case {
        Vec3 bend;
        D previous;
        D expected;
    };
    // In the cases inside a zone the previous direction differs from the expected one, so an
    // answer that merely passes it through fails. The two border cases use different previous
    // directions to show that it is really handed back.
    const Case cases[] = {
        {Vec3(0.5f, 0.8f, 0), D::TopLeft, D::DownRight},
        {Vec3(-0.5f, 1.5f, 0), D::DownRight, D::TopLeft},
        {Vec3(0.1f, 1.0f, 0), D::TopLeft, D::CeterDown},  // Top needs more than 1.0
        {Vec3(0.1f, 1.001f, 0), D::TopLeft, D::CenterTop},
        {Vec3(-0.19f, 0.3f, 0), D::TopLeft, D::CeterDown},
        {Vec3(-0.21f, 0.3f, 0), D::TopLeft, D::DownLeft},
        {Vec3(0.21f, 2.0f, 0), D::TopLeft, D::TopRight},
        {Vec3(0.2f, 2.0f, 0), D::DownLeft, D::DownLeft},  // on the border: unchanged
        {Vec3(-0.2f, 0.5f, 0), D::TopRight, D::TopRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bend.x << ", " << c.bend.y);
        EXPECT_EQ(c.expected, PathCreator::Classify(c.bend, c.previous));
    }
}

TEST(PathCreator, TapsOnTheWallGiveTheirZoneAndTheBendMarker) {
    // For a tap T the bend marker lies at T.x when |T.x| / 2 exceeds 0.2 (otherwise half way),
    // at the height half way between the ball and T.
    struct Case {
        Vec3 tap;
        D expected;
        float bendX;
    };
    // A tap at x 1.0 has half 0.5, beyond 0.2, so the bend keeps the full 1.0; a tap at x 0.2 has
    // half 0.1, so the bend goes to 0.1. The zone follows the bend and not the tap: a tap at
    // height 1.4 counts as down, because its bend is only about half as high.
    const Case cases[] = {
        {Vec3(1.0f, 1.4f, kWallZ), D::DownRight, 1.0f},
        {Vec3(-1.0f, 2.8f, kWallZ), D::TopLeft, -1.0f},
        {Vec3(0.2f, 1.6f, kWallZ), D::CeterDown, 0.1f},
        {Vec3(0, 3.0f, kWallZ), D::CenterTop, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tap.x << ", " << c.tap.y);
        ShotFixture f;
        f.startMatch();
        f.press(c.tap);
        ASSERT_EQ(1u, f.path->Points.size());
        // The later checks are tighter than the match between the tap and its hit, so they start
        // from the stored hit and not from the requested tap.
        const Vec3 hit = f.path->Points[0];
        expectNear(c.tap, hit, 1e-2f);
        f.release();
        EXPECT_EQ(c.expected, f.path->_BallDirection);
        const Vec3 bend = marker(f, "1")->position();
        EXPECT_NEAR(c.bendX, bend.x, 1e-3f);
        EXPECT_NEAR((f.options.ballSpot.y + hit.y) / 2, bend.y, 1e-4f);
        // The depth is half way to the end marker, so it includes the 0.8 added behind the hit.
        EXPECT_NEAR((f.options.ballSpot.z + hit.z + 0.8f) / 2, bend.z, 1e-4f);
    }
}

TEST(PathCreator, AShortStrokePutsTheEndMarkerAtZFive) {
    struct Case {
        float tapZ;
        float endZ;
    };
    // The end lies 0.8 behind the tap before the rule applies: taps at 1.5 and 2.1 give 2.3 and
    // 2.9, which are moved to 5, while a tap at 2.3 gives 3.1 and stays. The end of 4.8 shows that
    // the rule is no general minimum of 5.
    for (const Case c : {Case{1.5f, 5.0f}, Case{2.1f, 5.0f}, Case{2.3f, 3.1f}, Case{4.0f, 4.8f}}) {
        SCOPED_TRACE(c.tapZ);
        ShotFixture f;
        f.startMatch();
        f.stroke({Vec3(-0.8f, 0, c.tapZ)});
        const Vec3 end = marker(f, "2")->position();
        // Only the depth is replaced; the side and the height checked next stay those of the tap.
        EXPECT_NEAR(c.endZ, end.z, 1e-3f);
        EXPECT_NEAR(-0.8f, end.x, 1e-3f);
        EXPECT_NEAR(0.2f, end.y, 1e-4f);
    }
}

TEST(PathCreator, WindMovesOnlyTheEndMarker) {
    struct Result {
        Vec3 end, bend;
        D zone;
    };
    auto shoot = [](float wind) {
        ShotFixture f;
        f.path->WindIntensity = wind;
        f.startMatch();
        f.stroke({Vec3(-1.0f, 1.4f, kWallZ)});
        // The positions are copied out here, because the fixture and its markers are gone when the
        // lambda returns.
        return Result{marker(f, "2")->position(), marker(f, "1")->position(), f.path->_BallDirection};
    };
    const Result calm = shoot(0);
    const Result windy = shoot(1.5f);
    expectNear(calm.end + Vec3(1.5f, 0, 0), windy.end);
    expectNear(calm.bend, windy.bend);
    // Pins the calm zone to a known value, so that the comparison after it cannot pass with two
    // equally wrong zones.
    EXPECT_EQ(D::DownLeft, calm.zone);
    EXPECT_EQ(calm.zone, windy.zone);
}

TEST(PathCreator, OneStrokeFiresOnceAndAStrokeDuringTheFlightFiresNothing) {
    ShotFixture f;
    f.startMatch();
    f.stroke({Vec3(0, 0, 4), Vec3(0, 0, 6)});
    ASSERT_TRUE(f.path->ismove);
    GameObject* const firstBall = f.ball();
    // Gives a release that fires again on later frames the time to show up as extra markers.
    f.frames(5);
    EXPECT_EQ(3, f.parabolaRoot->transform().childCount());
    EXPECT_EQ(1u, f.objectsNamed("0").size());

    // A new stroke while the ball still flies: the old markers go, nothing new is fired.
    ASSERT_TRUE(f.flight()->enabled());
    f.press(Vec3(1, 0, 4));
    f.drag(Vec3(1, 0, 6));
    EXPECT_EQ(0, f.parabolaRoot->transform().childCount());
    f.release();
    f.frames(2);
    EXPECT_EQ(0, f.parabolaRoot->transform().childCount());
    // The stroke is still sampled during the flight, giving its two points, but the release does
    // not turn them into a shot path: with the ball and the end point there would be four.
    EXPECT_EQ(2u, f.path->Points.size());
    // Still set from the first shot, and not a sign that the second stroke was fired.
    EXPECT_TRUE(f.path->ismove);
    EXPECT_FALSE(f.line->enabled());
    EXPECT_EQ(firstBall, f.ball());
}

// A pause (the window losing focus, the app sent to the background) in the middle of a stroke
// drops it: whether the finger lifted during the pause or is still down after it, the half
// drawn stroke never becomes a shot, and the next stroke is a shot as usual.
TEST(PathCreator, AStrokeCutByAPauseIsDroppedAndNeverFired) {
    enum class Lift { DuringThePause, AfterMoreDrawing };
    for (const Lift lift : {Lift::DuringThePause, Lift::AfterMoreDrawing}) {
        SCOPED_TRACE(lift == Lift::DuringThePause ? "lifted during the pause" : "lifted after more drawing");
        ShotFixture f;
        f.startMatch();
        GameObject* const ball = f.ball();
        f.press(Vec3(0, 0, 4));
        f.drag(Vec3(0, 0, 6));
        ASSERT_EQ(2u, f.path->Points.size());
        f.eng.setPaused(true);
        // The lift is sent while the engine is paused, so it happens in a stretch where the stroke
        // capture has to notice afterwards that the finger is gone.
        if (lift == Lift::DuringThePause) engine::Input::pushButton("Fire1", false);
        f.frames(10);
        f.eng.setPaused(false);
        f.frames(2);
        if (lift == Lift::AfterMoreDrawing) {
            // Each of these points is two units further on and would be kept if the stroke were
            // still alive, so the empty list below shows that drawing on does not revive it.
            f.drag(Vec3(0, 0, 8));
            f.drag(Vec3(0, 0, 10));
            f.release();
        }
        f.frames(5);
        EXPECT_FALSE(f.path->ismove);
        EXPECT_TRUE(f.path->Points.empty());
        EXPECT_EQ(0, f.line->positionCount()) << "the dropped stroke is still drawn";
        EXPECT_EQ(0, f.parabolaRoot->transform().childCount());
        EXPECT_FALSE(f.player->enabled()) << "the dropped stroke was fired";
        EXPECT_EQ(ball, f.ball());

        // Uses the same fixture on purpose: whatever marks the old stroke as dropped must be
        // cleared by a new press.
        f.stroke({Vec3(0.5f, 0, 5), Vec3(0.5f, 0, 7)});
        EXPECT_TRUE(f.path->ismove);
        EXPECT_TRUE(f.flight()->enabled()) << "the next stroke is a shot";
    }
}

TEST(PathCreator, TheNextBallMakesTheStrokeCaptureReadyAgain) {
    ShotFixture f;
    f.startMatch();
    f.stroke({Vec3(0, 0, 4)});
    GameObject* const firstBall = f.ball();
    // The next ball is the signal for the reset, so nothing below may be checked while the first
    // ball is still the current one.
    ASSERT_TRUE(f.runUntil([&] { return f.ball() != firstBall; }, 3));
    EXPECT_TRUE(f.path->Points.empty());
    EXPECT_FALSE(f.path->ismove);
    EXPECT_TRUE(f.line->enabled());
    EXPECT_EQ(0, f.line->positionCount());
    EXPECT_FALSE(f.player->enabled());

    f.stroke({Vec3(0.5f, 0, 5)});
    EXPECT_TRUE(f.path->ismove);
    EXPECT_TRUE(f.flight()->enabled());
}

TEST(PathCreator, PressesDuringTheRoundGlidesAddNoPointsButStillClearTheMarkers) {
    enum class Glide { Camera, Ball };
    for (const Glide glide : {Glide::Camera, Glide::Ball}) {
        SCOPED_TRACE(glide == Glide::Camera ? "camera" : "ball");
        ShotFixture f;
        f.startMatch();
        f.stroke({Vec3(0, 0, 4)});
        // The markers must exist first, or their absence after the press would prove nothing.
        ASSERT_EQ(3, f.parabolaRoot->transform().childCount());
        // Long glides, so that they are still running while the finger moves.
        if (glide == Glide::Camera) {
            // The target is set before the flag, so the glide has its far end from its first step.
            f.sm->NextPost = f.camera->transform().position() + Vec3(0, 0, -200);
            f.sm->LerpCamera = true;
        } else {
            f.kicker->transform().setPosition(Vec3(-0.6f, 0, -200));
            f.sm->LerpBall = true;
        }
        f.press(Vec3(1, 0, 3));
        f.drag(Vec3(1, 0, 5));
        f.drag(Vec3(1, 0, 7));
        // Checked after the last drag: if the glide had already ended, the empty list would say
        // nothing about presses made during it.
        ASSERT_TRUE(f.sm->LerpCamera || f.sm->LerpBall);
        // The earlier shot left its path in this list, so empty means both that the press cleared
        // it and that no new point came in. The flight is not the reason, as a stroke during a
        // flight is still sampled.
        EXPECT_TRUE(f.path->Points.empty());
        EXPECT_EQ(0, f.parabolaRoot->transform().childCount());
    }
}

TEST(PathCreator, IgnoresTouchesBeforeTheMatchStarts) {
    ShotFixture f;
    // Waits for the ball to be there, so that the strokes are ignored because the match has not
    // started and not for want of a ball.
    f.runUntil([&] { return static_cast<bool>(f.gm->Ball); }, 2);
    ASSERT_FALSE(f.gm->isGameStart);
    f.stroke({Vec3(0, 0, 4), Vec3(0, 0, 6)});
    EXPECT_TRUE(f.path->Points.empty());
    EXPECT_FALSE(f.path->ismove);
    EXPECT_EQ(0, f.parabolaRoot->transform().childCount());
}

// Once a competitor has reached 30 the results are up: the ball left on the spot takes no
// more shots, so no goal can come after the finish.
TEST(PathCreator, IgnoresTouchesOnceTheMatchIsOver) {
    ShotFixture f;
    f.startMatch();
    f.sm->GameLevel = 5;  // the last round: the finishing goal starts no round glide
    f.sm->PlayerScore = 29;
    // Takes the score from 29 to 30 through the scoring method, because setting the field alone
    // would not be the step that fills the ranks.
    f.sm->SetPlayerScore(1);
    ASSERT_FALSE(f.sm->PlayerRanks.empty());
    // A running glide also blocks strokes, so it must be ruled out before the finished match can
    // be taken as the reason.
    ASSERT_FALSE(f.sm->LerpCamera || f.sm->LerpBall);
    f.stroke({Vec3(0, 0, 4), Vec3(0, 0, 6)});
    EXPECT_TRUE(f.path->Points.empty());
    EXPECT_FALSE(f.path->ismove);
    EXPECT_EQ(0, f.parabolaRoot->transform().childCount());
}
