// The match's wind in the real game scene: none to see below stored level 5 (the arrow
// hidden, the paths keeping the scene's wind), from level 5 a seeded wind in [-2, 2] shown by
// the arrow, its value and the streaks, handed to the player's path and both opponents' path
// setters before the first balls are placed, and carrying the player's shot sideways.
#include "GameSceneFixture.h"

#include "engine/Animator.h"
#include "engine/NumberText.h"
#include "engine/UI.h"
#include "match/MatchSetup.h"
#include "obstacles/AirManager.h"
#include "shot/SetBallPath.h"
#include "targets/TargetPointSetter.h"

#include <cmath>
#include <set>

using namespace engine;
using scenes::testing::GameSceneFixture;
using scenes::testing::kFrame;
namespace layout = scenes::layout;

namespace {

struct Wind : GameSceneFixture {
    AirManager* air = nullptr;
    MatchWind wind;  // what the wind chooser was given

    // Loads the scene afresh for a match at this stored level and seed; nothing has run yet.
    void loadAt(int totalLevel, uint64_t seed) {
        Settings::setInt("TotalLevel", totalLevel);
        Random::seed(seed);
        ASSERT_TRUE(eng.loadSceneNow("2"));
        const auto airs = scene().liveComponents<AirManager>();
        ASSERT_EQ(1u, airs.size());
        air = airs.front();
        wind = {air->Txt_Wind, air->Img_Arrow, air->Wind_Icon, air->_effects, air->Wind_Number};
    }

    PathCreator& path() { return *GameManager::_instance->_pathCreator; }
    SetBallPath& setter(int n) { return *AIManager::_aimanager->shooters.at(static_cast<size_t>(n)).pathSetter; }
};

TEST(WindLook, TheArrowShowsTheStrengthByIconAndOnlyAWindAboveZeroTurnsIt) {
    const struct {
        float wind;
        int icon;
        bool towardsPlusX;
    } cases[] = {
        {0.0f, 0, false}, {-0.0f, 0, false}, {1e-6f, 0, true},  {-1e-6f, 0, false}, {0.5f, 0, true},
        {-0.5f, 0, false}, {0.5001f, 1, true}, {-0.5001f, 1, false}, {1.5f, 1, true}, {-1.5f, 1, false},
        {1.5001f, 2, true}, {-1.5001f, 2, false}, {2.0f, 2, true},  {-2.0f, 2, false},
    };
    for (const auto& c : cases) {
        const AirManager::ArrowLook look = AirManager::LookOf(c.wind);
        EXPECT_EQ(c.icon, look.icon) << c.wind;
        EXPECT_EQ(c.towardsPlusX ? 1.0f : 0.0f, look.parameter) << c.wind;
        EXPECT_EQ(c.towardsPlusX ? Vec3(0, 0, 180) : Vec3(0), look.rotation) << c.wind;
    }
}

TEST_F(Wind, BelowLevelFiveTheArrowIsHiddenAndThePathsGetTheScenesWind) {
    for (const int level : {0, 4}) {
        loadAt(level, 3);
        air->Wind_Number = 0.75f;  // as a scene could hold it
        eng.frame(kFrame);
        EXPECT_FALSE(wind.arrow->gameObject().activeSelf()) << "level " << level;
        EXPECT_EQ("", wind.text->text()) << "level " << level;
        for (const auto& effect : wind.effects) {
            EXPECT_EQ(Vec3(0), effect->forceOverLifetime) << "level " << level;
            EXPECT_FALSE(effect->isPlaying()) << "level " << level << ": streaks that never move draw nothing";
        }
        EXPECT_EQ(0.75f, path().WindIntensity) << "level " << level;
        EXPECT_EQ(0.75f, setter(0).WindIntensity) << "level " << level;
        EXPECT_EQ(0.75f, setter(1).WindIntensity) << "level " << level;
        EXPECT_TRUE(scene().liveComponents<AirManager>().empty()) << "level " << level;
        EXPECT_NE(nullptr, scene().find("AirManager")) << "its object stays";
    }
}

TEST_F(Wind, FromLevelFiveASeededWindIsShownAndHandedToAllThreePaths) {
    std::set<float> winds;
    const struct {
        int level;
        uint64_t seed;
    } matches[] = {{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {12, 7}, {40, 8}};
    for (const auto& m : matches) {
        loadAt(m.level, m.seed);
        eng.frame(kFrame);
        const float w = path().WindIntensity;
        const std::string where = "level " + std::to_string(m.level) + " seed " + std::to_string(m.seed);
        EXPECT_GE(w, -2.0f) << where;
        EXPECT_LE(w, 2.0f) << where;
        winds.insert(w);
        EXPECT_EQ(w, setter(0).WindIntensity) << where;
        EXPECT_EQ(w, setter(1).WindIntensity) << where;

        const AirManager::ArrowLook look = AirManager::LookOf(w);
        GameObject& arrow = wind.arrow->gameObject();
        EXPECT_TRUE(arrow.activeSelf()) << where;  // it shows with the play panel, after the countdown
        EXPECT_EQ(generalNumber(w), wind.text->text()) << where;
        EXPECT_EQ(wind.icons.at(static_cast<size_t>(look.icon)), arrow.getComponent<UIImage>()->sprite) << where;
        EXPECT_EQ(look.parameter, arrow.getComponent<Animator>()->getFloat("Wind_Number")) << where;
        EXPECT_LT(distance(wind.arrow->rotation() * Vec3(1, 0, 0), w > 0 ? Vec3(-1, 0, 0) : Vec3(1, 0, 0)), 1e-5f) << where;
        ASSERT_EQ(2u, wind.effects.size());
        for (const auto& effect : wind.effects) {
            EXPECT_EQ(2 * w, effect->forceOverLifetime.x) << where;
            EXPECT_TRUE(effect->isPlaying()) << where;
        }
        EXPECT_TRUE(scene().liveComponents<AirManager>().empty()) << where;

        // Acting before the match controller placed the opponents' first balls, the wind is on
        // their first paths too: the last point lies on the middle point's side, within 2 m,
        // once the wind is taken off.
        for (int n = 0; n < 2; ++n) {
            const float side = setter(n).M_Point->position().x >= 0 ? 1.0f : -1.0f;
            const float drawn = side * (setter(n).L_Point->position().x - w);
            EXPECT_GE(drawn, -1e-4f) << where << " opponent " << n;
            EXPECT_LE(drawn, 2.0f + 1e-4f) << where << " opponent " << n;
        }
    }
    EXPECT_GE(winds.size(), 7u) << "the wind is drawn, not fixed";

    loadAt(5, 4);
    eng.frame(kFrame);
    const float again = path().WindIntensity;
    loadAt(5, 4);
    eng.frame(kFrame);
    EXPECT_EQ(again, path().WindIntensity) << "a seed replays its match's wind";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The arrow's two states flutter its gust streaks the opposite way round, so that with the
// arrow turned for a wind towards +x they show as mirror images on screen.
TEST_F(Wind, TheArrowsAnimatorFluttersTheGustTheWindsWay) {
    float flutter[2] = {0, 0};
    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        loadAt(5, seed);
        eng.frame(kFrame);
        const bool plusX = path().WindIntensity > 0;
        const GameObject& arrow = wind.arrow->gameObject();
        ASSERT_TRUE(eng.runUntil([&] { return arrow.activeInHierarchy(); }, 3, kFrame)) << "the play panel shows";
        eng.runUntil([] { return false; }, 0.4f, kFrame);  // towards the top of a gust
        const Animator& animator = *arrow.getComponent<Animator>();
        EXPECT_EQ(plusX ? "Wind_Right" : "Wind_Left", std::string(animator.currentStateName())) << "seed " << seed;
        const Transform* gust = animator.getBoneTransform(HumanBone::Hips);
        ASSERT_NE(nullptr, gust);
        const Vec3 along = gust->localRotation() * Vec3(1, 0, 0);
        flutter[plusX ? 1 : 0] = std::atan2(along.y, along.x);
        // On screen the free end rises either way.
        EXPECT_GT((gust->rotation() * Vec3(1, 0, 0)).y, 0.1f) << "seed " << seed;
    }
    EXPECT_GT(flutter[0], 0.1f) << "a wind towards -x flutters the gust counter-clockwise";
    EXPECT_LT(flutter[1], -0.1f) << "a wind towards +x flutters it clockwise";
}

TEST_F(Wind, ItCarriesThePlayersShotSidewaysByItsStrength) {
    const Vec3 target(0.4f, 1.4f, layout::kGoalLineZ);
    const auto crossingAt = [&](int level, uint64_t seed) {
        loadAt(level, seed);
        GameManager::_instance->_MgoalKeepar = {"NoKeeper", [](GameObject&) {}};
        for (auto& obstacle : ScoreManager::_instance->Obstacle)
            if (obstacle) obstacle = {"NoObstacle", [](GameObject&) {}};
        // Nor do the target figures at the goal stand in the shot's way.
        for (Ref<GameObject>* figure : {&TargetPointSetter::_targetpointsetter->_target, &TargetPointSetter::_targetpointsetter->_target1}) {
            if (*figure) (*figure)->setActive(false);
            *figure = nullptr;
        }
        EXPECT_TRUE(waitForBall());
        Ref<ForceToBall> ball = GameManager::_instance->Ball->getComponent<ForceToBall>();
        strokeTo(target);
        followToGoalLine(ball);
        EXPECT_TRUE(lastCrossing.has_value());
        return lastCrossing.value_or(Vec3(0));
    };
    const Vec3 still = crossingAt(4, 11);
    for (const uint64_t seed : {11u, 12u, 13u, 14u}) {
        const Vec3 windy = crossingAt(5, seed);
        const float w = path().WindIntensity;
        const float drift = windy.x - still.x;
        EXPECT_NEAR(drift, w, 0.15f * std::abs(w) + 0.05f) << "seed " << seed << " wind " << w;
        EXPECT_NEAR(windy.y, still.y, 0.1f) << "seed " << seed << " wind " << w;
    }
}

}  // namespace
