// The match controller: the opening sequence and countdown, stored levels, panels, ball and
// goalkeeper spawns, the goal effects and the count-down clock.
#include "MatchFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

using namespace matchtest;

namespace {

// The first game time (since the first frame) at which each named condition held.
class Timeline {
public:
    // Later calls for an event already stored change nothing, so a condition that drops and holds
    // again keeps its first time.
    void note(const std::string& event, bool holds, double now) {
        if (holds && !first_.count(event)) first_[event] = now;
    }
    // Empty for an event that never held, which keeps "never happened" apart from "happened at 0",
    // a time that several events really have.
    std::optional<double> at(const std::string& event) const {
        const auto it = first_.find(event);
        if (it == first_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, double> first_;
};

// The source's volume is stored with the clip because the countdown changes it from one tick to
// the next; read at the end, it would show the last value for all of them.
struct Cue {
    std::string clip;
    float sourceVolume;
};

}  // namespace

// A time scale and a real frame length that make one frame 1/60 s of game time, so every
// wait of the countdown ends exactly on a frame.
struct Pace {
    // scale times realFrame must be 1/60: 0.8 times 1/48 and 0.5 times 1/30 both give it. Any
    // other pair would move the waits off the frame boundaries and break the narrow tolerances.
    float scale;
    float realFrame;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as Pace.
void PrintTo(const Pace& p, std::ostream* os) { *os << "time scale " << p.scale; }

class OpeningTimeline : public ::testing::TestWithParam<Pace> {};

TEST_P(OpeningTimeline, CountdownBallKeeperAndPlayFollowInGameTime) {
    MatchFixture m;
    const Pace pace = GetParam();
    // Set before the first frame, so that the whole opening runs at this scale.
    engine::Time::setTimeScale(pace.scale);

    Timeline events;
    std::map<std::string, double> realAt;
    std::vector<Cue> cues;
    size_t voicesSeen = 0;
    // The opening begins in this frame. Both clocks are read after it, so the time 0 below means
    // the state this frame left behind.
    m.eng.frame(pace.realFrame);
    const double firstFrame = engine::Time::timeAsDouble();
    const double firstFrameReal = engine::Time::unscaledTime();

    EXPECT_TRUE(m.countdownPanel->activeSelf());
    EXPECT_FALSE(m.playPanel->activeSelf());
    EXPECT_FALSE(m.resultPanel->activeSelf());
    EXPECT_FALSE(m.game->isGameStart);
    // 150 frames of 1/60 s make 2.5 s, half a second more than the last expected event at 2.0 s.
    for (int i = 0; i < 150; ++i) {
        const double now = engine::Time::timeAsDouble() - firstFrame;
        const double realNow = engine::Time::unscaledTime() - firstFrameReal;
        const auto& text = m.startText->text();
        for (const char* shown : {"3", "2", "1", "Go"}) {
            // Has to come before note(): once the event is stored, the test for its absence fails
            // and the real time would never be written. The start event below depends on the same
            // order.
            if (text == shown && !events.at(shown)) realAt[shown] = realNow;
            events.note(shown, text == shown, now);
        }
        events.note("keeper", m.countNamed("GoalKeeper") == 1, now);
        events.note("ball", m.countNamed("Playerball") == 1, now);
        events.note("music", m.musicSource->isPlaying(), now);
        events.note("play panel", m.playPanel->activeSelf() && !m.countdownPanel->activeSelf(), now);
        if (m.game->isGameStart && !events.at("start")) realAt["start"] = realNow;
        events.note("start", m.game->isGameStart, now);
        const auto& voices = m.countdownSource->voices();
        // Takes the newest voice when the list has grown, which is enough as long as no two cues
        // begin in one frame. The first tick, played in the opening frame, is caught on the first
        // pass.
        if (voices.size() > voicesSeen) cues.push_back({voices.back().clip->name, m.countdownSource->volume()});
        voicesSeen = voices.size();
        m.eng.frame(pace.realFrame);
    }

    struct Expected {
        const char* event;
        double at;
    };
    for (const Expected e : {Expected{"3", 0}, Expected{"keeper", 0}, Expected{"2", 0.5}, Expected{"1", 1.0},
                             Expected{"Go", 1.5}, Expected{"music", 1.5}, Expected{"ball", 0.5},
                             Expected{"play panel", 2.0}, Expected{"start", 2.0}}) {
        SCOPED_TRACE(e.event);
        const auto seen = events.at(e.event);
        ASSERT_TRUE(seen.has_value());
        EXPECT_NEAR(e.at, *seen, 1e-4);
    }
    // In real time the same timeline is stretched by the time scale.
    for (const auto& [event, gameAt] : {std::pair{"2", 0.5}, std::pair{"Go", 1.5}, std::pair{"start", 2.0}}) {
        SCOPED_TRACE(event);
        // Half a second of game time takes 0.625 s of real time at scale 0.8 and 1 s at scale 0.5.
        // An event without a stored real time reads as 0 and fails here.
        EXPECT_NEAR(gameAt / pace.scale, realAt[event], 1e-4);
    }

    // Fatal on purpose, since the loop below indexes four cues.
    ASSERT_EQ(4u, cues.size());
    const Cue expected[] = {{"Tick", 0.3f}, {"Tick", 0.6f}, {"Tick", 1.0f}, {"Go", 1.0f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].clip, cues[i].clip) << i;
        EXPECT_FLOAT_EQ(expected[i].sourceVolume, cues[i].sourceVolume) << i;
    }
    EXPECT_EQ(1, m.countNamed("GoalKeeper")) << "one keeper for the whole countdown";
    EXPECT_EQ(1, m.countNamed("Playerball"));
    EXPECT_FALSE(m.resultPanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, OpeningTimeline,
                         ::testing::Values(Pace{1.0f, 1.0f / 60}, Pace{0.8f, 1.0f / 48}, Pace{0.5f, 1.0f / 30}));

TEST(GameManagerOpening, FirstKeeperIsThePlayersKeeper) {
    MatchFixture m;
    m.frame();
    const auto keepers = m.named("GoalKeeper");
    ASSERT_EQ(1u, keepers.size());
    // The player holds its own reference to the keeper, so being spawned is not enough; the two
    // must be the same object.
    EXPECT_TRUE(m.player->_goalkeeper == keepers[0]->getComponent<GoalKeeper>());
    EXPECT_EQ(m.keeperSpot->position(), keepers[0]->transform().position());
    EXPECT_TRUE(engine::Haptics::enabled()) << "the opening switches haptics on";
}

TEST(GameManagerLevels, StoredProgressPicksTextAndEnvironment) {
    struct Case {
        std::optional<int> totalLevel, currentLevel;
        const char* text;
        int environment;  // -1: none active
    };
    // The label shows the stored TotalLevel plus one, so 4 reads LEVEL 5. CurrentLevel is used
    // unchanged as the index of the environment: 9 picks the one with index 9, and 10 is beyond
    // the last and leaves them all off. A missing value counts as 0.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "LEVEL 1", 0},
        {4, std::nullopt, "LEVEL 5", 0},
        {0, 3, "LEVEL 1", 3},
        {11, 9, "LEVEL 12", 9},
        {2, 10, "LEVEL 3", -1},
        {2, -1, "LEVEL 3", 0},  // a negative stored level is no level: it reads as 0, with a warning
        {-3, std::nullopt, "LEVEL 1", 0},
        {2147483647, 0, "LEVEL 2147483648", 0},  // the largest stored level still shows one higher
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MatchFixture m;
        // Stored before the first frame, because the opening reads the settings there.
        if (c.totalLevel) engine::Settings::setInt("TotalLevel", *c.totalLevel);
        if (c.currentLevel) engine::Settings::setInt("CurrentLevel", *c.currentLevel);
        m.frame();
        EXPECT_EQ(c.text, m.levelText->text());
        EXPECT_EQ(c.text, m.finalLevelText->text());
        // The member keeps the stored number without the added one. That matters for 2147483647,
        // where adding one within a 32-bit int would overflow.
        EXPECT_EQ(std::max(0, c.totalLevel.value_or(0)), m.game->TotalLevel);
        EXPECT_EQ(std::max(0, c.currentLevel.value_or(0)), m.game->LevelNumber);
        for (int i = 0; i < kEnvironments; ++i) EXPECT_EQ(i == c.environment, m.environments[i]->activeSelf()) << i;
    }
}

TEST(GameManagerPanels, ExactlyTheAskedPanelIsShown) {
    MatchFixture m;
    m.frame();
    // 0, 1 and 2 each have a panel; 3 and -1 have none, so for them all three must be off. Going
    // through the numbers on one fixture also checks that the panel shown before is closed.
    for (const int n : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(n);
        m.game->PanelActiveDeactive(n);
        EXPECT_EQ(n == 0, m.countdownPanel->activeSelf());
        EXPECT_EQ(n == 1, m.playPanel->activeSelf());
        EXPECT_EQ(n == 2, m.resultPanel->activeSelf());
    }
}

TEST(GameManagerBalls, ASecondRequestRestartsThePendingSpawn) {
    MatchFixture m;
    // One second is past the opening's own spawn at 0.5 s, so that ball cannot be mistaken for a
    // requested one.
    m.run(1.0f);
    ASSERT_EQ(1, m.countNamed("Playerball"));

    m.game->GeneratreBall();
    m.run(0.2f);
    m.game->GeneratreBall();
    const double second = engine::Time::timeAsDouble();
    // Stops one frame short of the due time. The first request would have been due 0.3 s after the
    // second, inside this loop, so its spawn would be caught here.
    while (engine::Time::timeAsDouble() + kFrame < second + 0.5) {
        m.frame();
        ASSERT_EQ(1, m.countNamed("Playerball")) << "no spawn before 0.5 s after the second request";
    }
    m.frame();
    EXPECT_EQ(2, m.countNamed("Playerball"));
    // Long enough for any request still pending to come due.
    m.run(1.5f);
    EXPECT_EQ(2, m.countNamed("Playerball")) << "the first request was cancelled";
}

TEST(GameManagerBalls, TheNextBallIsReadyToKick) {
    struct Case {
        int continuesShot;
        int playerLevel;
        bool fever;
    };
    // The streak of 3 is the one that makes a fever ball, and the level is added to the template's
    // speed, so level 5 gives a ball 5 faster. The levels do not rise with the streak, which keeps
    // the two effects apart.
    for (const Case c : {Case{0, 0, false}, Case{1, 2, false}, Case{2, 5, false}, Case{3, 1, true}}) {
        SCOPED_TRACE(c.continuesShot);
        MatchFixture m;
        m.run(2.1f);
        ASSERT_EQ(1, m.countNamed("Playerball"));
        // Set by hand so that the check at the end can tell a stroke that was cleared from one
        // that never existed.
        m.path->ismove = true;
        m.player->setEnabled(true);  // kicks the first ball
        // It scores (so its shot keeps the streak), and its hand-over asks for the next ball.
        engine::GameObject* first = m.named("Playerball").front();
        m.goalpost->onTriggerEnter(*first->getComponent<engine::SphereCollider>());
        // Written after the goal, so that what the goal does to the score cannot alter the values
        // of the case.
        m.score->ContinuesShot = c.continuesShot;
        m.score->playerLevel = c.playerLevel;
        ASSERT_TRUE(m.eng.runUntil([&] { return m.countNamed("Playerball") == 2; }, 5.0f, kFrame));

        engine::GameObject* ball = m.named("Playerball").back();
        auto* force = ball->getComponent<ForceToBall>();
        EXPECT_EQ(c.fever, force->IsFevarBarFull);
        EXPECT_FLOAT_EQ(kTemplateBallSpeed + static_cast<float>(c.playerLevel), force->BallSpeed);
        EXPECT_TRUE(ball->getComponent<ParabolaController_Demo>()->ParabolaRoot == m.path->Parabolaroot);
        EXPECT_TRUE(ball->getComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_EQ(m.ballSpot->position(), ball->transform().position());
        // Three objects keep their own reference to the current ball; one left on the old ball
        // would act on the wrong shot.
        EXPECT_TRUE(m.game->Ball == ball);
        EXPECT_TRUE(m.score->Ball == ball);
        EXPECT_TRUE(m.player->Ball == ball);
        // The player is switched off again with each new ball, since enabling it is what kicks.
        EXPECT_FALSE(m.player->enabled());
        EXPECT_FALSE(m.goalpost->isGoal);
        EXPECT_FALSE(m.path->ismove) << "the previous stroke is cleared";
        m.frame();
        EXPECT_EQ(c.fever, static_cast<bool>(force->_effect)) << "only a fever ball keeps its effect";
    }
}

TEST(GameManagerKeeper, AKnockedDownKeeperIsReplacedTwoSecondsLater) {
    MatchFixture m;
    m.run(2.5f);
    ASSERT_EQ(1, m.countNamed("GoalKeeper"));
    m.game->GenerateGoal_Keepear();
    const double asked = engine::Time::timeAsDouble();
    // Covers the whole wait up to the frame before it ends, so a keeper that came early would be
    // noticed.
    while (engine::Time::timeAsDouble() + kFrame < asked + 2.0) {
        m.frame();
        ASSERT_EQ(1, m.countNamed("GoalKeeper"));
    }
    m.frame();
    const auto keepers = m.named("GoalKeeper");
    // The request only adds a keeper. Whoever asks for a replacement has to remove the old one, as
    // the knock-over does.
    ASSERT_EQ(2u, keepers.size()) << "the old keeper is not removed here";
    EXPECT_TRUE(m.player->_goalkeeper == keepers[1]->getComponent<GoalKeeper>());
}

TEST(GameManagerEffects, SwitchingTheGoalEffects) {
    struct Case {
        const char* name;
        bool firstActive, secondActive, thirdActive;
        bool ison;
        bool expected[3];
        int restarts;  // extra switch-ons of the first effect
    };
    // Switching off looks at the first effect: if it is off, the others stay as they are even when
    // active. If it is on, the first two stop and the third is left running.
    const Case cases[] = {
        {"off while the first is off changes nothing", false, true, true, false, {false, true, true}, 0},
        {"off while the first is on stops the first two", true, true, true, false, {false, false, true}, 0},
        {"on shows all", false, false, false, true, {true, true, true}, 1},
        {"on while on restarts the first two", true, true, true, true, {true, true, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchFixture m;
        m.frame();
        m.effects[0]->setActive(c.firstActive);
        m.effects[1]->setActive(c.secondActive);
        m.effects[2]->setActive(c.thirdActive);
        // Read after the starting states are set, because activating an effect there counts as an
        // enable too.
        const int enablesBefore = m.effectEnables[0]->enables;
        const int thirdBefore = m.effectEnables[2]->enables;
        m.game->SetParticalOn(c.ison);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.expected[i], m.effects[i]->activeSelf()) << i;
        // A restart is an off and on within one call, which activeSelf cannot show afterwards; the
        // count of enables can.
        EXPECT_EQ(enablesBefore + c.restarts, m.effectEnables[0]->enables);
        if (c.thirdActive) {
            EXPECT_EQ(thirdBefore, m.effectEnables[2]->enables) << "the third is not restarted";
        }
    }
}

TEST(GameManagerEffects, EachSwitchOffRunsHalfASecondAfterItsOwnStart) {
    MatchFixture m;
    m.frame();
    m.game->SetParticalOn(true);
    const double first = engine::Time::timeAsDouble();
    // The second call comes at 0.3 s, so its own switch-off is due at 0.8 s. The one from the
    // first call still runs at 0.5 s and ends the effects 0.2 s after they were restarted.
    m.run(0.3f);
    m.game->SetParticalOn(true);
    while (engine::Time::timeAsDouble() + kFrame < first + 0.5) {
        m.frame();
        ASSERT_TRUE(m.effects[2]->activeSelf());
    }
    m.frame();
    for (auto* effect : m.effects) EXPECT_FALSE(effect->activeSelf()) << "off 0.5 s after the first call";
}

TEST(GameManagerRestart, ReloadsTheActiveSceneAtNormalTime) {
    // Replaces the scene's contents for the reload with a single marker object, so finding it
    // proves that the scene was built anew.
    engine::SceneManager::registerScene("MatchTest", [](engine::Scene& s) { s.createObject("Reloaded"); });
    MatchFixture m;
    m.frame();
    engine::Time::setTimeScale(0.8f);
    m.game->Restart();
    // The time scale is back at once, while the new scene appears with the next frame.
    EXPECT_FLOAT_EQ(1.0f, engine::Time::timeScale());
    m.frame();
    EXPECT_EQ("MatchTest", engine::SceneManager::activeSceneName());
    EXPECT_NE(nullptr, m.eng.scene().find("Reloaded"));
    EXPECT_FALSE(GameManager::_instance) << "the old controller went with its scene";
}

TEST(TimerText, MinutesAndSecondsOfTheTimeLeft) {
    struct Case {
        float seconds;
        const char* minutes;
        const char* secs;
    };
    // Minutes are rounded down and the remaining seconds to the nearest whole, halves to the even
    // number: 1.5 and 2.5 both give 02. Seconds that round to 60 carry over, so 59.6 becomes 01
    // and 00. Rounding down also makes the minutes of -0.4 come out as -01, and the minus sign is
    // not counted in the two digits.
    const Case cases[] = {
        {90, "01", "30"},   {59.6f, "01", "00"}, {0.5f, "00", "00"}, {1.5f, "00", "02"},
        {2.5f, "00", "02"}, {5, "00", "05"},     {600, "10", "00"},  {-1.5f, "-01", "-02"},
        {-0.4f, "-01", "00"},
    };
    MatchFixture m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        m.timer->UpdateLevelTimer(c.seconds);
        EXPECT_EQ(c.minutes, m.minutesText->text());
        EXPECT_EQ(c.secs, m.secondsText->text());
    }
}

TEST(TimerClock, RunsOnlyWhileStarted) {
    MatchFixture m;
    m.frames(60);
    // A second of frames has passed without the start flag, and the full 30 s must be left.
    EXPECT_FLOAT_EQ(30.0f, m.timer->totalTime);
    m.timer->_timerstart = true;
    m.frames(60);
    // Sixty frames take off one second in small float steps, hence the tolerance. The text is
    // still exactly 29, because the seconds are rounded and not cut off.
    EXPECT_NEAR(29.0f, m.timer->totalTime, 1e-4);
    EXPECT_EQ("00", m.minutesText->text());
    EXPECT_EQ("29", m.secondsText->text());
}
