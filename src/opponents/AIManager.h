// AIManager: the shot cycles of the two computer opponents.
//
// One lives in each game scene and registers itself in `_aimanager` on creation. For each
// opponent it places a ball on the opponent's spot (a clone named "AIFootball0" or
// "AIFootball1", kinematic, as fast as the template plus the opponent's round, flying through
// the opponent's path root), redraws the opponent's flight path, and switches the kicker off;
// then, 0 s or 1 s later, switches the kicker on again, which kicks 1 s or 2 s after that.
// The ball's own behaviour (AIForceToBall) asks for the next ball when the shot is over. The
// two opponents' cycles never wait for each other.
//
// When the scoreboard moves an opponent into a new round, the opponent walks to that round's
// distance (`ScoreManager.PlayerLevel`): only z changes; its ball spot jumps there at once,
// and its waiting ball rolls after it, pulled to the spot every frame until the walk is over.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

#include <array>

class SetBallPath;

class AIManager : public engine::Behaviour {
public:
    // One opponent's share of the cycle.
    struct Shooter {
        engine::Ref<engine::GameObject> figure;        // carries AIPlayer
        engine::Ref<engine::GameObject> ball;          // the newest clone
        engine::Ref<engine::Transform> ballSpot;
        engine::Ref<SetBallPath> pathSetter;
        engine::Template ballTemplate;
        engine::Ref<engine::GameObject> parabolaRoot;
        bool walking = false;
        float walkZ = 0;  // where the walk ends
    };

    static engine::Ref<AIManager> _aimanager;

    std::array<Shooter, 2> shooters;

    // The opponents' fields under their own names.
    engine::Ref<engine::GameObject>& AIPlayer0 = shooters[0].figure;
    engine::Ref<engine::GameObject>& AIPlayer1 = shooters[1].figure;
    engine::Ref<engine::GameObject>& AIFootball0 = shooters[0].ball;
    engine::Ref<engine::GameObject>& AIFootball1 = shooters[1].ball;
    engine::Ref<engine::Transform>& AiBallPosition0 = shooters[0].ballSpot;
    engine::Ref<engine::Transform>& AiBallPosition1 = shooters[1].ballSpot;
    engine::Ref<SetBallPath>& _setballpath0 = shooters[0].pathSetter;
    engine::Ref<SetBallPath>& _setballpath1 = shooters[1].pathSetter;
    engine::Template& Template_AIFootBall0 = shooters[0].ballTemplate;
    engine::Template& Template_AIFootBall1 = shooters[1].ballTemplate;
    engine::Ref<engine::GameObject>& AIParabolaroot0 = shooters[0].parabolaRoot;
    engine::Ref<engine::GameObject>& AIParabolaroot1 = shooters[1].parabolaRoot;
    bool& isAI0SetPostiion = shooters[0].walking;
    bool& isAI1SetPostiion = shooters[1].walking;
    float& AI0LevelPositon = shooters[0].walkZ;
    float& AI1LevelPositon = shooters[1].walkZ;

    void awake() override;
    void update() override;  // advances the walks

    // Opponent n (0 or 1): a new ball on its spot; start its cycle; walk to round Level.
    void GenerateBall(int n);
    void BotsCanKickit(int n);
    engine::Routine KickTheBall(int n);
    void SetPlayerPosition(int n, int Level);

    void AI0GenerateBall() { GenerateBall(0); }
    void AI1GenerateBall() { GenerateBall(1); }
    void BotsCanKickit0() { BotsCanKickit(0); }
    void BotsCanKickit1() { BotsCanKickit(1); }
    engine::Routine KickTheBall0() { return KickTheBall(0); }
    engine::Routine KickTheBall1() { return KickTheBall(1); }
    void SetAI0_PlayerPosition(int Level) { SetPlayerPosition(0, Level); }
    void SetAI1_PlayerPosition(int Level) { SetPlayerPosition(1, Level); }

    // The name of opponent n's balls.
    static const char* BallName(int n) { return n == 0 ? "AIFootball0" : "AIFootball1"; }

private:
    void Walk(Shooter& shooter, float dt);
};
