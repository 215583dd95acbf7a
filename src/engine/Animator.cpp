/*
 * Plays keyframed human animation on a skeleton, driven by a state machine with parameters, timed
 * transitions and blended clips. Clips and controllers check their data when built and throw on a
 * mistake, so playback can use plain indices. On each pass AnimationPass::run advances the
 * animators: each moves its states' time, ends a fade or looks for a transition, then writes the
 * bones. Clip events met on the way are only queued, and reach the behaviours once the posing is
 * over. Parameter values, all kept as floats, link game code to transitions and blend weights.
 */
#include "engine/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// The w part comes first. As clip rotations are relative to the rest pose, identity means the bone
// stays at rest.
const Quat kIdentity(1, 0, 0, 0);

[[noreturn]] void fault(const std::string& what) { throw std::invalid_argument(what); }

// Both kinds are held as 0 or 1; a trigger differs in that the transition it sets off puts it back
// to 0.
bool isSwitch(ParameterType t) { return t == ParameterType::Bool || t == ParameterType::Trigger; }

// How many times play passes clip position `e` (normalised, 0..1) while the state's
// normalised time goes from `from` (exclusive) to `to` (inclusive). A looping clip passes it
// at e, e + 1, e + 2, ...: an event at the clip's end fires as each loop ends, not on entry.
int passes(double from, double to, double e, bool loop) {
    // Time that stood still passes nothing, so a frame with no time step cannot repeat an event.
    if (to <= from) return 0;
    if (!loop) return (from < e && e <= to) ? 1 : 0;
    // The floors count whole loops: from 0.9 to 2.3 with e = 0.25 gives floor(2.05) - floor(0.65)
    // = 2, the passes at 1.25 and 2.25. The bound of -1 keeps a start just below 0 from counting
    // an event at e = 1 as passed on entry.
    const double first = std::max(std::floor(from - e), -1.0);
    return std::max(0, static_cast<int>(std::floor(to - e) - first));
}

// The clip time of a state's normalised time.
float clipTime(const AnimationClip& c, double normalized) {
    // A loop keeps the fraction only: 2.25 in a clip of 2 seconds is 0.5 seconds. Without a loop
    // the time is clamped, so a finished clip holds its end.
    if (c.loop()) return static_cast<float>((normalized - std::floor(normalized)) * c.length());
    return static_cast<float>(std::clamp(normalized, 0.0, 1.0) * c.length());
}

}  // namespace

// ---- AnimationClip ----

AnimationClip::AnimationClip(std::string name, float length, bool loop, const std::vector<KeyPose>& keys,
                             std::vector<ClipEvent> events)
    : name_(std::move(name)), length_(length), loop_(loop), events_(std::move(events)) {
    // -1 marks a bone that no key mentions; rotation() answers identity for it.
    trackOf_.fill(-1);
    // Written as a negation so that a NaN length is refused too.
    if (!(length_ > 0)) fault("clip \"" + name_ + "\" needs a length above 0");
    if (keys.empty()) fault("clip \"" + name_ + "\" has no keys");
    for (size_t k = 0; k < keys.size(); ++k) {
        const float t = keys[k].time;
        // Equal times are let through: two keys at one time make a jump in the pose.
        if (t < 0 || t > length_ || (k > 0 && t < keys[k - 1].time))
            fault("clip \"" + name_ + "\": key times must rise from 0 to the clip's length");
        times_.push_back(t);
        hips_.push_back(keys[k].hips);
        for (const BoneAngles& b : keys[k].bones)
            if (trackOf_[boneIndex(b.bone)] < 0) {
                // A track starts as identity at every key, so a key that leaves out a bone
                // animated elsewhere in the clip puts that bone at rest there. It does not carry
                // on the previous key's angles.
                trackOf_[boneIndex(b.bone)] = static_cast<int8_t>(tracks_.size());
                tracks_.push_back({std::vector<Quat>(keys.size(), kIdentity), true});
            }
    }
    // Filled in a second pass, once each bone named in any key has its track. If one key names a
    // bone twice, the later angles win.
    for (size_t k = 0; k < keys.size(); ++k)
        for (const BoneAngles& b : keys[k].bones) tracks_[trackOf_[boneIndex(b.bone)]].rotations[k] = euler(b.euler);
    for (Track& track : tracks_)
        track.constant = std::all_of(track.rotations.begin(), track.rotations.end(),
                                     [&](const Quat& q) { return q == track.rotations.front(); });
    // A clip is still when neither a bone nor the hips ever move; an animator playing it alone can
    // then pose once and stop.
    still_ = std::all_of(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.constant; }) &&
             std::all_of(hips_.begin(), hips_.end(), [&](const Vec3& h) { return h == hips_.front(); });
    for (ClipEvent& e : events_) {
        if (e.operation.empty()) fault("clip \"" + name_ + "\": an event needs an operation name");
        // Keeps time / length within 0..1, the range passes() expects.
        e.time = std::clamp(e.time, 0.0f, length_);
    }
}

// Finds the two keys around t and the blend fraction between them. The result holds for the whole
// clip, so one search serves all bones and the hips.
AnimationClip::Sample AnimationClip::at(float t) const {
    const size_t last = times_.size() - 1;
    if (last == 0) return {0, 0, 0};
    if (t < times_.front() || t >= times_.back()) {
        if (!loop_) return t < times_.front() ? Sample{0, 0, 0} : Sample{last, last, 0};
        // The wrap from the last key round to the first.
        const float span = length_ - times_.back() + times_.front();
        // The gap runs over the clip's end. With length 2 and keys at 0.5 and 1.5 the span is 1: t
        // = 1.75 gives 0.25 and t = 0.25 gives 0.75.
        const float into = t >= times_.back() ? t - times_.back() : t + length_ - times_.back();
        return {last, 0, span > 0 ? std::clamp(into / span, 0.0f, 1.0f) : 0.0f};
    }
    // The checks above leave t at or after the first key and before the last, so `to` is at least
    // 1 and `from` cannot underflow. Of several keys at the same time, `from` is the last.
    const size_t to = static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), t) - times_.begin());
    const size_t from = to - 1;
    const float span = times_[to] - times_[from];
    return {from, to, span > 0 ? (t - times_[from]) / span : 0.0f};
}

Quat AnimationClip::rotation(HumanBone b, const Sample& s) const {
    const int i = trackOf_[boneIndex(b)];
    if (i < 0) return kIdentity;
    const Track& track = tracks_[static_cast<size_t>(i)];
    if (track.constant || s.f <= 0) return track.rotations[s.from];
    // Keys are close enough for a normalised linear blend to pass for slerp, at a fraction of
    // its cost; the pose normalises once after blending all its clips.
    const Quat& from = track.rotations[s.from];
    const Quat& to = track.rotations[s.to];
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative blends along the shorter way round. The result is not of unit length.
    return from * (1 - s.f) + (glm::dot(from, to) < 0 ? -to : to) * s.f;
}

Vec3 AnimationClip::hipsOffset(const Sample& s) const { return glm::mix(hips_[s.from], hips_[s.to], s.f); }

// ---- Motions and blend weights ----

Motion Motion::clip(ClipRef c) { return {Kind::Clip, {{std::move(c), Vec2(0)}}, "", ""}; }

Motion Motion::blend1D(std::string parameter, std::vector<BlendChild> children) {
    // blendWeights() walks neighbouring pairs and takes the first and last child as the ends of
    // the range, so the children must stand in rising order.
    std::sort(children.begin(), children.end(),
              [](const BlendChild& a, const BlendChild& b) { return a.position.x < b.position.x; });
    return {Kind::Blend1D, std::move(children), std::move(parameter), ""};
}

Motion Motion::blend2D(std::string parameterX, std::string parameterY, std::vector<BlendChild> children) {
    return {Kind::Blend2D, std::move(children), std::move(parameterX), std::move(parameterY)};
}

// Fills w with one weight per child, adding up to 1 whenever there is a child. The vector belongs
// to the caller and is overwritten, whatever its size was.
void blendWeights(const Motion& motion, float x, float y, std::vector<float>& w) {
    const auto& c = motion.children;
    w.assign(c.size(), 0.0f);
    if (c.empty()) return;
    if (motion.kind == Motion::Kind::Clip || c.size() == 1) {
        w[0] = 1;
        return;
    }
    if (motion.kind == Motion::Kind::Blend1D) {
        if (x <= c.front().position.x) {
            w.front() = 1;
            return;
        }
        // Only the two children around x get weight. At positions 0, 2 and 5, x = 3 stops at the
        // second pair with f = 1/3, giving 0, 2/3 and 1/3. Beyond either end, the end child takes
        // it all.
        for (size_t i = 0; i + 1 < c.size(); ++i) {
            const float a = c[i].position.x, b = c[i + 1].position.x;
            if (x <= b) {
                const float f = b > a ? (x - a) / (b - a) : 1.0f;
                w[i] = 1 - f;
                w[i + 1] = f;
                return;
            }
        }
        w.back() = 1;
        return;
    }
    // Gradient bands: each child's influence falls from 1 at its own position to 0 at every
    // other child's, and the lowest band wins.
    const Vec2 p(x, y);
    float total = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        // With children at (0,0), (1,0) and (0,1) and the point at (0.25,0), the influences are
        // 0.75, 0.25 and 0. Once h reaches 0 no other child can raise it, so the inner loop stops.
        float h = 1;
        for (size_t j = 0; j < c.size() && h > 0; ++j) {
            if (i == j) continue;
            const Vec2 ij = c[j].position - c[i].position;
            const float len2 = glm::dot(ij, ij);
            // Two children at one position have no direction between them; skipping the pair
            // avoids a division by zero.
            if (len2 <= 0) continue;
            h = std::min(h, clamp01(1 - glm::dot(p - c[i].position, ij) / len2));
        }
        w[i] = h;
        total += h;
    }
    // Influences need not add up to 1, so they are scaled. If all are 0 the children share
    // equally, as a pose without weight would have no rotation at all.
    if (total > 0)
        for (float& v : w) v /= total;
    else
        w.assign(c.size(), 1.0f / static_cast<float>(c.size()));
}

// ---- AnimatorController ----

AnimatorController::AnimatorController(std::string name, std::vector<AnimatorParameter> parameters,
                                       std::vector<AnimatorState> states)
    : name_(std::move(name)), parameters_(std::move(parameters)), states_(std::move(states)) {
    resolve();
}

int AnimatorController::parameterIndex(std::string_view n) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view n) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == n) return static_cast<int>(i);
    return -1;
}

// Checks the controller and turns names into indices, so that playing it needs no string lookups
// and no checks. Runs once, from the constructor, and throws at the first mistake.
void AnimatorController::resolve() {
    const std::string where = "controller \"" + name_ + "\"";
    if (states_.empty()) fault(where + " has no states");
    // parameterIndex() returns the first match, so a repeated name gives an index lower than its
    // own.
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameterIndex(parameters_[i].name) != static_cast<int>(i))
            fault(where + ": parameter \"" + parameters_[i].name + "\" is declared twice");
    const auto floatParameter = [&](const std::string& n, const std::string& state) {
        const int i = parameterIndex(n);
        if (i < 0 || parameters_[static_cast<size_t>(i)].type != ParameterType::Float)
            fault(where + ", state \"" + state + "\": blend parameter \"" + n + "\" is not a float parameter");
        return i;
    };
    // Collects the bones that at least one clip of any state moves. Posing handles just these, and
    // leaves the rotation of the others alone.
    std::array<bool, kHumanBoneCount> animated{};
    for (const AnimatorState& s : states_) {
        ResolvedState r;
        if (s.motion.children.empty()) fault(where + ", state \"" + s.name + "\" has no motion");
        for (const BlendChild& c : s.motion.children) {
            if (!c.clip) fault(where + ", state \"" + s.name + "\" has an empty clip");
            for (size_t b = 0; b < kHumanBoneCount; ++b) animated[b] = animated[b] || c.clip->animates(HumanBone(b));
        }
        if (s.motion.kind != Motion::Kind::Clip) r.parameterX = floatParameter(s.motion.parameterX, s.name);
        if (s.motion.kind == Motion::Kind::Blend2D) r.parameterY = floatParameter(s.motion.parameterY, s.name);
        for (const Transition& t : s.transitions) {
            // A negative exit time is kept and means there is none; a negative duration becomes 0,
            // an immediate switch.
            ResolvedTransition rt{stateIndex(t.to), {}, t.exitTime, std::max(0.0f, t.duration)};
            if (rt.target < 0) fault(where + ": state \"" + s.name + "\" goes to unknown state \"" + t.to + "\"");
            for (const Condition& c : t.conditions) {
                const int p = parameterIndex(c.parameter);
                if (p < 0) fault(where + ": unknown parameter \"" + c.parameter + "\" in a condition of \"" + s.name + "\"");
                const ParameterType type = parameters_[static_cast<size_t>(p)].type;
                const bool onSwitch = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
                const bool onInt = c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual;
                // If and IfNot need a bool or trigger, Greater and Less an int or float, Equals
                // and NotEqual an int. Exact comparison of a float parameter is therefore refused
                // here.
                if (onSwitch != isSwitch(type) || (onInt && type != ParameterType::Int))
                    fault(where + ": condition on \"" + c.parameter + "\" in \"" + s.name + "\" does not suit its type");
                rt.conditions.push_back({p, c.mode, c.threshold});
            }
            r.transitions.push_back(std::move(rt));
        }
        resolved_.push_back(std::move(r));
    }
    for (size_t b = 0; b < kHumanBoneCount; ++b)
        if (animated[b]) bones_.push_back(HumanBone(b));
}

// ---- Animator: parameters ----

void Animator::setController(ControllerRef controller) {
    controller_ = std::move(controller);
    // Nothing carries over from the previous controller, neither parameter values nor a fade in
    // progress. A null controller leaves the animator idle.
    values_.clear();
    current_ = next_ = Playing{};
    fadeElapsed_ = fadeDuration_ = 0;
    if (!controller_) return;
    // The values must be in place before enterState(), which reads them for the first state's
    // blend weights. State 0 is where a controller starts.
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
    rebind();
    enterState(0, 0);
}

void Animator::rebind() {
    // The bones may be other transforms now, so a still pose counts as not yet written.
    skeleton_.bind(transform());
    stillPosed_ = false;
}

// Returns the index of a parameter of kind a or b, or -1, which setters ignore and getters answer
// with 0 or false. Each name is warned about once, as game code may ask every frame.
int Animator::findParameter(std::string_view name, ParameterType a, ParameterType b) const {
    const int i = controller_ ? controller_->parameterIndex(name) : -1;
    const ParameterType type = i >= 0 ? controller_->parameters()[static_cast<size_t>(i)].type : a;
    if (i >= 0 && (type == a || type == b)) return i;
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        Log::warning("animator of \"" + gameObject().name + "\": " +
                     (i < 0 ? "no parameter \"" : "parameter of another kind \"") + std::string(name) + "\"");
    }
    return -1;
}

void Animator::setValue(int index, float value) {
    float& slot = values_[static_cast<size_t>(index)];
    // Only a change is traced, so setting the same value every frame leaves no lines.
    if (slot == value) return;
    slot = value;
    if (!Trace::enabled()) return;
    const AnimatorParameter& p = controller_->parameters()[static_cast<size_t>(index)];
    Trace::anim(gameObject().name, p.name, isSwitch(p.type) ? Trace::flag(value != 0) : Trace::number(value));
}

void Animator::setFloat(std::string_view n, float v) {
    if (const int i = findParameter(n, ParameterType::Float, ParameterType::Float); i >= 0) setValue(i, v);
}
void Animator::setInteger(std::string_view n, int v) {
    if (const int i = findParameter(n, ParameterType::Int, ParameterType::Int); i >= 0) setValue(i, static_cast<float>(v));
}
void Animator::setBool(std::string_view n, bool v) {
    if (const int i = findParameter(n, ParameterType::Bool, ParameterType::Bool); i >= 0) setValue(i, v ? 1.0f : 0.0f);
}
void Animator::setTrigger(std::string_view n) {
    // Stays set until a transition that tests it is taken or resetTrigger() is called; it does not
    // lapse at the end of the frame.
    if (const int i = findParameter(n, ParameterType::Trigger, ParameterType::Trigger); i >= 0) setValue(i, 1);
}
void Animator::resetTrigger(std::string_view n) {
    if (const int i = findParameter(n, ParameterType::Trigger, ParameterType::Trigger); i >= 0) setValue(i, 0);
}
float Animator::getFloat(std::string_view n) const {
    const int i = findParameter(n, ParameterType::Float, ParameterType::Float);
    return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}
int Animator::getInteger(std::string_view n) const {
    const int i = findParameter(n, ParameterType::Int, ParameterType::Int);
    return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
bool Animator::getBool(std::string_view n) const {
    // Triggers can be read here as well, unlike in setBool().
    const int i = findParameter(n, ParameterType::Bool, ParameterType::Trigger);
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

// ---- Animator: states ----

void Animator::play(std::string_view stateName, double normalizedTime) {
    if (!controller_) return;
    const std::vector<AnimatorState>& states = controller_->states();
    const auto found = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == stateName; });
    // An unknown state changes nothing: what was playing goes on.
    if (found == states.end()) {
        if (std::find(warned_.begin(), warned_.end(), stateName) == warned_.end()) {
            warned_.emplace_back(stateName);
            Log::warning("animator of \"" + gameObject().name + "\": no state \"" + std::string(stateName) + "\"");
        }
        return;
    }
    // Clearing both slots drops a fade in progress and makes enterState() switch at once.
    current_ = next_ = Playing{};
    enterState(static_cast<int>(found - states.begin()), 0);
    current_.time = std::max(0.0, normalizedTime);
    // An event at the clip's very start fires only when play begins there. Started at 0.5,
    // counting begins after 0.5, so events up to and including that point are skipped.
    current_.fresh = current_.time == 0;
}

std::string_view Animator::currentStateName() const {
    // The view points into the controller's own state name, so it must not outlive the controller.
    return current_.state >= 0 ? std::string_view(controller_->states()[static_cast<size_t>(current_.state)].name) : "";
}

std::string_view Animator::nextStateName() const {
    return next_.state >= 0 ? std::string_view(controller_->states()[static_cast<size_t>(next_.state)].name) : "";
}

float Animator::transitionWeight() const {
    if (next_.state < 0) return 0;
    // The share of the state being faded in: 0.1 seconds into a fade of 0.25 gives 0.4, leaving
    // 0.6 to the current one.
    return fadeDuration_ > 0 ? clamp01(fadeElapsed_ / fadeDuration_) : 1.0f;
}

bool Animator::conditionsHold(const AnimatorController::ResolvedTransition& t) const {
    // Time is counted in clip lengths and keeps growing over loops, so an exit time of 0.9 holds
    // back the first loop only; at 1.2 the test passes. All conditions must hold as well, and an
    // empty list does.
    if (t.exitTime >= 0 && current_.time < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v != 0; break;
            case ConditionMode::IfNot: ok = v == 0; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            case ConditionMode::Equals: ok = v == c.threshold; break;
            case ConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::consumeTriggers(const AnimatorController::ResolvedTransition& t) {
    for (const auto& c : t.conditions)
        if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
            setValue(c.parameter, 0);
}

void Animator::checkTransitions() {
    // Transitions are tried in the order they were declared and the first that holds wins. The
    // return matters: after enterState() the current state may be another, and the rest of this
    // list belongs to the old one.
    for (const auto& t : controller_->resolved_[static_cast<size_t>(current_.state)].transitions)
        if (conditionsHold(t)) {
            // Triggers are used up by the transition taken; those tested only by others stay set.
            consumeTriggers(t);
            enterState(t.target, t.duration);
            return;
        }
}

void Animator::enterState(int state, float fade) {
    stillPosed_ = false;
    Playing p;
    p.state = state;
    // The weights are needed at once: advance() poses right after a transition, and a state
    // without weights would add nothing to the pose.
    updateWeights(p);
    if (fade <= 0 || current_.state < 0) {
        current_ = std::move(p);
        next_ = Playing{};
        return;
    }
    // The old state stays current and keeps playing until advance() sees the fade through.
    next_ = std::move(p);
    fadeElapsed_ = 0;
    fadeDuration_ = fade;
}

void Animator::updateWeights(Playing& p) const {
    const AnimatorState& s = controller_->states()[static_cast<size_t>(p.state)];
    const auto& r = controller_->resolved_[static_cast<size_t>(p.state)];
    const float x = r.parameterX >= 0 ? values_[static_cast<size_t>(r.parameterX)] : 0.0f;
    const float y = r.parameterY >= 0 ? values_[static_cast<size_t>(r.parameterY)] : 0.0f;
    blendWeights(s.motion, x, y, p.weights);
}

void Animator::advancePlaying(Playing& p, float dt, std::vector<PendingEvent>& events) {
    const AnimatorState& s = controller_->states()[static_cast<size_t>(p.state)];
    // Parameters may have changed since the last frame, and both the length below and the pose
    // depend on the weights.
    updateWeights(p);
    float length = 0;
    size_t heaviest = 0;
    for (size_t i = 0; i < p.weights.size(); ++i) {
        // Blended clips share one normalised time, so they stay in step; its pace follows their
        // weighted length. Equal weights on clips of 1 and 2 seconds make a cycle of 1.5, and a
        // step of 0.03 seconds moves it by 0.02.
        length += p.weights[i] * s.motion.children[i].clip->length();
        if (p.weights[i] > p.weights[heaviest]) heaviest = i;
    }
    // passes() leaves out its start, so a state just entered begins a hair below 0 to catch an
    // event at time 0.
    const double from = p.fresh ? -1e-9 : p.time;
    p.time += static_cast<double>(dt * s.speed) / std::max(length, 1e-4f);
    p.fresh = false;
    // Only the heaviest clip fires events, the first one on a tie; otherwise two blended clips
    // could each report the same step.
    const AnimationClip& clip = *s.motion.children[heaviest].clip;
    for (const ClipEvent& e : clip.events())
        for (int n = passes(from, p.time, e.time / clip.length(), clip.loop()); n > 0; --n)
            events.push_back({Ref<Animator>(this), e.operation});
}

void Animator::advance(float dt, std::vector<PendingEvent>& events) {
    if (!controller_ || current_.state < 0) return;
    // Playback does not run backwards through the animator's speed: a negative step counts as 0.
    dt = std::max(0.0f, dt * speed);
    advancePlaying(current_, dt, events);
    if (next_.state >= 0) {
        advancePlaying(next_, dt, events);
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            // The new state keeps the time it gained during the fade, so its motion runs on
            // without a jump.
            current_ = std::move(next_);
            next_ = Playing{};
        }
    }
    // No transition is looked for during a fade, so one cannot interrupt another. When a fade
    // ends, the new state's transitions are checked in the same frame.
    if (next_.state < 0) checkTransitions();
    // The bones already hold this pose. Time, events and transitions above still run, and entering
    // a state clears the flag.
    if (stillPosed_) return;
    pose();
    stillPosed_ = holdsStillPose();
}

bool Animator::holdsStillPose() const {
    // A fade changes the pose every frame, and a blend can change with its parameters, so only a
    // single clip outside a fade qualifies.
    if (next_.state >= 0) return false;
    const Motion& m = controller_->states()[static_cast<size_t>(current_.state)].motion;
    return m.kind == Motion::Kind::Clip && m.children.front().clip->still();
}

// ---- Animator: pose ----

void Animator::addPose(const Playing& p, float weight) {
    const AnimatorState& s = controller_->states()[static_cast<size_t>(p.state)];
    for (size_t i = 0; i < p.weights.size(); ++i) {
        const float w = weight * p.weights[i];
        if (w <= 0) continue;
        const AnimationClip& clip = *s.motion.children[i].clip;
        const AnimationClip::Sample at = clip.at(clipTime(clip, p.time));
        // Goes over the controller's bones, not the clip's: a clip without the bone adds identity
        // by its weight, drawing it towards rest.
        for (const HumanBone b : controller_->bones_) {
            Quat q = clip.rotation(b, at);
            Quat& sum = sum_[boneIndex(b)];
            // Brings the rotation to the same side as the sum so far; opposite signs of nearly
            // equal rotations would cancel out.
            if (glm::dot(sum, q) < 0) q = -q;
            sum += q * w;
        }
        hipsSum_ += clip.hipsOffset(at) * w;
    }
}

void Animator::pose() {
    // The sums start at zero, not identity, because the weights of all clips in both states
    // together make 1.
    for (const HumanBone b : controller_->bones_) sum_[boneIndex(b)] = Quat(0, 0, 0, 0);
    hipsSum_ = Vec3(0);
    const float toNext = transitionWeight();
    addPose(current_, 1 - toNext);
    if (next_.state >= 0) addPose(next_, toNext);
    // The sum is a turn relative to the rest pose, so it is applied on top of the rest rotation. A
    // bone the skeleton lacks is skipped.
    for (const HumanBone b : controller_->bones_)
        if (Transform* t = skeleton_.bone(b)) t->setLocalRotation(skeleton_.restRotation(b) * sum_[boneIndex(b)]);  // normalised there
    if (Transform* hips = skeleton_.bone(HumanBone::Hips)) hips->setLocalPosition(skeleton_.restPosition(HumanBone::Hips) + hipsSum_);
}

// ---- Animator: events and the pass ----

void Animator::dispatch(const std::string& operation) {
    GameObject& object = gameObject();
    Trace::animEvent(object.name, operation);
    // Every live behaviour on the object is asked: the call stands left of the ||, so an earlier
    // handler does not keep later ones from hearing the event.
    bool handled = false;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < object.components().size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(object.components()[i].get()); b && b != this && b->isLive())
            handled = b->onAnimationEvent(operation) || handled;
    if (!handled && std::find(warned_.begin(), warned_.end(), "event " + operation) == warned_.end()) {
        // The prefix keeps events apart from the parameter and state names in the same list.
        warned_.push_back("event " + operation);
        Log::warning("animation event \"" + operation + "\" on \"" + object.name + "\": no behaviour there has that operation");
    }
}

void Animator::engineActivate() {
    // Something else may have moved the bones in the meantime, so even a still clip is posed
    // again.
    stillPosed_ = false;
    gameObject().scene().animation().add(*this);
}

void Animator::engineDeactivate() { gameObject().scene().animation().remove(*this); }

void AnimationPass::remove(Animator& a) { animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end()); }

void AnimationPass::run(float dt) {
    // No game code runs while the bones are posed, so the list stays put.
    for (Animator* a : animators_) a->advance(dt, events_);
    // Handlers run game code that may switch off or destroy an animator, so each event looks its
    // animator up again and is dropped if it is gone or no longer live. The loop over animators_
    // is over by then, so remove() cannot disturb it.
    for (size_t i = 0; i < events_.size(); ++i)
        if (Animator* a = events_[i].animator.get(); a && a->isLive()) a->dispatch(events_[i].operation);
    events_.clear();
}

}  // namespace engine
