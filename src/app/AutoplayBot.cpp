#include "app/AutoplayBot.h"

#include "app/FlowBot.h"
#include "app/HeadlessMatch.h"

#include "engine/CharConv.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "goal/GoalKeeper.h"
#include "goal/GoalPost.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "obstacles/MoveObstacle.h"
#include "obstacles/PyramidPerson.h"
#include "shot/PathCreator.h"
#include "targets/Target.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

using namespace engine;

namespace {
constexpr const char* kButton = "Fire1";
// The share of strokes aimed through a target figure at the goal, for the 2-point goal.
constexpr double kTargetShare = 0.25;

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

namespace {
// Each share runs straight from its value at skill 1 to its value at skill 0.
double byLevel(double level, double atBest, double atWorst) {
    const double l = std::clamp(level, 0.0, 1.0);
    return atBest + (atWorst - atBest) * (1 - l);
}
}  // namespace

BotSkill BotSkill::ofPlayer(int totalLevel) {
    return {std::min(1.0, kDefault + kGainPerWin * std::max(0, totalLevel))};
}

BotSkill BotSkill::given(std::optional<double> level) {
    return level ? BotSkill{*level} : ofPlayer(Settings::getCount("TotalLevel"));
}

double BotSkill::carelessShare() const { return byLevel(level, 0.05, 0.6); }
double BotSkill::highShare() const { return byLevel(level, 0.0, 0.3); }
double BotSkill::wideShare() const { return byLevel(level, 0.02, 0.28); }
double BotSkill::keeperShare() const { return byLevel(level, 0.1, 0.38); }
double BotSkill::thinkMin() const { return byLevel(level, 0.25, 1.0); }
double BotSkill::thinkMax() const { return byLevel(level, 0.6, 2.6); }

AutoplayBot::AutoplayBot(uint64_t seed, BotSkill skill) : rng_(seed ^ 0x5eed5eed5eedull), skill_(skill) {}

double AutoplayBot::uniform(double lo, double hi) const {
    const double u = static_cast<double>(splitmix(rng_) >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * u;
}

bool AutoplayBot::readyForStroke() const {
    GameManager* gm = GameManager::_instance.get();
    ScoreManager* sm = ScoreManager::_instance.get();
    if (!gm || !sm || !gm->isGameStart) return false;
    if (sm->LerpCamera || sm->LerpBall || !sm->PlayerRanks.empty()) return false;
    GameObject* ball = gm->Ball.get();
    if (!ball || lastBall_ == ball) return false;
    auto* body = ball->getComponent<Rigidbody>();
    if (!body || !body->isKinematic()) return false;
    PathCreator* pc = gm->_pathCreator.get();
    return pc && !pc->ismove && pc->Points.empty();
}

// Where on the goal line a straight stroke from the ball through the nearest figure standing
// in front of it (an obstacle, or a pyramid not yet down) would end.
std::optional<float> AutoplayBot::AimThroughFigure(float mouthZ) const {
    const GameObject* ball = GameManager::_instance->Ball.get();
    if (!ball) return std::nullopt;
    const Vec3 from = ball->transform().position();
    std::optional<Vec3> nearest;
    auto consider = [&](const Vec3& at) {
        if (at.z <= from.z + 1 || at.z >= mouthZ) return;
        if (!nearest || at.z < nearest->z) nearest = at;
    };
    for (const MoveObstacle* m : currentScene().liveComponents<MoveObstacle>()) consider(m->transform().position());
    for (const PyramidPerson* p : currentScene().liveComponents<PyramidPerson>())
        if (p->_ragHelper && !p->_ragHelper->ragdolled()) consider(p->transform().position());
    if (!nearest) return std::nullopt;
    return from.x + (nearest->x - from.x) * (mouthZ - from.z) / (nearest->z - from.z);
}

// The middle of a target figure's box, for one of those placed at the goal, picked at random.
std::optional<Vec3> AutoplayBot::AimThroughTarget() const {
    std::vector<Vec3> centres;
    for (const Target* t : currentScene().liveComponents<Target>())
        if (!t->isonPyramid)
            if (const auto* box = t->getComponent<Collider>()) centres.push_back(box->bounds().center);
    if (centres.empty()) return std::nullopt;
    const size_t pick = std::min(centres.size() - 1, static_cast<size_t>(uniform(0, static_cast<double>(centres.size()))));
    return centres[pick];
}

float AutoplayBot::readWind() {
    for (const UIText* text : currentScene().liveComponents<UIText>()) {
        if (text->gameObject().name != "Txt_Wind" || !text->isActiveAndEnabled()) continue;
        const std::string& shown = text->text();
        float wind = 0;
        const auto [end, error] = engine::fromChars(shown.data(), shown.data() + shown.size(), wind);
        return error == std::errc() && end == shown.data() + shown.size() && std::isfinite(wind) ? wind : 0.0f;
    }
    return 0;
}

Vec3 AutoplayBot::pickAim() const {
    // The goal mouth is the front face of the goal trigger volume.
    const GoalPost* post = GameManager::_instance->_goalpost.get();
    Vec3 centre(0, 1.2f, 0), half(3.6f, 1.2f, 0.5f);
    if (post)
        if (auto* box = post->getComponent<Collider>()) {
            const Collider::Bounds b = box->bounds();
            centre = b.center;
            half = b.extents;
        }
    const float mouthZ = centre.z - half.z;
    const float floorY = centre.y - half.y;
    const std::optional<float> throughFigure = AimThroughFigure(mouthZ);
    if (throughFigure && uniform(0, 1) < skill_.carelessShare()) {
        // A careless stroke, straight at the figure in the way, low, with no thought of the wind.
        return {*throughFigure, floorY + static_cast<float>(uniform(0.1, 0.5)), mouthZ};
    }
    // Every other stroke allows for the wind shown on the screen: it carries the ball's end
    // sideways by its value, so the stroke ends that much upwind of the spot meant.
    const float upwind = -readWind();
    if (uniform(0, 1) < kTargetShare)
        if (const std::optional<Vec3> target = AimThroughTarget()) return {target->x + upwind, target->y, mouthZ};
    const double pick = uniform(0, 1);
    const double high = skill_.highShare(), wide = high + skill_.wideShare(), reach = wide + skill_.keeperShare();
    const GoalKeeper* keeper = GoalKeeper::_instance.get();
    float x = static_cast<float>(uniform(-0.85, 0.85)) * half.x;
    float y = floorY + static_cast<float>(uniform(0.15, 0.85)) * 2 * half.y;
    if (pick < high) {  // over the bar: the stroke ends above the mouth
        y = floorY + 2 * half.y + static_cast<float>(uniform(1.0, 2.2));
    } else if (pick < wide) {  // wide of a post
        const float side = uniform(0, 1) < 0.5 ? -1.0f : 1.0f;
        x = side * (half.x + static_cast<float>(uniform(0.4, 1.6)));
    } else if (keeper && pick < reach) {
        // Within the keeper's reach: a save if it dives that way, a knock-over if it stays.
        x = keeper->transform().position().x + static_cast<float>(uniform(-1.2, 1.2));
        y = floorY + static_cast<float>(uniform(0.3, 1.4));
    } else if (keeper && uniform(0, 1) < 0.5) {
        // The side the keeper stands away from, into the far part of the goal.
        const float away = keeper->transform().position().x > 0 ? -1.0f : 1.0f;
        x = away * static_cast<float>(uniform(0.45, 0.9)) * half.x;
    }
    return {x + upwind, y, mouthZ};
}

void AutoplayBot::planStroke(const Camera& cam) {
    GameObject* ball = GameManager::_instance->Ball.get();
    const Vec3 start = ball->transform().position();
    const Vec3 aim = pickAim();
    const Vec3 s = cam.worldToScreenPoint(start);
    const Vec3 e = cam.worldToScreenPoint(aim);
    const int frames = static_cast<int>(uniform(10, 18));
    const float sway = static_cast<float>(uniform(-0.04, 0.04)) * static_cast<float>(Screen::width());
    stroke_.clear();
    for (int i = 0; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // A finger's stroke bows a little; the bow vanishes at both ends.
        const float bow = sway * 4 * t * (1 - t);
        stroke_.push_back(Vec2(s.x + (e.x - s.x) * t + bow, s.y + (e.y - s.y) * t));
    }
    strokeIndex_ = 0;
    lastBall_ = ball;
}

void AutoplayBot::attach(Engine& eng, FlowBot* flow) {
    eng.beforeInputSample = [this, flow] {
        if (flow) flow->tick();
        if (isMatchScene(SceneManager::activeSceneName())) tick();
    };
}

void AutoplayBot::tick() {
    switch (phase_) {
        case Phase::Waiting:
            if (readyForStroke()) {
                phase_ = Phase::Thinking;
                thinkUntil_ = Time::timeAsDouble() + uniform(skill_.thinkMin(), skill_.thinkMax());
            }
            break;
        case Phase::Thinking: {
            if (!readyForStroke()) {
                phase_ = Phase::Waiting;
                break;
            }
            if (Time::timeAsDouble() < thinkUntil_) break;
            Camera* cam = currentScene().mainCamera();
            if (!cam) break;
            planStroke(*cam);
            Input::setPointer(stroke_[0]);
            Input::pushButton(kButton, true);
            strokeIndex_ = 1;
            phase_ = Phase::Drawing;
            break;
        }
        case Phase::Drawing:
            if (strokeIndex_ < stroke_.size()) {
                Input::setPointer(stroke_[strokeIndex_++]);
            } else {
                Input::pushButton(kButton, false);
                ++strokes_;
                phase_ = Phase::Waiting;
            }
            break;
    }
}
