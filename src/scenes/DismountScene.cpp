/*
 * Builds the stair stage and runs the two behaviours that live in it. The DismountStairs constants
 * size the visible blocks and also feed surfaceAt, so the walk back up follows the same steps. The
 * figure is created before the HUD, which keeps a reference to it and polls its score.
 * DismountClimbBack polls RagdollHelper in the same way: a fall arms it, standing up starts the
 * walk, and reaching the starting spot disarms it and spawns a new hint.
 */
#include "scenes/DismountScene.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "obstacles/BoxJump.h"
#include "obstacles/DestoryText.h"
#include "obstacles/RagdollHelper.h"
#include "obstacles/ScoreTextScript.h"
#include "obstacles/StairDismount.h"
#include "scenes/MenuScene.h"
#include "scenes/RagdollTemplates.h"
#include "scenes/SceneKit.h"
#include "scenes/UiKit.h"
#include "scenes/controllers/Controllers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace scenes {

// The steps run towards +z from the landing's edge at z = 0, and the height comes from the step z
// falls in. At z = 2.5, 2.5 / 1.1 truncates to step 2, giving 4.5 - 0.5 * 3 = 3.0. Beyond the last
// step the formula turns negative, so it is clamped to 0.
float DismountStairs::surfaceAt(float x, float z) {
    if (std::abs(x - kCentreX) > kWidth * 0.5f || z < -kLandingDepth) return 0;
    if (z < 0) return kTopHeight;
    const int step = static_cast<int>(z / kStepDepth);
    return std::max(0.0f, kTopHeight - kStepRise * static_cast<float>(step + 1));
}

namespace {

using Stairs = DismountStairs;

const Vec3 kFigureSpot(Stairs::kCentreX, Stairs::kTopHeight, -0.35f);

// The landing the figure stands on and the steps below it, each a solid block from the lawn up,
// in two alternating tones with a dark nosing on its front edge so the steps read apart.
void addStairs(engine::Scene& scene) {
    engine::GameObject& stairs = makeObject(scene, "Stairs", nullptr);
    const engine::Material tones[2] = {plain(Color::hex(0xe2d8c6)), plain(Color::hex(0xc7baa4))};
    const engine::Material nosing = plain(Color::hex(0x7d6f5c));
    addSolidBlock(scene, "Landing", &stairs.transform(),
                  Vec3(Stairs::kCentreX, Stairs::kTopHeight * 0.5f, -Stairs::kLandingDepth * 0.5f),
                  Vec3(Stairs::kWidth, Stairs::kTopHeight, Stairs::kLandingDepth),
                  patterned(Color::hex(0xb44a3c), Color::hex(0x9e3d31), engine::Pattern::Stripes, 0.5f));
    // Heights fall from 4.0 at i = 0 to 0.5 at i = 7, and centring each block at half its height
    // puts its base at y = 0. Keep this in line with surfaceAt.
    for (int i = 0; i < Stairs::kSteps; ++i) {
        const float height = Stairs::kTopHeight - Stairs::kStepRise * static_cast<float>(i + 1);
        const float z = Stairs::kStepDepth * (static_cast<float>(i) + 0.5f);
        engine::GameObject& step = addSolidBlock(scene, "Step" + std::to_string(i), &stairs.transform(),
                                                 Vec3(Stairs::kCentreX, height * 0.5f, z),
                                                 Vec3(Stairs::kWidth, height, Stairs::kStepDepth), tones[i % 2]);
        // The strip ends 0.01 above the tread, 0.005 in front of the step and 0.01 past each side,
        // so none of its outer faces coincides with the block's and flickers.
        addVisual(step, "Nosing", engine::PrimitiveMesh::Cube, nosing,
                  Vec3(0, height * 0.5f - 0.03f, Stairs::kStepDepth * 0.5f - 0.06f),
                  Vec3(Stairs::kWidth + 0.02f, 0.08f, 0.13f), Vec3(0), false);
    }
}

engine::Template pointsTextTemplate() {
    return {"PointsText", [](engine::GameObject& root) {
                root.addComponent<ScoreTextScript>();
                auto* text = root.addComponent<engine::TextMesh>();
                text->characterSize = 0.45f;
            }};
}

engine::Template pushHintTemplate() {
    return {"PushHint", [](engine::GameObject& root) {
                root.addComponent<DestoryText>();
                engine::GameObject& label = makeChild(root, "Text", Vec3(0, 2.3f, 0));
                auto* text = label.addComponent<engine::TextMesh>();
                text->setText("PUSH ME!");
                text->characterSize = 0.28f;
                text->color = Color::hex(0xffe066);
            }};
}

StairDismount& addFigure(engine::Scene& scene) {
    engine::GameObject& root = makeObject(scene, kDismountFigureName, nullptr, kFigureSpot);
    // The rig must put an Animator and a RagdollHelper on the root: DismountClimbBack::start looks
    // both up there, and they are used unchecked.
    addKnockDownRig(root, looks::opponent0Kicker(), controllers::walker());
    auto* dismount = root.addComponent<StairDismount>();
    dismount->scoreTextTemplate = pointsTextTemplate();
    root.addComponent<DismountClimbBack>()->hint = pushHintTemplate();
    return *dismount;
}

void addJumpingBox(engine::Scene& scene) {
    engine::GameObject& box = makeObject(scene, "JumpingBox", nullptr);
    box.addComponent<BoxJump>();
    addVisual(box, "Look", engine::PrimitiveMesh::Cube, glowing(Color::hex(0xff9a2a), 0.35f),
              Vec3(0, 0.5f, 0), Vec3(1));
}

void addHud(engine::Scene& scene, StairDismount& figure) {
    using namespace ui;
    engine::GameObject& c = canvas(scene);
    image(c, "ScoreBg", kTop, Vec2(0, -150), Vec2(620, 200), Color(0.05f, 0.08f, 0.16f, 0.7f), 40);
    text(c, "Txt_ScoreLabel", kTop, Vec2(0, -95), Vec2(600, 70), "SCORE", 52, Color::hex(0xffe066));
    auto* hud = c.addComponent<DismountHud>();
    hud->figure = &figure;
    hud->scoreText = &text(c, "Txt_Score", kTop, Vec2(0, -175), Vec2(600, 110), "0", 96);
    text(c, "Txt_Hint", kBottom, Vec2(0, 250), Vec2(1000, 70), "TAP THE FIGURE TO PUSH IT", 48);
    text(c, "Txt_HintSpace", kBottom, Vec2(0, 180), Vec2(1000, 70), "SPACE: GET UP", 48);
    button(c, "BackButton", kBottom, Vec2(0, 80), Vec2(360, 110), Color::hex(0x2f6fd8), "BACK", 56).onClick = [] {
        engine::SceneManager::loadScene(kMenuSceneName);
    };
}

}  // namespace

void buildDismountScene(engine::Scene& scene) {
    scene.build([&] {
        setOpenSky(scene, 90);
        addStageCamera(scene, Vec3(-2.6f, 10.5f, -5.5f), Vec3(-2.6f, 0.5f, 7.5f)).fieldOfView = 58;
        addStageLawn(scene, Vec3(0, 0, 10), Vec3(60, 1, 70));
        addStairs(scene);
        addJumpingBox(scene);
        addHud(scene, addFigure(scene));
    });
}

// ---- DismountHud ----

void DismountHud::update() {
    // The text is rewritten only when the score changes; shown_ starts at -1, so even a score of 0
    // is written on the first update.
    if (!figure || !scoreText || figure->score == shown_) return;
    shown_ = figure->score;
    scoreText->setText(std::to_string(shown_));
}

// ---- DismountClimbBack ----

void DismountClimbBack::start() {
    animator_ = gameObject().getComponent<engine::Animator>();
    helper_ = gameObject().getComponent<RagdollHelper>();
    home_ = transform().position();
    homeFacing_ = transform().rotation();
    animator_->setFloat("Forward", 1);
    showHint();
}

void DismountClimbBack::update() {
    if (helper_->ragdolled()) {
        wasDown_ = true;
        // Clearing this makes the first walking update after a fall set Moving again.
        walking_ = false;
        return;
    }
    if (!wasDown_) return;
    const engine::Vec3 at = transform().position();
    engine::Vec3 toHome = home_ - at;
    // Height is left out of the distance: from the foot of the stairs home is 4.5 higher, and
    // following the surface closes that gap.
    toHome.y = 0;
    const float distance = glm::length(toHome);
    const bool away = distance > 0.05f;
    if (away) {
        const engine::Vec3 heading = toHome / distance;
        // The step is capped at the remaining distance, so a long frame cannot overshoot home.
        const engine::Vec3 next = at + heading * std::min(speed * engine::Time::deltaTime(), distance);
        // Up the steps as up a ramp: the feet stay on the stairs' slope line.
        const engine::Vec3 ahead = next + heading * DismountStairs::kStepDepth;
        // Looking one step depth ahead and taking the higher surface starts the rise before the
        // next step is reached. Walking straight up at z = 2.5 the tread is 3.0, but z = 1.4 ahead
        // gives 3.5, so the feet head for 3.5.
        const float ground = std::max(DismountStairs::surfaceAt(next.x, next.z), DismountStairs::surfaceAt(ahead.x, ahead.z));
        transform().setPosition(engine::Vec3(next.x, glm::mix(at.y, ground, 0.25f), next.z));
        transform().setRotation(glm::slerp(transform().rotation(), engine::lookRotation(heading), 0.15f));
    } else {
        // Snapping removes the last few centimetres and any height the smoothing still lags
        // behind. Clearing wasDown_ then idles the behaviour until the next fall, so the hint
        // appears once per return.
        transform().setPosition(home_);
        transform().setRotation(homeFacing_);
        wasDown_ = false;
        showHint();
    }
    if (away != walking_) animator_->setBool("Moving", away);
    walking_ = away;
}

void DismountClimbBack::showHint() {
    if (hint) engine::instantiate(hint, transform().position(), transform().rotation());
}

}  // namespace scenes
