/*
 * Builds the wind's arrow, text and two particle effects, and gathers them in a MatchWind for the
 * code that runs the match. Nothing here chooses or applies a wind: the arrow starts with the
 * first icon, the text empty and the particles with no speed of their own. The pictures are kept
 * in function statics, so they outlive the scene whose elements show them.
 */
#include "scenes/WindDisplay.h"

#include "engine/Animator.h"
#include "engine/Render.h"
#include "scenes/Pictures.h"
#include "scenes/SceneKit.h"
#include "scenes/UiKit.h"
#include "scenes/controllers/Controllers.h"

#include <string>

namespace scenes {
namespace {

using namespace ui;

constexpr int kIconWidth = 280, kIconHeight = 120;
const Vec2 kArrowAt(-180, -510);
const Vec2 kTextAt(-180, -605);

using Pictures = std::vector<std::shared_ptr<const engine::Picture>>;

// Drawn once per run and shared by every load of the scene, as nothing ever changes them.
const Pictures& windIcons() {
    static const Pictures icons = [] {
        Pictures made;
        // The index is one less than the strength drawn: icons[0] shows strength 1 and icons[2]
        // strength 3.
        for (int strength = 0; strength < 3; ++strength)
            made.push_back(pictures::windIcon("WindIcon" + std::to_string(strength), kIconWidth, kIconHeight, strength + 1));
        return made;
    }();
    return icons;
}

const std::shared_ptr<const engine::Picture>& gustPicture() {
    static const std::shared_ptr<const engine::Picture> gust = pictures::windGust("WindGust", 90, 70);
    return gust;
}

// The arrow's gust streaks are its animated part, so they hang under it as "Hips", pivoting
// at their end next to the chevrons.
engine::Transform& buildArrow(engine::GameObject& panel, const Pictures& icons) {
    engine::UIImage& arrow = image(panel, "Img_Arrow", kTopRight, kArrowAt, Vec2(kIconWidth, kIconHeight), Color::white());
    arrow.sprite = icons.front();
    // The anchor lies at 0.62 × 280 = 173.6 from the arrow's left edge. With the pivot on its own
    // left edge, the 90 wide gust reaches 263.6 and stays within the picture.
    engine::UIImage& gust = image(arrow.gameObject(), "Hips", Vec2(0.62f, 0.5f), Vec2(0, 0), Vec2(90, 70), Color::white());
    gust.pivot = Vec2(0, 0.5f);
    gust.sprite = gustPicture();
    arrow.gameObject().addComponent<engine::Animator>()->setController(controllers::windArrow());
    return arrow.transform();
}

engine::ParticleSystem& addStreaks(engine::Scene& scene, const std::string& name, const Vec3& at, const Vec3& halfSize,
                                   float rate, int pool) {
    engine::GameObject& object = makeObject(scene, name, nullptr, at);
    auto* streaks = object.addComponent<engine::ParticleSystem>();
    streaks->burst = 0;
    streaks->rate = rate;
    streaks->loop = true;
    streaks->lifetime = 2.4f;
    streaks->speed = 0;  // the wind alone moves them
    streaks->gravity = 0;
    streaks->shapeBox = halfSize;
    streaks->size = 0.12f;
    streaks->stretch = 0.35f;
    // Rate times lifetime gives the number alive at once: 12 × 2.4 = 28.8 fits a pool of 32, while
    // 24 × 2.4 = 57.6 is held at 56. A change to either needs the pool checked too.
    streaks->maxParticles = pool;
    streaks->color = Color(1, 1, 1, 0.85f);
    streaks->color2 = Color(0.85f, 0.93f, 1, 0.65f);
    return *streaks;
}

}  // namespace

MatchWind buildWindDisplay(engine::Scene& scene, engine::GameObject& playPanel) {
    MatchWind wind;
    // The icons come first because buildArrow takes its starting sprite from them.
    wind.icons = windIcons();
    wind.arrow = &buildArrow(playPanel, wind.icons);
    wind.text = &text(playPanel, "Txt_Wind", kTopRight, kTextAt, Vec2(360, 80), "", 50, Color::hex(0xd8ecff));
    // The boxes are half sizes about the centre, so in z this one spans 12 ± 9, from 3 to 21, and
    // the next 25 ± 4, from 21 to 29: they meet without overlapping.
    wind.effects.emplace_back(&addStreaks(scene, "WindStreaks0", Vec3(0, 1.4f, 12), Vec3(9, 1.0f, 9), 24, 56));
    wind.effects.emplace_back(&addStreaks(scene, "WindStreaks1", Vec3(0, 2.2f, 25), Vec3(11, 1.6f, 4), 12, 32));
    wind.sceneWind = kSceneWind;
    return wind;
}

}  // namespace scenes
