// The shot scene plus the miss collider and a plain "Ball" that belongs to nobody's ball
// behaviour (it stands for a ball that is not the player's, as far as the goal is concerned).
#pragma once

#include "goal/MissedCollider.h"
#include "shot/ShotFixture.h"

namespace goalfx {

using shotfx::Vec3;
using engine::GameObject;

// Counts the trigger entries the goal receives, whoever sends them.
class TriggerCounter : public engine::Behaviour {
public:
    int entries = 0;
    void onTriggerEnter(engine::Collider&) override { ++entries; }
};

inline constexpr Vec3 kMissCentre{10, 2, 5};

class GoalFixture : public shotfx::ShotFixture {
public:
    explicit GoalFixture(shotfx::Options o = {}) : ShotFixture(o) {
        GameObject* miss = scene->createObject("MissedCollider");
        auto* box = miss->addComponent<engine::BoxCollider>();
        box->setSize(Vec3(1, 4, 6));
        box->setCenter(kMissCentre);
        missed = miss->addComponent<MissedCollider>();
        counter = goalPost->gameObject().addComponent<TriggerCounter>();
    }

    // A ball of nobody's behaviour, tagged "Ball", floating without gravity.
    engine::Rigidbody* plainBall(const Vec3& at) {
        GameObject* b = scene->createObject("PlainBall");
        b->tag = "Ball";
        b->transform().setPosition(at);
        auto* body = b->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        b->addComponent<engine::SphereCollider>()->setRadius(shotfx::kBallRadius);
        return body;
    }

    // Sends a floating body sideways into the miss collider from 2 units before it.
    static void throwAtMiss(engine::Rigidbody& body, float z) {
        body.setVelocity(Vec3(0));
        body.setPosition(Vec3(kMissCentre.x - 2.5f, kMissCentre.y, z));
        body.setVelocity(Vec3(10, 0, 0));
    }

    MissedCollider* missed = nullptr;
    TriggerCounter* counter = nullptr;
};

}  // namespace goalfx
