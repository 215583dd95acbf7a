// Skeletal animation: clips, controllers described as data, and the Animator component that
// plays a controller on a humanoid skeleton (Skeleton.h).
//
// A clip is keyframed bone rotations (relative to the skeleton's rest pose) plus an offset
// of the hips, sampled with normalised linear blending of the key rotations, looping or not, and carries clip events: at a clip time it
// calls a named operation on the behaviours of the animator's object (Behaviour::
// onAnimationEvent). An event fires exactly once each time play passes its time, however the
// frames fall: a frame that jumps over it, slow motion, a looping clip passing it several
// times in one frame (each pass fires).
//
// A controller is a state machine: parameters (float, int, bool, trigger), states that play a
// clip or a blend tree (1D by one float, 2D by two), and transitions with conditions on the
// parameters, an optional exit time (normalised state time) and a cross-fade in seconds.
// Transitions are checked in their listed order, only while no cross-fade is running; a
// trigger is consumed by the transition it fires. A blend tree plays its children in step
// (one normalised time) and fires the events of its heaviest child only, so a walk blended
// from two clips still fires one event per step.
//
// Animators run in the frame's animation step (Engine.h, step 5) in scaled game time: all of
// them pose their bones first, then the clip events of the frame are dispatched in order.
// A disabled animator leaves the bones as they are and keeps its state and parameters; it
// resumes from there when enabled.
#pragma once

#include "engine/Component.h"
#include "engine/Skeleton.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

// ---- Clips ----

struct BoneAngles {
    HumanBone bone;
    Vec3 euler;  // degrees, applied as Transform euler angles
};

// One key of a clip given as a whole pose: every bone of the clip not listed is at rest.
struct KeyPose {
    float time;
    std::vector<BoneAngles> bones;
    Vec3 hips{0};  // offset of the hips from their rest position
};

struct ClipEvent {
    float time;  // seconds into the clip
    std::string operation;
};

class AnimationClip {
public:
    // Keys in time order from 0 to `length`; a looping clip wraps from its last key to its
    // first. Throws std::invalid_argument for a clip that cannot play.
    AnimationClip(std::string name, float length, bool loop, const std::vector<KeyPose>& keys,
                  std::vector<ClipEvent> events = {});

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<ClipEvent>& events() const { return events_; }
    bool animates(HumanBone b) const { return trackOf_[boneIndex(b)] >= 0; }
    // One pose throughout: every bone and the hips keep their first key.
    bool still() const { return still_; }

    // Where clip time t falls: between keys `from` and `to`, `f` of the way.
    struct Sample {
        size_t from = 0, to = 0;
        float f = 0;
    };
    Sample at(float t) const;
    // Rotation of the bone relative to its rest pose (identity if the clip leaves it alone).
    Quat rotation(HumanBone b, const Sample& s) const;
    Quat rotation(HumanBone b, float t) const { return rotation(b, at(t)); }
    Vec3 hipsOffset(const Sample& s) const;
    Vec3 hipsOffset(float t) const { return hipsOffset(at(t)); }

private:
    struct Track {
        std::vector<Quat> rotations;  // one per key
        bool constant = true;
    };
    std::string name_;
    float length_;
    bool loop_;
    std::vector<float> times_;
    std::vector<Track> tracks_;
    std::vector<Vec3> hips_;
    std::array<int8_t, kHumanBoneCount> trackOf_;
    std::vector<ClipEvent> events_;
    bool still_ = true;
};
using ClipRef = std::shared_ptr<const AnimationClip>;

// ---- Controllers ----

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type;
    float defaultValue = 0;  // bools and triggers: 0 false, 1 true
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct Condition {
    std::string parameter;
    ConditionMode mode;
    float threshold = 0;
};

struct Transition {
    std::string to;
    std::vector<Condition> conditions;
    float exitTime = -1;  // normalised state time the state must have reached; < 0: none
    float duration = 0.2f;  // cross-fade, seconds
};

struct BlendChild {
    ClipRef clip;
    Vec2 position{0};  // the 1D threshold is position.x
};

struct Motion {
    enum class Kind { Clip, Blend1D, Blend2D };
    Kind kind = Kind::Clip;
    std::vector<BlendChild> children;  // one for a plain clip
    std::string parameterX, parameterY;

    static Motion clip(ClipRef c);
    static Motion blend1D(std::string parameter, std::vector<BlendChild> children);
    static Motion blend2D(std::string parameterX, std::string parameterY, std::vector<BlendChild> children);
};

struct AnimatorState {
    std::string name;
    Motion motion;
    std::vector<Transition> transitions;
    float speed = 1;
};

class AnimatorController {
public:
    // The first state is the entry state. Names are resolved here; an unknown parameter or
    // state, a condition that does not suit its parameter's type, an empty motion or a blend
    // by a non-float parameter throws std::invalid_argument naming the fault.
    AnimatorController(std::string name, std::vector<AnimatorParameter> parameters, std::vector<AnimatorState> states);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    int parameterIndex(std::string_view name) const;  // -1 if absent
    int stateIndex(std::string_view name) const;      // -1 if absent
    // Every bone some clip of the controller animates.
    const std::vector<HumanBone>& animatedBones() const { return bones_; }

private:
    friend class Animator;
    struct ResolvedCondition {
        int parameter;
        ConditionMode mode;
        float threshold;
    };
    struct ResolvedTransition {
        int target;
        std::vector<ResolvedCondition> conditions;
        float exitTime;
        float duration;
    };
    struct ResolvedState {
        std::vector<ResolvedTransition> transitions;
        int parameterX = -1, parameterY = -1;
    };
    void resolve();
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<ResolvedState> resolved_;
    std::vector<HumanBone> bones_;
};
using ControllerRef = std::shared_ptr<const AnimatorController>;

// Weights of the children of a blend tree at the given parameter values (they sum to 1).
// 1D: linear between the two neighbouring thresholds, clamped at the ends. 2D: gradient-band
// interpolation over the children's positions, so a child's own position gives it weight 1
// and a point outside the set leans on the nearest children.
void blendWeights(const Motion& motion, float x, float y, std::vector<float>& weights);

// ---- The component ----

class Animator final : public Behaviour {
public:
    // Binds the skeleton under this object and starts the controller's entry state with the
    // parameters at their defaults.
    void setController(ControllerRef controller);
    const AnimatorController* controller() const { return controller_.get(); }
    float speed = 1;

    // Unknown names and wrong kinds log one warning per animator and name, and change nothing.
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;  // bools and triggers
    // Switches to the named state at once, without a cross-fade, with its clock at
    // `normalizedTime` (events before that time do not fire): a kick started at the instant
    // its foot meets the ball. An unknown state logs one warning and changes nothing.
    void play(std::string_view stateName, double normalizedTime = 0);

    // Humanoid bone lookup; null for a bone the figure lacks.
    Transform* getBoneTransform(HumanBone bone) const { return skeleton_.bone(bone); }
    const Skeleton& skeleton() const { return skeleton_; }
    // Binds the bones again, e.g. after the figure's hierarchy was rebuilt.
    void rebind();
    // Someone else moved the bones (a get-up blend): the next step writes the whole pose again,
    // even while the state holds a still pose.
    void bonesMoved() { stillPosed_ = false; }

    std::string_view currentStateName() const;
    std::string_view nextStateName() const;  // empty unless cross-fading
    bool inTransition() const { return next_.state >= 0; }
    float transitionWeight() const;  // 0..1 share of the next state in the cross-fade
    double normalizedTime() const { return current_.time; }  // of the current state

    // Engine: one step of `dt` scaled seconds; events go to `events` for later dispatch.
    struct PendingEvent {
        Ref<Animator> animator;
        std::string operation;
    };
    void advance(float dt, std::vector<PendingEvent>& events);
    // Engine: calls the operation on the live behaviours of this object.
    void dispatch(const std::string& operation);

protected:
    void engineActivate() override;
    void engineDeactivate() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;     // normalised: 1 per pass of the state's motion
        bool fresh = true;   // not yet advanced: its time-0 events are still due
        std::vector<float> weights;  // of the motion's children, at the last step
    };
    int findParameter(std::string_view name, ParameterType a, ParameterType b) const;
    void setValue(int index, float value);
    bool conditionsHold(const AnimatorController::ResolvedTransition& t) const;
    void consumeTriggers(const AnimatorController::ResolvedTransition& t);
    void checkTransitions();
    void enterState(int state, float fade);
    void advancePlaying(Playing& p, float dt, std::vector<PendingEvent>& events);
    void updateWeights(Playing& p) const;
    void pose();
    void addPose(const Playing& p, float weight);
    bool holdsStillPose() const;

    ControllerRef controller_;
    Skeleton skeleton_;
    std::vector<float> values_;
    Playing current_, next_;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    // The bones already show the current state's still pose: nothing to write until the state
    // changes or the animator is enabled again (the bones may have been moved meanwhile).
    bool stillPosed_ = false;
    // Scratch for the pose blend, kept to avoid allocating every frame.
    std::array<Quat, kHumanBoneCount> sum_{};
    Vec3 hipsSum_{0};
    mutable std::vector<std::string> warned_;
};

// The scene's live animators; the engine runs them in step 5 of the frame.
class AnimationPass {
public:
    void add(Animator& a) { animators_.push_back(&a); }
    void remove(Animator& a);
    // Poses every live animator for `dt` scaled seconds, then dispatches the clip events.
    void run(float dt);
    size_t size() const { return animators_.size(); }

private:
    std::vector<Animator*> animators_;
    std::vector<Animator::PendingEvent> events_;
};

}  // namespace engine
