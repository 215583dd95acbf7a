/*
 * Builds the behaviours of a match and fills in their references from one MatchSetup. wireMatch
 * calls one helper per behaviour; each creates or extends an object, copies its fields and hands
 * back a reference where the caller needs it. Opponents are paired across several arrays by
 * position, so index n has to mean the same opponent in the kickers, the animators and the shots.
 */
#include "match/MatchSetup.h"

#include "match/AudioManager.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "match/Timer.h"
#include "obstacles/AirManager.h"
#include "opponents/AIManager.h"
#include "opponents/AIPlayer.h"
#include "shot/Player.h"

#include <string>

namespace {

// Creates a child object of `parent` that carries one audio source. Without a clip argument the
// source starts with none, and its cue has to supply one.
engine::AudioSource& addSource(engine::GameObject& parent, const std::string& name, float volume,
                               const MatchSounds::Clip& clip = nullptr, bool loop = false) {
    auto* source = parent.scene().createObject(name, &parent.transform())->addComponent<engine::AudioSource>();
    source->setVolume(volume);
    source->clip = clip;
    source->loop = loop;
    return *source;
}

// Gives each kind of cue its own source, so volumes stay independent, for example 0.8 for hits
// against 0.45 for the music.
AudioManager& addAudioManager(engine::Scene& scene, const MatchSounds& sounds) {
    engine::GameObject& object = *scene.createObject("AudioManager");
    auto* audio = object.addComponent<AudioManager>();
    audio->AudTarget = &addSource(object, "HitSource", 0.8f);
    audio->AudioTargetHit = sounds.hit;
    audio->Sound_Win = sounds.win;
    audio->Sound_Loss = sounds.loss;
    // Of the four sources this one gets its clip and looping here; nothing in this function starts
    // it.
    audio->AudioSrc_Bg = &addSource(object, "MusicSource", 0.45f, sounds.music, true);
    audio->AudSrc_Goal = &addSource(object, "GoalSource", 0.9f);
    audio->Audio_Goal = sounds.goal;
    audio->Sound_Countdown_src = &addSource(object, "CountdownSource", 1.0f);
    audio->Sound_CountDown321_Clip = sounds.tick;
    audio->Sound_CountDownGo_Clip = sounds.go;
    return *audio;
}

// Needs a player object in the setup, as it is used without a test. The component is filled before
// it is switched off.
void addPlayer(const MatchSetup& setup) {
    auto* player = setup.player->addComponent<Player>();
    player->_pathcreator = setup.pathCreator;
    player->_anim = setup.playerAnimator;
    player->kickStrikeTime = setup.kickStrikeTime;
    player->setEnabled(false);  // a released stroke turns it on, and with it the kick
}

void addOpponentKickers(const MatchSetup& setup) {
    for (size_t n = 0; n < setup.opponents.size(); ++n) {
        const engine::Ref<engine::GameObject>& opponent = setup.opponents[n];
        // A missing opponent is skipped without shifting the others, so opponent 1 still gets
        // animator 1.
        if (!opponent) continue;
        auto* kicker = opponent->addComponent<AIPlayer>();
        kicker->_anim = setup.opponentAnimators[n];
        kicker->setEnabled(false);  // switching it on arms its kick
    }
}

GameManager& addGameManager(engine::Scene& scene, const MatchSetup& setup) {
    auto* gm = scene.createObject("GameManager")->addComponent<GameManager>();
    const MatchHud& hud = setup.hud;
    gm->_pathCreator = setup.pathCreator;
    // The order is the panel number: ScoreManager::GameOver shows the result with
    // PanelActiveDeactive(2), the third entry.
    gm->Panels = {hud.countdownPanel, hud.playPanel, hud.resultPanel};
    gm->Txt_StartTimer = hud.startTimer;
    gm->BallPosition = setup.ballSpot;
    gm->_player = setup.player;
    gm->_goalpost = setup.goalPost;
    gm->Template_ball = setup.ball;
    gm->_Level = setup.levels;
    gm->Txt_Level = hud.level;
    gm->Txt_FinalLevel = hud.finalLevel;
    gm->_Particals = setup.goalEffects;
    gm->_MgoalKeepar = setup.keeper;
    gm->_MgoalPositon = setup.keeperSpot;
    return *gm;
}

// The templates alone decide: when there are none, the scoreboard's obstacle fields stay as they
// were, whatever else the setup holds.
void giveObstacles(ScoreManager& sm, const MatchObstacles& obstacles) {
    if (obstacles.templates.empty()) return;
    sm.Obstacle = obstacles.templates;
    sm.Obstacle_Position = obstacles.anchors;
    sm.Starting_Point_First = obstacles.firstStart;
    sm.Ending_Point_First = obstacles.firstEnd;
    sm.Starting_Point_First1 = obstacles.firstStart1;
    sm.Ending_Point_First1 = obstacles.firstEnd1;
    sm.Starting_Point_Seconds = obstacles.secondStart;
    sm.Ending_Point_Seconds = obstacles.secondEnd;
    sm.Starting_Point_Seconds1 = obstacles.secondStart1;
    sm.Ending_Point_Seconds1 = obstacles.secondEnd1;
    sm.Pyramids = obstacles.pyramids;
}

ScoreManager& addScoreManager(engine::Scene& scene, const MatchSetup& setup) {
    auto* sm = scene.createObject("ScoreManager")->addComponent<ScoreManager>();
    const MatchHud& hud = setup.hud;
    // GameOver compares the head of the ranking with this object to tell a win from a loss, so it
    // has to be the player's own kicker.
    sm->_player = setup.player;
    // Competitor::opponent(n) turns the setup's opponent number into the index within
    // `competitors`.
    for (int n = 0; n < 2; ++n) sm->competitors[Competitor::opponent(n)].kicker = setup.opponents[n];
    sm->_CameraTransform = &setup.camera->transform();
    // The camera, kicker and fog lists are read with at() by round, so a list that is too short
    // throws when that round is reached. The height list may be empty; RoundView then uses one
    // fixed height.
    sm->CameraLevel = setup.cameraZ;
    sm->CameraHeightLevel = setup.cameraHeight;
    sm->PlayerLevel = setup.kickerZ;
    sm->FogLevel = setup.fogEnd;
    sm->Fever_bar = hud.feverBar;
    sm->PlayerProgress = hud.progress;
    // Needs four labels, since SetNames also writes entry 3.
    sm->PlayerNames = hud.playerNames;
    sm->Txt_Points = hud.points;
    sm->Txt_Rounds = hud.rounds;
    sm->Txt_Names = setup.nameLabels;
    sm->_mainCam = setup.camera;
    sm->BallPosition = setup.ballSpot;
    sm->MainBG = hud.mainBg;
    sm->CircleBg = hud.circleBg;
    sm->Txt_PlayerName = hud.resultNames;
    sm->Txt_PlayerScore = hud.resultScores;
    // Pictures are indexed by competitor while the images they go into are indexed by place;
    // WriteResultRow joins the two.
    sm->Sprite_Bg = setup.pictures.rows;
    sm->Sprite_CircleBG = setup.pictures.badges;
    sm->Win = hud.win;
    sm->Loss = hud.loss;
    giveObstacles(*sm, setup.obstacles);
    return *sm;
}

Timer& addTimer(engine::Scene& scene, const MatchHud& hud) {
    auto* timer = scene.createObject("Timer")->addComponent<Timer>();
    timer->Txt_Minutes = hud.minutes;
    timer->Txt_Seconds = hud.seconds;
    timer->_timerstart = false;
    return *timer;
}

AIManager& addAIManager(engine::Scene& scene, const MatchSetup& setup) {
    auto* ai = scene.createObject("AIManager")->addComponent<AIManager>();
    // The scheduler's own array sets the count, so it must not be longer than the setup's
    // two-element arrays.
    for (size_t n = 0; n < ai->shooters.size(); ++n) {
        AIManager::Shooter& shooter = ai->shooters[n];
        const OpponentShot& shot = setup.opponentShots[n];
        shooter.figure = setup.opponents[n];
        shooter.ballSpot = shot.ballSpot;
        shooter.ballTemplate = shot.ball;
        shooter.parabolaRoot = shot.parabolaRoot;
        shooter.pathSetter = shot.pathSetter;
    }
    return *ai;
}

// Without an arrow no AirManager is created at all.
void addAirManager(engine::Scene& scene, const MatchSetup& setup) {
    const MatchWind& wind = setup.wind;
    if (!wind.arrow) return;
    auto* air = scene.createObject("AirManager")->addComponent<AirManager>();
    air->Txt_Wind = wind.text;
    air->Img_Arrow = wind.arrow;
    air->Wind_Icon = wind.icons;
    air->_effects = wind.effects;
    air->Wind_Number = wind.sceneWind;
    air->_path = setup.pathCreator;
    // Together with the player's path above, this puts both opponents' path setters within the
    // chooser's reach.
    for (const OpponentShot& shot : setup.opponentShots) air->_setballPath.push_back(shot.pathSetter);
}

}  // namespace

// Call it once per scene: a second call would create another set of managers and add further
// kicker components.
Match wireMatch(engine::Scene& scene, const MatchSetup& setup) {
    addAirManager(scene, setup);
    AudioManager& audio = addAudioManager(scene, setup.sounds);
    addPlayer(setup);
    addOpponentKickers(setup);
    GameManager& game = addGameManager(scene, setup);
    ScoreManager& score = addScoreManager(scene, setup);
    Timer& timer = addTimer(scene, setup.hud);
    AIManager& opponents = addAIManager(scene, setup);
    // The values follow the member order of Match, which holds references to the components and
    // does not own them.
    return {audio, game, score, timer, opponents};
}
