/*
 * Builds the map progress screen and wires it to one ProgressManager. The backdrop's environments
 * come first, because the manager's environments, XP requirements and map pictures are lists
 * filled from them in the same child order, so one index must mean the same map in all three. The
 * builders then create the message, reward, maps, XP bar, buttons and popup, and store the
 * elements in the manager's fields. Button presses call back into the manager. ProgressFlow is
 * added last and is given the finished manager.
 */
#include "scenes/ProgressScene.h"

#include "progress/ProgressFlow.h"
#include "progress/ProgressManager.h"
#include "scenes/Backdrop.h"
#include "scenes/EnvironmentLook.h"
#include "scenes/Pictures.h"
#include "scenes/SceneKit.h"
#include "scenes/SpriteCaption.h"
#include "scenes/UiKit.h"

#include <string>

namespace scenes {
namespace {

using namespace ui;

const Color kGold = Color::hex(0xffe066);
const Color kCard(0.04f, 0.08f, 0.18f, 0.72f);
// The same 3:2 shape as the 420 by 280 pictures drawn below, so they are shown unstretched. The
// popup's 690 by 460 keeps that ratio as well.
const Vec2 kMapSize(420, 280);
// These fill xpRewardValues in this order, the won reward at index 0 and the lost one at index 1.
constexpr int kRewardWon = 50, kRewardLost = 20;

// Scales the colour channels and keeps alpha, so a darkened colour stays as opaque as it was.
engine::Color darker(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// One picture per environment, in its own colours.
std::vector<ProgressManager::Picture> mapPictures(engine::Transform& levels) {
    std::vector<ProgressManager::Picture> out;
    for (int i = 0; i < levels.childCount(); ++i) {
        const engine::GameObject& env = levels.child(i)->gameObject();
        // The look is used without a null test, so each child of the levels transform must carry
        // an EnvironmentLook.
        const EnvironmentLook* look = env.getComponent<EnvironmentLook>();
        // The stands have no colour of their own in the look; they take the upper sky's at 45 %
        // brightness.
        pictures::MapColours colours{look->skyTop, look->skyHorizon, darker(look->skyTop, 0.45f), look->grass,
                                     look->grassStripe};
        out.push_back(pictures::mapThumbnail("Map" + std::to_string(i), 420, 280, colours));
    }
    return out;
}

// The ribbon's picture carries no words. The manager gets the two result sprites, and
// SpriteCaption gets these same picture objects paired with their texts, so a new ribbon sprite
// needs an entry in that list too.
void buildMessage(engine::GameObject& c, ProgressManager& pm, engine::Scene& scene) {
    pm.congratulationsSprite = pictures::roundedPanel("Congratulations", 450, 100, 48, Color::hex(0xffc93c), Color::hex(0xe89a00));
    pm.tryAgainSprite = pictures::roundedPanel("TryAgain", 450, 100, 48, Color::hex(0x9b6cf0), Color::hex(0x6a3fc0));
    // Until a reward is offered the ribbon just names the screen.
    const auto plain = pictures::roundedPanel("MapProgress", 450, 100, 48, Color::hex(0x3d8bff), Color::hex(0x2a5fc0));
    engine::UIImage& msg = image(c, "msgTextImage", kTop, Vec2(0, -230), Vec2(900, 200), Color::white());
    msg.sprite = plain;
    engine::UIText& caption = text(msg.gameObject(), "Caption", kCentre, Vec2(0, 0), Vec2(900, 200), "MAP PROGRESS", 66);
    pm.msgTextImage = &msg;
    auto* captions = makeObject(scene, "MessageCaption", nullptr).addComponent<SpriteCaption>();
    captions->image = &msg;
    captions->caption = &caption;
    captions->captions = {{pm.congratulationsSprite, "CONGRATULATIONS!"}, {pm.tryAgainSprite, "TRY AGAIN!"}, {plain, "MAP PROGRESS"}};
}

void buildReward(engine::GameObject& c, ProgressManager& pm) {
    // The text is a child of this background, so showing, hiding or moving the background takes
    // the text with it.
    engine::UIImage& bg = image(c, "curRewardBG", kTop, Vec2(0, -430), Vec2(640, 120), Color(1, 1, 1, 0.92f), 60);
    pm.curRewardBG = &bg;
    engine::UIText& t = text(bg.gameObject(), "curRewardText", kCentre, Vec2(0, 0), Vec2(620, 110), "Reward : 0 XP", 60,
                             Color::hex(0x1b2a4a));
    t.outline = false;
    pm.curRewardText = &t;
}

// Both map pictures sit 250 units from the card's middle, the current one on the left and the next
// one on the right, each under its own label.
void buildMaps(engine::GameObject& c, ProgressManager& pm) {
    engine::GameObject& maps = uiObject(c, "Maps");
    place(*maps.addComponent<engine::UIElement>(), kCentre, Vec2(0, 180), Vec2(1040, 470));
    image(maps, "Card", kCentre, Vec2(0, 0), Vec2(1040, 470), kCard, 48);
    text(maps, "CurrentLabel", kTop, Vec2(-250, -55), Vec2(440, 70), "CURRENT MAP", 44, Color::white());
    text(maps, "NextLabel", kTop, Vec2(250, -55), Vec2(440, 70), "NEXT MAP", 44, kGold);
    pm.curLevelImage = &image(maps, "curLevelImage", kCentre, Vec2(-250, -20), kMapSize, Color::white());
    text(maps, "Arrow", kCentre, Vec2(0, -20), Vec2(80, 120), ">", 96, kGold);
    // The highlight frames the next map once it is unlocked, clear of the arrow, with its word
    // under the frame, inside the card.
    engine::UIImage& highlight = image(maps, "mapHighlightImage", kCentre, Vec2(250, -20), kMapSize + Vec2(24, 24), kGold, 40);
    engine::UIText& unlocked = text(highlight.gameObject(), "Unlocked", kBottom, Vec2(0, -6), Vec2(420, 46), "UNLOCKED!", 40,
                                    kGold);
    // With the pivot on its top edge the word hangs down from its anchor, 6 units below the frame,
    // instead of lying across it.
    unlocked.pivot = Vec2(0.5f, 1);
    // Switching off the frame's object hides the word too, since that is its child.
    highlight.gameObject().setActive(false);
    pm.mapHighlightImage = &highlight;
    pm.nextLevelImage = &image(maps, "nextLevelImage", kCentre, Vec2(250, -20), kMapSize, Color::white());
}

void buildXpBar(engine::GameObject& c, ProgressManager& pm) {
    engine::GameObject& holder = uiObject(c, "XpBar");
    place(*holder.addComponent<engine::UIElement>(), kCentre, Vec2(0, -170), Vec2(900, 150));
    text(holder, "XpLabel", kTop, Vec2(0, -20), Vec2(900, 60), "XP TO THE NEXT MAP", 44, kGold);
    // The bar and the text below have the same size, and the bar's x of -430 is half its 860
    // width, so the numbers lie centred over it.
    pm.xpProgressBarImage = &bar(holder, "xpProgressBarImage", Vec2(-430, -45), Vec2(860, 64), Color::hex(0x35d0ff), kCentre);
    pm.curXpText = &text(holder, "curXpText", kCentre, Vec2(0, -45), Vec2(860, 64), "0/0 XP", 44);
}

void buildButtons(engine::GameObject& c, ProgressManager& pm) {
    // Both handlers copy this Ref and test it when pressed, so a press without a live manager does
    // nothing.
    engine::Ref<ProgressManager> self(&pm);
    engine::Button& claim = button(c, "ClaimButton", kCentre, Vec2(0, -420), Vec2(620, 170), Color::hex(0x2fbf4f), "CLAIM", 84);
    claim.onClick = [self] { if (self) self->ClaimReward(); };
    pm.claimButton = &claim;
    engine::Button& go = button(c, "ContinueButton", kCentre, Vec2(0, -640), Vec2(620, 150), Color::hex(0x2a6fe0), "CONTINUE", 72);
    go.onClick = [self] { if (self) self->Continue(); };
    pm.continueButton = &go;
}

// The popup has a canvas of its own with sort order 1, which keeps its layering independent of the
// order in which the main canvas is filled.
void buildUnlockedPopup(engine::Scene& scene, ProgressManager& pm) {
    engine::GameObject& overlay = canvas(scene, "PopupCanvas");
    overlay.getComponent<engine::Canvas>()->sortOrder = 1;
    engine::GameObject& p = panel(overlay, "mapUnlockedPanel");
    engine::GameObject& dim = uiObject(p, "Dim");
    stretch(*dim.addComponent<engine::UIImage>()).color = Color(0.02f, 0.04f, 0.1f, 0.7f);
    // This button has no handler on purpose of closing; the popup is left through the GREAT!
    // button.
    stretch(*dim.addComponent<engine::Button>());  // a press on the dimmed screen stops here
    engine::UIImage& popup = image(p, "mapUnlockedPopup", kCentre, Vec2(0, 60), Vec2(900, 900), Color::hex(0x1f3c78), 64);
    engine::GameObject& box = popup.gameObject();
    text(box, "Title", kTop, Vec2(0, -110), Vec2(860, 120), "NEW MAP UNLOCKED!", 76, kGold);
    pm.mapUnlockedImage = &image(box, "mapUnlockedImage", kCentre, Vec2(0, 20), Vec2(690, 460), Color::white());
    engine::Button& ok = button(box, "OkButton", kBottom, Vec2(0, 130), Vec2(420, 140), Color::hex(0x2fbf4f), "GREAT!", 68);
    ok.onClick = [self = engine::Ref<ProgressManager>(&pm)] { if (self) self->ShowLevelUpScreen(false); };
    // The whole panel, dimming included, starts hidden. The manager gets both the panel and the
    // box inside it, so it can switch the one and address the other separately.
    p.setActive(false);
    pm.mapUnlockedPanel = &p;
    pm.mapUnlockedPopup = &box;
}

}  // namespace

void buildProgressScene(engine::Scene& scene) {
    scene.build([&] {
        engine::Transform& levels = buildStadiumBackdrop(scene);
        auto* pm = makeObject(scene, "ProgressManager", nullptr).addComponent<ProgressManager>();
        for (int i = 0; i < levels.childCount(); ++i) {
            pm->environments.emplace_back(&levels.child(i)->gameObject());
            // The first map costs nothing, and later ones rise by 50 each: map 1 needs 50 + 50 =
            // 100 XP, map 2 needs 150 and map 9 needs 500.
            pm->xpRequirements.push_back(i == 0 ? 0 : 50 + 50 * i);
        }
        pm->xpRewardValues = {kRewardWon, kRewardLost};
        // Reads the environments' looks, so it has to come after the backdrop is built; the
        // pictures keep the child order of the loop above.
        pm->levelImages = mapPictures(levels);

        engine::GameObject& c = canvas(scene);
        stretch(*uiObject(c, "Shade").addComponent<engine::UIImage>()).color = Color(0.02f, 0.05f, 0.12f, 0.35f);
        buildMessage(c, *pm, scene);
        buildReward(c, *pm);
        buildMaps(c, *pm);
        buildXpBar(c, *pm);
        buildButtons(c, *pm);
        buildUnlockedPopup(scene, *pm);

        auto* flow = makeObject(scene, "ProgressFlow", nullptr).addComponent<ProgressFlow>();
        flow->progress = pm;
    });
}

}  // namespace scenes
