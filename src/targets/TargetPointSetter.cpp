/*
 * Runs all placements through one routine, GoForit(): start() passes it no figure and gets both
 * placed, setPoints() passes the one to take out and bring back. Place() draws a point, moves the
 * figure there and switches it on, then Pose() fits animation and collider to that point.
 * Target0() and Target1() share the two last indices, so each draw can avoid both.
 */
#include "targets/TargetPointSetter.h"

#include "engine/Animator.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "targets/Target.h"

#include <array>
#include <string>

namespace {

// Must list each name Pose() can build; a pose missing here would never be cleared and would stay
// set beside the next one.
constexpr std::array<const char*, 5> kPoses{"Hang0", "Hang1", "Hang2", "Side0", "Side1"};
constexpr int kHangPoses = 3;
constexpr int kSidePoses = 2;

}  // namespace

engine::Ref<TargetPointSetter> TargetPointSetter::_targetpointsetter;

void TargetPointSetter::awake() { _targetpointsetter = this; }

void TargetPointSetter::start() { startRoutine(GoForit(nullptr)); }

void TargetPointSetter::setPoints(engine::GameObject* _g) { startRoutine(GoForit(_g)); }

engine::Routine TargetPointSetter::GoForit(engine::Ref<engine::GameObject> _g) {
    if (_g) {
        _g->setActive(false);
        co_await engine::wait(kReturnSeconds);
        // Both figures are tested, not just `_g`: one knocked down 1 s after the other returns
        // with it, after only 1 s.
        if (_target && !_target->activeSelf()) Target0();
        if (_target1 && !_target1->activeSelf()) Target1();
        co_return;
    }
    co_await engine::wait(0);
    Target0();
    Target1();
}

void TargetPointSetter::Target0() {
    // If Target0() draws 3 at the start, Target1() then avoids 0 and 3.
    if (_target) F_LastNumber = Place(*_target, F_LastNumber, S_LastNumber);
}

void TargetPointSetter::Target1() {
    if (_target1) S_LastNumber = Place(*_target1, S_LastNumber, F_LastNumber);
}

std::int32_t TargetPointSetter::Place(engine::GameObject& figure, std::int32_t first, std::int32_t second) {
    const int count = static_cast<int>(_points.size());
    std::int32_t i = engine::Random::range(0, count);
    // With fewer than three points no draw could avoid both last points: the scene needs three.
    while (count >= 3 && (i == first || i == second)) i = engine::Random::range(0, count);
    if (auto* target = figure.getComponent<Target>()) target->isGoal = false;
    // An empty list or an unset point leaves the figure where it stands; it is still switched on
    // and posed.
    if (const engine::Transform* point = i < count ? _points[static_cast<size_t>(i)].get() : nullptr)
        figure.transform().setPositionAndRotation(point->position(), point->rotation());
    figure.setActive(true);
    Pose(figure, i);
    return i;
}

void TargetPointSetter::Pose(engine::GameObject& figure, std::int32_t point) const {
    const bool hanging = point < kHangingPoints;
    const std::string pose = hanging ? "Hang" + std::to_string(engine::Random::range(0, kHangPoses))
                                     : "Side" + std::to_string(engine::Random::range(0, kSidePoses));
    if (auto* anim = figure.getComponent<engine::Animator>()) {
        for (const char* each : kPoses) anim->setBool(each, false);
        anim->setBool(pose, true);
    }
    if (auto* box = figure.getComponent<engine::BoxCollider>()) {
        engine::Vec3 centre = box->center();
        centre.y = hanging ? kHangingColliderY : kStandingColliderY;
        box->setCenter(centre);
    }
}
