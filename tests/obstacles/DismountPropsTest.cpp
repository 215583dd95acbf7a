// The knock-down stairs' pieces: the jump arc and the box that flies it, the two short-lived
// texts, and the figure that scores its limbs' hard knocks.
#include "RagdollFixture.h"

#include "engine/Input.h"
#include "engine/Render.h"
#include "obstacles/BoxJump.h"
#include "obstacles/DestoryText.h"
#include "obstacles/MathParabola.h"
#include "obstacles/RagdollPartScript.h"
#include "obstacles/ScoreTextScript.h"
#include "obstacles/StairDismount.h"

#include <string>

namespace {

// Tests the pieces from plain functions up to the whole figure: tables check the arc and the
// points rule, stepped frames check the box and the texts against engine time, and the figure gets
// both hand-made collisions and real taps. A knock enters through a limb's RagdollPartScript, adds
// to the score in StairDismount and shows as a new text object. The fixtures build on one another,
// and StairFigure must run one frame before the limbs have their part scripts. Positions are
// compared axis by axis, so a failure shows which one is off.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each expected point is the straight line from start to end plus a rise of 4 * height * (t - t *
// t). The line holds t within 0 to 1 while the rise uses t as given. For low to high with height
// 2, t 0.25 gives 3 + 1.5 = 4.5, and t 5 gives 6 - 160 = -154.
TEST(MathParabola, ArcsFromStartToEndAndKeepsFallingOutsideTheUnitRange) {
    struct Case {
        Vec3 start, end;
        float height, t;
        Vec3 expected;
    };
    // Between the first two points the line stays at y 0, so y there is the rise alone. The other
    // pair differs on every axis, which would show up mixed axes.
    const Vec3 origin(0), far(0, 0, 30);
    const Vec3 low(1, 2, 3), high(5, 6, 7);
    const Case cases[] = {
        {origin, far, 5, 0, {0, 0, 0}},
        {origin, far, 5, 0.5f, {0, 5, 15}},  // the top, `height` above the line
        {origin, far, 5, 1, {0, 0, 30}},
        {origin, far, 5, 2, {0, -40, 30}},   // ground track held at the end, height falling on
        {origin, far, 5, -0.5f, {0, -15, 0}},
        {low, high, 2, 0.25f, {2, 4.5f, 4}},  // 1.5 above the line, which is at 3 there
        {low, high, 2, 0.5f, {3, 6, 5}},
        {low, high, 2, 1, {5, 6, 7}},
        {low, high, 2, 5, {5, -154, 7}},
        {low, high, 2, -1, {1, -14, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << ", t " << c.t);
        expectNear(MathParabola::Parabola(c.start, c.end, c.height, c.t), c.expected, 1e-4f);
    }
}

struct DismountProps : RagdollFixture {
    void frame() { eng.frames(1); }
};

// The box starts at (7, 7, 7) to show that its own place does not matter: the arc runs from the
// origin. One cycle lasts five seconds, so at 5.25 s the arc is at 0.25 again, with y 20 * (0.25 -
// 0.0625) = 3.75 and z 7.5.
TEST_F(DismountProps, BoxJumpFliesOneSecondOutAndSinksForFourThenStartsAgain) {
    engine::GameObject* box = nullptr;
    scene->build([&] {
        box = &scenes::makeObject(*scene, "Box", nullptr, Vec3(7, 7, 7));
        box->addComponent<BoxJump>();
    });
    // Frames add up from row to row at 60 a second: 30, 60, 180 and 315 frames are 0.5, 1, 3 and
    // 5.25 s.
    const struct {
        int frames;  // since the last row
        Vec3 expected;
    } rows[] = {
        {30, {0, 5, 15}},           // 0.5 s: the top of the arc
        {30, {0, 0, 30}},           // 1 s: landed 30 ahead
        {120, {0, 20 * 3 - 20 * 9, 30}},  // 3 s: sinking below the end point
        {135, {0, 3.75f, 7.5f}},    // 5.25 s: a new jump from the origin
    };
    for (const auto& row : rows) {
        eng.frames(row.frames);
        SCOPED_TRACE(engine::Time::time());
        // At 3 s the box falls at 100 units a second, so being a single frame out would miss by
        // about 1.7 and fail this tolerance.
        expectNear(box->transform().position(), row.expected, 0.05f);
    }
}

TEST_F(DismountProps, ScoreTextRisesOneUnitASecondFadesAndIsGoneWhenItsAlphaReachesZero) {
    for (const float fadeTime : {1.0f, 0.5f}) {
        SCOPED_TRACE(fadeTime);
        // The Ref turns false once the object is destroyed, which ends the loop below. The plain
        // text pointer has no such check and may be read only while the Ref holds.
        engine::Ref<engine::GameObject> object;
        engine::TextMesh* text = nullptr;
        scene->build([&] {
            // Tilted, so "up" is its own up and not the world's.
            object = &scenes::makeObject(*scene, "Points", nullptr, Vec3(0, 2, 0), Vec3(0, 0, 90));
            object->addComponent<ScoreTextScript>()->fadeTime = fadeTime;
            text = object->addComponent<engine::TextMesh>();
            // Red has no green in it, so finding green at 1 later shows that the script sets the
            // colour itself.
            text->color = engine::Color::hex(0xff0000);
        });
        frame();  // its first frame: fade starts, and it moves one frame's worth
        const float begun = engine::Time::time();
        const Vec3 firstAt = object->transform().position();
        const Vec3 up = object->transform().up();
        int frames = 0;
        float lastAlpha = 1;
        // The cap of 200 frames, over three seconds, turns a text that never goes into a failure
        // instead of an endless loop.
        while (object && frames < 200) {
            // Read before the frame is stepped, since that frame may destroy the text.
            lastAlpha = text->color.a;
            EXPECT_GT(lastAlpha, 0);  // alive after a frame: still visible
            EXPECT_EQ(text->color.r, 1);
            EXPECT_EQ(text->color.g, 1);
            const float age = engine::Time::time() - begun;
            expectNear(object->transform().position(), firstAt + up * age, 1e-3f);
            frame();
            ++frames;
        }
        EXPECT_FALSE(object);
        // Gone on the first frame whose age reached the fade time.
        EXPECT_NEAR(engine::Time::time() - begun, fadeTime, 1.0f / 60 + 1e-4f);
        // Alpha drops by 1 / fadeTime a second, so the last one seen is at most one frame's drop:
        // about 0.017 for a fade of 1 s and 0.033 for 0.5 s.
        EXPECT_LE(lastAlpha, 1.0f / 60 / fadeTime + 1e-4f);
    }
}

TEST_F(DismountProps, DestoryTextStandsUprightAndIsGoneTwoSecondsLater) {
    engine::Ref<engine::GameObject> text;
    scene->build([&] {
        // Parent and child are both tilted, so the text stands upright only if its world rotation
        // is reset, not just its local one.
        engine::GameObject& tilted = scenes::makeObject(*scene, "Tilted", nullptr, Vec3(0), Vec3(20, 75, -30));
        text = &scenes::makeChild(tilted, "Hint", Vec3(0, 2, 0), Vec3(10, 0, 40));
        text->addComponent<DestoryText>();
        text->addComponent<engine::TextMesh>()->setText("PUSH ME!");
    });
    frame();
    const engine::Quat q = text->transform().rotation();
    // A unit quaternion with w at 1 or -1 is no rotation at all; both signs mean the same, hence
    // the absolute value.
    EXPECT_NEAR(std::abs(q.w), 1, 1e-5f);
    seconds(1.9f);
    EXPECT_TRUE(text);
    seconds(0.15f);
    EXPECT_FALSE(text);
}

// The name is what texts() looks for, so the two must stay the same.
engine::Template pointsText() {
    return {"PointsText", [](engine::GameObject& root) {
                root.addComponent<engine::TextMesh>();
            }};
}

// Adds a camera and a StairDismount to the standing figure. The order in SetUp matters: the figure
// must exist before the component goes on it, and the template must be set before the first knock
// scores.
struct StairFigure : DismountProps {
    StairDismount* dismount = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        DismountProps::SetUp();
        scene->build([&] {
            engine::GameObject& cam = scenes::makeObject(*scene, "Main Camera", nullptr, Vec3(0, 1.4f, -5));
            cam.tag = "MainCamera";
            camera = cam.addComponent<engine::Camera>();
        });
        addFigure();
        scene->build([&] {
            dismount = figure->addComponent<StairDismount>();
            dismount->scoreTextTemplate = pointsText();
        });
        frame();  // StairDismount's first frame gives the limbs their part scripts
    }

    // Dereferences without a check, so it works only after the frame in SetUp and only for bones
    // that carry a body.
    RagdollPartScript& part(HumanBone b) const { return *bone(b).gameObject().getComponent<RagdollPartScript>(); }
    // Leaves out texts already marked for destruction. The tests take the last entry as the
    // newest, which relies on the scene listing its objects in order of creation.
    std::vector<engine::TextMesh*> texts() const {
        std::vector<engine::TextMesh*> out;
        for (const auto& o : scene->objects())
            if (o->name == "PointsText" && !o->isDestroying()) out.push_back(o->getComponent<engine::TextMesh>());
        return out;
    }
    // Projects the world point to the screen, so a tap lands on its target whatever the screen
    // size. Press and release each get a frame of their own, so that the press is seen before it
    // ends.
    void tap(const Vec3& world) {
        const Vec3 p = camera->worldToScreenPoint(world);
        engine::Input::setPointer(engine::Vec2(p.x, p.y));
        engine::Input::pushButton("Fire1", true);
        frame();
        engine::Input::pushButton("Fire1", false);
        frame();
    }
};

TEST(RagdollPartScript, ScoresTheSpeedRoundedHalfToEvenTimesAHundredAboveFour) {
    const struct {
        float speed;
        int points;
    } cases[] = {{0, 0}, {3.9f, 0}, {4.0f, 0}, {4.01f, 400},  // just above 4: scores, rounded down to 4
                 {4.5f, 400}, {4.6f, 500}, {5.0f, 500}, {5.5f, 600}, {6.5f, 600}, {7.5f, 800},
                 {12.49f, 1200}};
    for (const auto& c : cases) EXPECT_EQ(RagdollPartScript::pointsFor(c.speed), c.points) << c.speed;
}

TEST_F(StairFigure, EveryActiveLimbBodyGetsAPartScriptOfThisFigure) {
    const auto limbs = figure->getComponentsInChildren<engine::Rigidbody>();
    // Stops here on a wrong count, because the loop would pass without a word on an empty list.
    ASSERT_EQ(limbs.size(), 11u);
    for (const engine::Rigidbody* body : limbs) {
        const auto* p = body->gameObject().getComponent<RagdollPartScript>();
        ASSERT_NE(p, nullptr) << body->gameObject().name;
        EXPECT_EQ(p->mainScript.get(), dismount);
    }
}

// Hands made-up collisions straight to the head's script and runs no frame in between, so the head
// stays put and the two scoring knocks belong to one burst.
TEST_F(StairFigure, AHardKnockFromOutsideScoresAndShowsItsPointsAboveTheLimb) {
    engine::GameObject* wall = nullptr;
    scene->build([&] { wall = &scenes::makeObject(*scene, "Wall", nullptr, Vec3(3, 1, 0)); });
    struct Case {
        const char* what;
        engine::GameObject* other;
        Vec3 relativeVelocity;
        int points;
    };
    engine::GameObject& ownLeg = bone(HumanBone::LeftLowerLeg).gameObject();
    // What counts is the length of the velocity, not one axis: (3.3, 0, 4.4) is 5.5 long and
    // scores 600. The knock from the figure's own leg is the fastest here and still gives nothing.
    const Case cases[] = {
        {"own limb", &ownLeg, {0, 0, 9}, 0},
        {"slow", wall, {0, 4, 0}, 0},
        {"4.5", wall, {0, 4.5f, 0}, 400},
        {"5.5", wall, {3.3f, 0, 4.4f}, 600},
    };
    int expectedScore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Collision hit;
        hit.gameObject = c.other;
        hit.relativeVelocity = c.relativeVelocity;
        const size_t textsBefore = texts().size();
        part(HumanBone::Head).onCollisionEnter(hit);
        expectedScore += c.points;
        EXPECT_EQ(dismount->score, expectedScore);
        const auto now = texts();
        ASSERT_EQ(now.size(), textsBefore + (c.points > 0 ? 1 : 0));
        if (c.points == 0) continue;
        const engine::TextMesh* text = now.back();
        EXPECT_EQ(text->text(), std::to_string(c.points));
        // The second text of this burst of knocks stands a line above the first.
        const float above = c.points == 400 ? 1 : 1.5f;
        expectNear(text->transform().position(), bone(HumanBone::Head).position() + Vec3(0, above, 0), 1e-4f);
    }
}

TEST_F(StairFigure, PointsOfOneBurstOfKnocksStackOneLineApartAndABreakStartsAfresh) {
    engine::GameObject* wall = nullptr;
    scene->build([&] { wall = &scenes::makeObject(*scene, "Wall", nullptr, Vec3(3, 1, 0)); });
    engine::Collision hit;
    hit.gameObject = wall;
    hit.relativeVelocity = Vec3(0, 6, 0);
    // Measures from the head's present height, so the result is the text's offset alone.
    const auto knock = [&] {
        part(HumanBone::Head).onCollisionEnter(hit);
        return texts().back()->transform().position().y - bone(HumanBone::Head).position().y;
    };
    // A braced list is evaluated from left to right, so these are the first to fifth knock in
    // order. Each text stands 0.5 above the last, and after the fourth the column starts again at
    // 1.
    const float heights[] = {knock(), knock(), knock(), knock(), knock()};
    EXPECT_NEAR(1.0f, heights[0], 1e-4f);
    EXPECT_NEAR(1.5f, heights[1], 1e-4f);
    EXPECT_NEAR(2.0f, heights[2], 1e-4f);
    EXPECT_NEAR(2.5f, heights[3], 1e-4f);
    EXPECT_NEAR(1.0f, heights[4], 1e-4f) << "a fifth text starts the column again";
    // Without the pause this sixth text would stand at 1.5, above the fifth, so a height of 1
    // shows that the break restarted the column.
    for (int i = 0; i < 30; ++i) frame();  // half a second
    EXPECT_NEAR(1.0f, knock(), 1e-4f) << "after a pause the next text starts low again";
}

TEST_F(StairFigure, ATapKnocksTheFigureDownAndShovesTheTappedLimbSpaceGetsItUp) {
    // Kept from before the knock, as the place to tap and the mark from which the fall is
    // measured.
    const Vec3 chest = bone(HumanBone::Chest).position();
    tap(Vec3(0, 5, 0));  // the sky: nothing with a body
    EXPECT_FALSE(helper->ragdolled());
    tap(chest);
    EXPECT_TRUE(helper->ragdolled());
    EXPECT_TRUE(allKinematic(false));
    seconds(0.2f);
    // Shoved away from the camera (+z); the figure has only just begun to go.
    EXPECT_GT(bone(HumanBone::Chest).gameObject().getComponent<engine::Rigidbody>()->velocity().z, 1);
    // Time for a real fall: here the score has to come from the physics contacts, not from
    // collisions made by the test.
    seconds(2.5f);
    EXPECT_GT(bone(HumanBone::Hips).position().z, chest.z + 0.3f);
    EXPECT_GT(dismount->score, 0);  // it hit the ground hard
    engine::Input::pushKey(engine::Key::Space, true);
    frame();
    engine::Input::pushKey(engine::Key::Space, false);
    // Space starts a blend back to the animation; only when that is over, within the next second,
    // are the limbs kinematic again.
    EXPECT_EQ(helper->currentState(), RagdollHelper::RagdollState::blendToAnim);
    seconds(1);
    EXPECT_FALSE(helper->ragdolled());
    EXPECT_TRUE(allKinematic(true));
}

}  // namespace
