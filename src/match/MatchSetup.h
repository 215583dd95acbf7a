// MatchSetup: what a match scene hands to its single behaviours, and the one place that
// hands it over.
//
// A scene that plays a match (the game scene "2", and the small scenes of the tests) builds
// its pitch, kickers, stroke capture, goal, HUD and sound clips, gathers them here and calls
// wireMatch once, inside its build. wireMatch makes the match's wind chooser first (when the
// scene shows a wind), so the wind is on every path before the first balls are placed. It
// gives the player's kicker its Player (off until a stroke is released) and each opponent's
// kicker its AIPlayer (off until its first kick is armed), and creates, in this order, the
// sound cues (with their sources), the match controller, the scoreboard with the three
// competitors' kickers, the count-down clock (stopped) and the opponents' scheduler, each
// with every reference it reads. Nothing else sets those fields.
#pragma once

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/UI.h"

#include <array>
#include <memory>
#include <vector>

class AudioManager;
class GameManager;
class GoalPost;
class PathCreator;
class ScoreManager;
class SetBallPath;
class Timer;
class AIManager;

// The match's UI: three panels (countdown, play, result), exactly one shown at a time.
struct MatchHud {
    engine::Ref<engine::GameObject> countdownPanel, playPanel, resultPanel;
    engine::Ref<engine::UIText> startTimer;
    engine::Ref<engine::UIText> level, finalLevel, rounds;
    std::vector<engine::Ref<engine::UIImage>> progress;   // player, opponent 0, opponent 1
    engine::Ref<engine::UIImage> feverBar;
    std::vector<engine::Ref<engine::UIText>> playerNames;  // four; the fourth is a spare
    std::vector<engine::Ref<engine::UIText>> points;       // beside the names: player, opponent 0, opponent 1
    engine::Ref<engine::GameObject> win, loss;
    std::vector<engine::Ref<engine::UIImage>> mainBg, circleBg;  // by place
    std::vector<engine::Ref<engine::UIText>> resultNames;        // by place
    std::vector<engine::Ref<engine::UIText>> resultScores;       // by place, beside the names
    engine::Ref<engine::UIText> minutes, seconds;
};

// Row pictures of the results table, by competitor (player, opponent 0, opponent 1).
struct ResultPictures {
    std::vector<std::shared_ptr<const engine::Picture>> rows;
    std::vector<std::shared_ptr<const engine::Picture>> badges;
};

// The wind's display: its value text, the arrow (with a UIImage and an Animator), the three
// strength icons, the two wind effects, and the wind the scene holds for the levels without
// one. A scene without an arrow has no wind chooser.
struct MatchWind {
    engine::Ref<engine::UIText> text;
    engine::Ref<engine::Transform> arrow;
    std::vector<std::shared_ptr<const engine::Picture>> icons;
    std::vector<engine::Ref<engine::ParticleSystem>> effects;
    float sceneWind = 0;
};

struct MatchSounds {
    using Clip = std::shared_ptr<const engine::AudioClip>;
    Clip tick, go, music, goal, hit, win, loss;
};

// The round obstacles the spawner places: templates by round (index 0 unused, 5 the second
// round-4 walker), anchors by round, the walkers' paths and the pyramid groups.
struct MatchObstacles {
    std::vector<engine::Template> templates;
    std::vector<engine::Ref<engine::Transform>> anchors;
    engine::Ref<engine::Transform> firstStart, firstEnd, firstStart1, firstEnd1;
    engine::Ref<engine::Transform> secondStart, secondEnd, secondStart1, secondEnd1;
    std::vector<engine::Ref<engine::GameObject>> pyramids;
};

// One opponent's shooting: where its balls rest, its ball template (its clones are named by
// the scheduler), the root of its flight points and the setter that redraws them.
struct OpponentShot {
    engine::Ref<engine::Transform> ballSpot;
    engine::Template ball;
    engine::Ref<engine::GameObject> parabolaRoot;
    engine::Ref<SetBallPath> pathSetter;
};

struct MatchSetup {
    // The view and the rounds: camera z and height, kicker z and fog end distance per round (six each),
    // and the parent of the level environments.
    engine::Ref<engine::Camera> camera;
    std::vector<float> cameraZ, cameraHeight, kickerZ, fogEnd;
    engine::Ref<engine::Transform> levels;

    // The competitors' kickers (the opponents' carrying AIPlayer) and their name labels in
    // the scene, in competitor order.
    engine::Ref<engine::GameObject> player;
    std::array<engine::Ref<engine::GameObject>, 2> opponents;
    engine::Ref<engine::Animator> playerAnimator;  // plays "Kick" at each of the player's shots
    float kickStrikeTime = 0;                      // normalised "Kick" time at which the foot meets the ball
    std::array<engine::Ref<engine::Animator>, 2> opponentAnimators;  // play "Kick" at each kick
    std::array<OpponentShot, 2> opponentShots;  // an opponent without a ball spot never shoots
    std::vector<engine::Ref<engine::TextMesh>> nameLabels;

    // The player's shot: its ball spot, the stroke capture and the ball template.
    engine::Ref<engine::Transform> ballSpot;
    engine::Ref<PathCreator> pathCreator;
    engine::Template ball;

    // The goal: its trigger, the effects of a 2-point goal, the goalkeeper and its spot.
    engine::Ref<GoalPost> goalPost;
    std::vector<engine::Ref<engine::GameObject>> goalEffects;
    engine::Template keeper;
    engine::Ref<engine::Transform> keeperSpot;

    // None in a scene without obstacles: the spawner then places nothing.
    MatchObstacles obstacles;

    MatchHud hud;
    MatchWind wind;
    ResultPictures pictures;
    MatchSounds sounds;
};

struct Match {
    AudioManager& audio;
    GameManager& game;
    ScoreManager& score;
    Timer& timer;
    AIManager& opponents;
};

Match wireMatch(engine::Scene& scene, const MatchSetup& setup);
