// The behaviours of the "Figures" scene, each driving one figure through its controller:
// a walker going round a circle, a stroller that walks and stops, a kicker kicking, a keeper
// diving to alternate sides, a figure switched limp and back, and balls thrown at a
// knock-down figure.
#pragma once

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Scene.h"

#include <vector>

class RagdollHelper;

namespace scenes {

// Walks its figure round a circle about `centre` at `speed`, turning as it goes; counts the
// "Step" events of the walk.
class FigureCircleWalker : public engine::Behaviour {
public:
    engine::Vec3 centre{0};
    float radius = 2;
    float speed = 1.2f;  // m/s at full stride
    int steps = 0;

    void start() override;
    void update() override;
    bool onAnimationEvent(std::string_view operation) override;

private:
    engine::Animator* animator_ = nullptr;
    float angle_ = 0;
};

// Walks `walkTime` seconds along its facing, stops for `standTime`, turns round, repeats.
class FigureStroller : public engine::Behaviour {
public:
    float walkTime = 3;
    float standTime = 2;
    float speed = 1.1f;
    int steps = 0;

    void start() override;
    void update() override;
    bool onAnimationEvent(std::string_view operation) override;

private:
    engine::Routine IStroll();
    engine::Animator* animator_ = nullptr;
    bool walking_ = false;
};

// Holds "Kick" for 0.15 s every `interval` seconds.
class FigureKickLoop : public engine::Behaviour {
public:
    float interval = 2.5f;
    int kicks = 0;

    void start() override;

private:
    engine::Routine IKick();
};

// Dives every `interval` seconds, alternating sides; a dive ends when its clip calls
// "GoForBallFalse", half a second after which the keeper stands ready again.
class FigureDiveLoop : public engine::Behaviour {
public:
    float interval = 4;
    int dives = 0;
    int landings = 0;

    void start() override;
    bool onAnimationEvent(std::string_view operation) override;

private:
    engine::Routine IDive();
    engine::Routine IGetUp();
};

// Every `interval` seconds switches its figure limp (animation off, every limb dynamic) or
// back (every limb kinematic and at rest pose, animation on).
class FigureLimpLoop : public engine::Behaviour {
public:
    float interval = 3;
    int switches = 0;
    bool limp() const { return limp_; }

    void start() override;

private:
    engine::Routine ISwitch();
    void setLimp(bool limp);
    bool limp_ = false;
    engine::Vec3 standAt_{0};
    engine::Quat standFacing_{1, 0, 0, 0};
};

// Every `interval` seconds throws a ball carrying Ball from the next of `spots`; the ball flies
// at the origin, where a knock-down figure stands, and is taken away when the next one comes.
class FigureBallThrower : public engine::Behaviour {
public:
    engine::Template ball;
    std::vector<engine::Vec3> spots;
    float interval = 4;
    int thrown = 0;

    void start() override;

private:
    engine::Routine IThrow();
    engine::Ref<engine::GameObject> last_;
};

// Takes a knock-down figure that has got up back to where it stood (walking), and turns it
// to its old facing there, so the next ball finds it in its place.
class FigureWalkBack : public engine::Behaviour {
public:
    float speed = 1.1f;

    void start() override;
    void update() override;
    bool onAnimationEvent(std::string_view operation) override { return operation == "Step"; }

private:
    engine::Animator* animator_ = nullptr;
    RagdollHelper* helper_ = nullptr;
    engine::Vec3 home_{0};
    engine::Quat homeFacing_{1, 0, 0, 0};
    bool walking_ = false;
};

}  // namespace scenes
