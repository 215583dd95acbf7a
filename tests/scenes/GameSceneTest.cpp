// The game scene "2": what it contains and how the match and shot classes are wired into it.
#include "GameSceneFixture.h"

#include "engine/Audio.h"
#include "goal/GoalKeeper.h"
#include "goal/GoalPost.h"
#include "goal/MissedCollider.h"
#include "match/AudioManager.h"
#include "match/Timer.h"
#include "scenes/EnvironmentLook.h"
#include "scenes/GameLayout.h"
#include "shot/DontGoThroughThings.h"
#include "shot/ParabolaController_Demo.h"
#include "shot/SmoothFollow.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;
using scenes::testing::GameSceneFixture;
using scenes::testing::kFrame;

namespace {

// Checks the number of references first, then each one, and the loop runs to the real size, so a
// list of the wrong length still has its empty entries reported by index. These are EXPECT checks:
// the calling test goes on after a failure, and must ASSERT for itself before it dereferences an
// entry.
template <class T>
void expectAllSet(const std::vector<Ref<T>>& refs, size_t count, const char* what) {
    EXPECT_EQ(count, refs.size()) << what;
    for (size_t i = 0; i < refs.size(); ++i) EXPECT_TRUE(refs[i]) << what << " entry " << i;
}

using GameScene = GameSceneFixture;

TEST_F(GameScene, BuildsAndRunsTheCountdownWithoutAWarning) {
    // Returns as soon as the match starts or after three simulated seconds, whichever comes first.
    // The result is ignored here because the next line tests the same flag.
    eng.runUntil([] { return GameManager::_instance->isGameStart; }, 3, kFrame);
    EXPECT_TRUE(GameManager::_instance->isGameStart);
    // Plays on past the countdown, so that warnings raised once the match is running are gathered
    // too.
    eng.frames(120);
    // The fixture installs its log sink before it loads the scene, so problems logged while the
    // scene is built count as well. GoogleTest evaluates the streamed message just on failure,
    // which is why front() is not reached on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(GameScene, EveryReferenceOfTheMatchControllerIsSet) {
    // the<T>() also expects exactly one live component of the type, so a duplicate controller in
    // the scene fails here.
    const GameManager& gm = the<GameManager>();
    EXPECT_TRUE(gm._pathCreator);
    expectAllSet(gm.Panels, 3, "Panels");
    EXPECT_TRUE(gm.Txt_StartTimer);
    EXPECT_TRUE(gm.BallPosition);
    EXPECT_TRUE(gm._player);
    EXPECT_TRUE(gm._goalpost);
    EXPECT_TRUE(gm.Template_ball);
    EXPECT_TRUE(gm._Level);
    EXPECT_TRUE(gm.Txt_Level);
    EXPECT_TRUE(gm.Txt_FinalLevel);
    EXPECT_GE(gm._Particals.size(), 2u);
    // Passing the list's own size makes the count check trivially true. The line above sets the
    // minimum of two, and this call looks for empty entries.
    expectAllSet(gm._Particals, gm._Particals.size(), "_Particals");
    EXPECT_TRUE(gm._MgoalKeepar);
    EXPECT_TRUE(gm._MgoalPositon);
    // The EXPECT checks above do not stop the test, so these two references are asserted before
    // they are dereferenced.
    ASSERT_TRUE(gm._player && gm.BallPosition);
    EXPECT_TRUE(gm.BallPosition->isChildOf(gm._player->transform())) << "the ball spot must move with the kicker";
    for (const auto& fx : gm._Particals) EXPECT_FALSE(fx->activeSelf()) << fx->name << " plays before any goal";
}

TEST_F(GameScene, EveryReferenceOfTheScoreboardIsSet) {
    const ScoreManager& sm = the<ScoreManager>();
    EXPECT_TRUE(sm._CameraTransform);
    EXPECT_TRUE(sm.Fever_bar);
    expectAllSet(sm.PlayerProgress, 3, "PlayerProgress");
    expectAllSet(sm.PlayerNames, 4, "PlayerNames");
    EXPECT_TRUE(sm.Txt_Rounds);
    expectAllSet(sm.Txt_Names, 3, "Txt_Names");
    EXPECT_TRUE(sm._mainCam);
    // Being set is not enough here: the scoreboard must hold the scene's main camera itself, and
    // on the next line that same camera's transform, or it would move something other than the
    // view.
    EXPECT_EQ(sm._mainCam.get(), scene().mainCamera());
    EXPECT_EQ(sm._CameraTransform.get(), &scene().mainCamera()->transform());
    EXPECT_TRUE(sm._player);
    EXPECT_TRUE(sm.BallPosition);
    expectAllSet(sm.MainBG, 3, "MainBG");
    expectAllSet(sm.CircleBg, 3, "CircleBg");
    expectAllSet(sm.Txt_PlayerName, 3, "Txt_PlayerName");
    // The sizes are asserted because the loop below indexes entries 0 to 2 directly. Inside it,
    // the null test comes before the width, so a missing sprite fails the check instead of being
    // dereferenced.
    ASSERT_EQ(3u, sm.Sprite_Bg.size());
    ASSERT_EQ(3u, sm.Sprite_CircleBG.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(sm.Sprite_Bg[i] && sm.Sprite_Bg[i]->width > 0) << "Sprite_Bg " << i;
        EXPECT_TRUE(sm.Sprite_CircleBG[i] && sm.Sprite_CircleBG[i]->width > 0) << "Sprite_CircleBG " << i;
    }
    ASSERT_TRUE(sm.Win && sm.Loss);
    EXPECT_FALSE(sm.Win->activeSelf());
    EXPECT_FALSE(sm.Loss->activeSelf());
    // Scoreboard and match controller must point at the same kicker object. Two different ones
    // would let one class move a figure the other does not use.
    EXPECT_EQ(sm._player.get(), GameManager::_instance->_player.get());
}

TEST_F(GameScene, SoundCuesHaveTheirSourcesAndShortCleanClips) {
    const AudioManager& am = the<AudioManager>();
    for (const auto& source : {am.AudTarget, am.AudioSrc_Bg, am.AudSrc_Goal, am.Sound_Countdown_src})
        EXPECT_TRUE(source);
    EXPECT_TRUE(am.AudioSrc_Bg->loop);
    EXPECT_TRUE(am.AudioSrc_Bg->clip) << "the music";
    const std::vector<std::pair<const char*, AudioManager::Clip>> clips = {
        {"hit", am.AudioTargetHit},  {"win", am.Sound_Win},         {"loss", am.Sound_Loss},
        {"goal", am.Audio_Goal},     {"tick", am.Sound_CountDown321_Clip}, {"go", am.Sound_CountDownGo_Clip},
        {"music", am.AudioSrc_Bg->clip}};
    for (const auto& [name, clip] : clips) {
        // A missing clip ends the test here, since the lines below read its length and samples.
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.05f) << name;
        EXPECT_LT(clip->length(), 10.0f) << name;
        float peak = 0;
        // The peak is the largest absolute sample, so negative swings count: samples of -0.6 and
        // 0.4 give 0.6, which passes. The accepted range is above 0.3 and up to 0.8 inclusive.
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f) << name << " is nearly silent";
        EXPECT_LE(peak, 0.8f) << name << " is too hot to overlap";
    }
}

TEST_F(GameScene, ShotCaptureKickerAndCameraAreWired) {
    const PathCreator& pc = the<PathCreator>();
    EXPECT_TRUE(pc._ball);
    EXPECT_TRUE(pc._Player);
    EXPECT_TRUE(pc.Parabolaroot);
    EXPECT_TRUE(pc.gameObject().getComponent<LineRenderer>());
    // The shot capture is wired to the ball's resting spot, not to a particular ball, and it has
    // to be the same spot the match controller uses.
    EXPECT_EQ(pc._ball.get(), GameManager::_instance->BallPosition.get());
    EXPECT_EQ(pc._Player.get(), GameManager::_instance->_player.get());

    Player* player = GameManager::_instance->_player->getComponent<Player>();
    ASSERT_NE(player, nullptr);
    // The fixture's readyForStroke() also requires this component to be disabled, so a kicker
    // enabled from the start would keep waitForBall() from reporting a ball ready.
    EXPECT_FALSE(player->enabled()) << "an enabled kicker kicks at once";
    EXPECT_EQ(player->_pathcreator.get(), &pc);

    Camera* cam = scene().mainCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ("MainCamera", cam->gameObject().tag);
    auto* follow = cam->getComponent<SmoothFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_FALSE(follow->enabled());
    EXPECT_NEAR(3.06f, cam->transform().position().y, 1e-4f);
    EXPECT_NEAR(scenes::layout::kCameraZ[0], cam->transform().position().z, 1e-4f);

    const Timer& timer = the<Timer>();
    EXPECT_TRUE(timer.Txt_Minutes && timer.Txt_Seconds);
    EXPECT_FALSE(timer._timerstart);
}

TEST_F(GameScene, GoalTriggerMissColliderAndPitchAreInPlace) {
    const GoalPost& post = the<GoalPost>();
    EXPECT_TRUE(post.GoalPostEffect);
    const Collider* trigger = post.getComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_EQ(Layers::IgnoreRaycast, post.gameObject().layer);
    const Collider::Bounds mouth = trigger->bounds();
    EXPECT_NEAR(0, mouth.center.x, 1e-3f) << "the goal is centred on x = 0";
    // Shots fly towards larger z, so the centre of the trigger has to lie beyond the goal line.
    EXPECT_GT(mouth.center.z, scenes::layout::kGoalLineZ);

    // The wall behind the goal, and the posts and crossbar.
    std::vector<std::string> missNames;
    for (const MissedCollider* miss : scene().liveComponents<MissedCollider>()) {
        missNames.push_back(miss->gameObject().name);
        const auto walls = miss->gameObject().getComponents<Collider>();
        // Without this, an object with no collider would pass, as the loop below would have
        // nothing to check.
        ASSERT_FALSE(walls.empty());
        for (const Collider* c : walls) EXPECT_FALSE(c->isTrigger());
    }
    // Sorting makes the comparison independent of the order in which the scene returns the
    // components. A vector keeps duplicates, so a second LeftPost would give five names and fail.
    std::sort(missNames.begin(), missNames.end());
    EXPECT_EQ((std::vector<std::string>{"Crossbar", "LeftPost", "MissedCollider", "RightPost"}), missNames);
    EXPECT_EQ(Layers::IgnoreRaycast, scene().find("MissedCollider")->layer);

    const auto surfaces = scene().findWithTag("DrawSurface");
    ASSERT_FALSE(surfaces.empty());
    EXPECT_NE(surfaces.front()->getComponent<Collider>(), nullptr);
}

TEST_F(GameScene, BallTemplateCarriesEverythingAShotNeeds) {
    // Checks a spawned copy, as that is what gets shot, and not the template. Quat takes w first,
    // so (1, 0, 0, 0) is the identity rotation.
    GameObject* ball = scene().instantiate(GameManager::_instance->Template_ball, Vec3(0, 5, -20), Quat(1, 0, 0, 0));
    EXPECT_EQ("Ball", ball->tag);
    auto* body = ball->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->useGravity());
    EXPECT_NE(ball->getComponent<SphereCollider>(), nullptr);
    EXPECT_NE(ball->getComponent<TrailRenderer>(), nullptr);
    EXPECT_NE(ball->getComponent<AudioSource>(), nullptr);
    EXPECT_NE(ball->getComponent<ParticleCollider>(), nullptr);
    EXPECT_NE(ball->getComponent<ParticleRigidbody>(), nullptr);
    EXPECT_NE(ball->getComponent<DontGoThroughThings>(), nullptr);
    auto* flight = ball->getComponent<ParabolaController_Demo>();
    auto* force = ball->getComponent<ForceToBall>();
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(force, nullptr);
    EXPECT_FALSE(flight->enabled()) << "the flight starts with the kick";
    // The flight must refer to the copy's own ForceToBall. A reference still pointing at the
    // template's component would be set, yet fail this comparison.
    EXPECT_EQ(flight->_force.get(), force);
    EXPECT_FALSE(flight->isAI);
    EXPECT_TRUE(flight->Aud_src);
    EXPECT_GT(force->BallSpeed, 0);
    ASSERT_TRUE(force->_effect);
    // The effect must sit under this copy in the hierarchy, so that it travels with the ball it
    // belongs to.
    EXPECT_TRUE(force->_effect->transform().isChildOf(ball->transform()));
    EXPECT_FALSE(force->_effect->activeSelf());
    ASSERT_TRUE(force->_ScorePreab);

    GameObject* score = scene().instantiate(force->_ScorePreab, Vec3(0, 1, 30), Quat(1, 0, 0, 0));
    // Asserted before child(0) is read: the text of the score popup is on its first child, not on
    // the root.
    ASSERT_GE(score->transform().childCount(), 1);
    EXPECT_NE(score->transform().child(0)->gameObject().getComponent<TextMesh>(), nullptr);

    GameObject* keeper = scene().instantiate(GameManager::_instance->_MgoalKeepar, Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_NE(keeper->getComponent<GoalKeeper>(), nullptr);
}

TEST_F(GameScene, TenLevelEnvironmentsEachLookDifferent) {
    Transform& levels = *GameManager::_instance->_Level;
    ASSERT_EQ(10, levels.childCount());
    // Equal colours collapse into one entry, so ten entries in a set mean ten different colours.
    // Two levels sharing a sky would leave nine.
    std::set<std::tuple<float, float, float>> skies, fogs;
    for (int i = 0; i < levels.childCount(); ++i) {
        GameObject& env = levels.child(i)->gameObject();
        auto* look = env.getComponent<scenes::EnvironmentLook>();
        ASSERT_NE(look, nullptr) << env.name;
        skies.insert({look->skyTop.r, look->skyTop.g, look->skyTop.b});
        fogs.insert({look->fogColor.r, look->fogColor.g, look->fogColor.b});
        EXPECT_GT(env.transform().childCount(), 0) << env.name << " has no stadium";
    }
    EXPECT_EQ(10u, skies.size());
    EXPECT_EQ(10u, fogs.size());
}

TEST_F(GameScene, TheStoredEnvironmentIsTheOneShownWithItsSky) {
    Settings::setInt("CurrentLevel", 6);
    // The fixture has already loaded the scene once, before the setting was written, so it is
    // loaded again to pick up the stored level. GameManager::_instance is read after this, to
    // reach the new scene's controller.
    ASSERT_TRUE(eng.loadSceneNow("2"));
    eng.frame(kFrame);
    Transform& levels = *GameManager::_instance->_Level;
    // The stored level is a zero-based child index: 6 means the seventh environment, and the other
    // nine must be inactive.
    for (int i = 0; i < levels.childCount(); ++i) EXPECT_EQ(i == 6, levels.child(i)->gameObject().activeSelf()) << i;
    const auto* look = levels.child(6)->gameObject().getComponent<scenes::EnvironmentLook>();
    EXPECT_EQ(look->skyTop, scene().renderSettings().skyTop);
    EXPECT_EQ(look->fogColor, scene().renderSettings().fogColor);
}

// Six shooting distances, each round's a metre closer to the goal than the last, all seen from
// behind the furthest: every competitor walks to the same spots, and the camera of any round
// must show a kicker standing in any other.
TEST_F(GameScene, RoundsAreSixShootingDistancesAllInFrontOfTheCamera) {
    const ScoreManager& sm = the<ScoreManager>();
    ASSERT_EQ(6u, sm.CameraLevel.size());
    ASSERT_EQ(6u, sm.PlayerLevel.size());
    ASSERT_EQ(6u, sm.FogLevel.size());
    const Vec3 ballOffset = sm.BallPosition->localPosition();
    for (size_t i = 0; i < 6; ++i) {
        // The ball's z is the kicker's z plus the spot's local offset. With an offset of 1, a
        // kicker standing 20 short of the line shoots from 19.
        const float ballToGoal = scenes::layout::kGoalLineZ - (sm.PlayerLevel[i] + ballOffset.z);
        EXPECT_GE(ballToGoal, 10) << "round " << i;
        EXPECT_LE(ballToGoal, 30) << "round " << i;
        for (size_t k = 0; k < 6; ++k)
            EXPECT_LT(sm.CameraLevel[i], sm.PlayerLevel[k] - 5)
                << "the camera of round " << i << " does not stand well behind the kicker of round " << k;
        // The fog must end more than 20 units behind the goal line as seen from the camera: a
        // camera 30 short of the line needs a fog end above 50.
        EXPECT_GT(sm.FogLevel[i], scenes::layout::kGoalLineZ - sm.CameraLevel[i] + 20) << "fog hides the goal in round " << i;
        // The first round has no predecessor, and i - 1 on an unsigned zero would wrap around to a
        // huge index.
        if (i == 0) continue;
        EXPECT_GE(sm.PlayerLevel[i] - sm.PlayerLevel[i - 1], 1) << "round " << i << " is no closer";
        EXPECT_LT(sm.FogLevel[i], sm.FogLevel[i - 1]) << "round " << i;
    }
    EXPECT_EQ(scene().renderSettings().fogEndDistance, sm.FogLevel[0]);
}

}  // namespace
