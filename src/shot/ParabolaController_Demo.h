// ParabolaController_Demo: flies a ball along a chain of 3D parabolas.
//
// When enabled it reads the active transforms under `ParabolaRoot` (sorted by name; their
// number must be odd), builds one parabola per three points (neighbours share an end point)
// and then places the ball on the chain every frame. The flight clock runs four times faster
// than game time, so a chain of total chord length L at speed S lasts L / S / 4 seconds.
// Point positions are read once, at the start of the flight.
//
// Whenever the behaviour is disabled (its own end, the goal, the keeper, a figure contact) it
// hands the ball to physics through the ball's end-of-flight impulse, unless the ball has
// already been handed over: that impulse sets the ball's `istouch`, so it runs once per ball.
// While the scoreboard asks for slow motion, the ball named "Playerball" takes the main
// camera's follow and slows the game to 0.8.
//
// An even number of points is a set-up fault: it is logged as
// "ParabolaRoot needs odd number of points" and the ball does not fly.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <optional>
#include <vector>

namespace engine {
class AudioSource;
}
class ForceToBall;
class BallBehaviour;

class ParabolaController_Demo final : public engine::Behaviour {
public:
    // The height profile y = a x^2 + b x + c over the chord, and its vertex E.
    class Parabola2D {
    public:
        Parabola2D() = default;
        // The parabola through A, B and C (x values nudged apart when two coincide).
        Parabola2D(engine::Vec2 A, engine::Vec2 B, engine::Vec2 C);
        float f(float x) const { return a * x * x + b * x + c; }

        float a = 0;
        float b = 0;
        float c = 0;
        engine::Vec2 E{0};
    };

    // One arc from A over B to C: the ball moves along the chord A->C at a uniform rate and is
    // lifted towards B's side of it by the profile.
    class Parabola3D {
    public:
        Parabola3D() = default;
        Parabola3D(const engine::Vec3& A, const engine::Vec3& B, const engine::Vec3& C) { Set(A, B, C); }
        void Set(const engine::Vec3& A, const engine::Vec3& B, const engine::Vec3& C);
        engine::Vec3 GetPositionAtLength(float length) const;

        float Length = 0;  // |A - B| + |B - C|, not the arc length
        engine::Vec3 A{0};
        engine::Vec3 B{0};
        engine::Vec3 C{0};
        Parabola2D parabola2D;
        engine::Vec3 h{0};      // lift direction; only its direction and sign count
        bool tooClose = false;  // A, B and C lie almost on one vertical line
    };

    // The chain of one flight.
    class ParabolaFly {
    public:
        // Throws std::runtime_error("ParabolaRoot needs odd number of points") for an even count.
        explicit ParabolaFly(const engine::Transform& root);
        void RefreshTransforms(float speed);
        struct IndexAtTime {
            int parabolaIndex = 0;
            float timeInParabola = 0;
        };
        IndexAtTime GetParabolaIndexAtTime(float time) const;
        engine::Vec3 GetPositionAtTime(float time) const;

        std::vector<engine::Ref<engine::Transform>> Points;
        std::vector<std::optional<Parabola3D>> parabolas;
        std::vector<float> partDuration;
        float completeDuration = 0;
    };

    float Speed = 1;
    engine::Ref<engine::GameObject> ParabolaRoot;
    bool Autostart = true;
    bool Animation = true;

    void onEnable() override;
    void update() override;
    void onDisable() override;

    void RefreshTransforms(float speed);
    // Restarts the flight from the first point with the current Speed.
    void FollowParabola();
    static engine::Vec3 ClosestPointInLine(const engine::Ray& ray, const engine::Vec3& point);

    // The chain of the current flight (empty until a flight has started).
    const std::optional<ParabolaFly>& flight() const { return parabolaFly; }

protected:
    float animationTime = engine::kMaxFloat;
    std::optional<ParabolaFly> parabolaFly;

public:
    engine::Ref<ForceToBall> _force;
    engine::Ref<BallBehaviour> _AIForce;  // an opponent's ball behaviour (AIForceToBall)
    bool isAI = false;
    engine::Ref<engine::AudioSource> Aud_src;

private:
    void StepFlight();
    void FollowWithCamera();
};
