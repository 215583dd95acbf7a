// UI layout at other window sizes, the pointer's way from window pixels to the reference
// canvas, and clicks on buttons and text fields.
#include "PlatformFixture.h"

#include "platform/PointerMap.h"

#include <vector>

using namespace engine;

namespace {

// Checks where UI elements land and which of them a press reaches. Each layout test builds a small
// canvas with the fixture's element helper, and UI::layout returns the placed rectangles in
// drawing order, in pixels from the bottom left. Pointer positions go from window pixels through
// PointerMap to drawable pixels, and UI::screenToCanvas takes those on to the 1080 by 1920
// reference canvas. UI::layout is given its size, while UI::dispatchClick goes by the size set on
// Screen, so click tests must have that set first.
struct ScreenSize {
    const char* name;
    float w, h;
};
// The first two have the reference aspect at half and full scale; in the third the height is the
// limit. A later test picks them by index, so their order matters.
const ScreenSize kSizes[] = {{"phone 540x960", 540, 960}, {"reference 1080x1920", 1080, 1920}, {"landscape 1280x720", 1280, 720}};

// Touching edges count as inside, and 0.01 of a pixel is allowed for rounding.
bool inside(const Rect& inner, const Rect& outer) {
    const float eps = 0.01f;
    return inner.x >= outer.x - eps && inner.y >= outer.y - eps && inner.x + inner.w <= outer.x + outer.w + eps &&
           inner.y + inner.h <= outer.y + outer.h + eps;
}

// Only the first test calls buildHud. The others start from an empty scene and place what they
// need, so their expected counts hold no HUD elements.
struct HudFixture : PlatformFixture {
    // The match HUD's shape: names and round bars in the top corners, the fever bar at the
    // bottom, the countdown in the middle, a result panel stretched over the canvas with a
    // restart button near its bottom.
    void buildHud() {
        GameObject* c = canvasObject();
        // Positions and sizes are in reference units with y upwards, so an element hung from the
        // top takes a negative y to move down.
        element<UIText>(c, "Name0", {0, 1}, {0, 1}, {0, 1}, {30, -40}, {320, 70});
        element<UIImage>(c, "Bar0", {0, 1}, {0, 1}, {0, 1}, {30, -120}, {320, 30});
        element<UIText>(c, "Name2", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {320, 70});
        element<UIImage>(c, "Fever", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {900, 50});
        element<UIText>(c, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {600, 300});
        // With the anchors at opposite corners the size is added to the parent's: 1080 - 80 by
        // 1920 - 200 gives a panel of 1000 by 1720.
        UIImage* panel = element<UIImage>(c, "Result", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -200});
        // The button hangs from the panel, not the canvas. The panel's bottom is at 100, so the
        // button starts at 180.
        element<Button>(&panel->gameObject(), "Restart", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 80}, {500, 140});
    }
};

TEST_F(HudFixture, TheHudStaysInsideTheWindowAtEverySize) {
    buildHud();
    for (const ScreenSize& s : kSizes) {
        SCOPED_TRACE(s.name);
        const Rect window{0, 0, s.w, s.h};
        const std::vector<UI::Placed> placed = UI::layout(*scene, s.w, s.h);
        // The seven elements built above; the canvas itself is not listed.
        ASSERT_EQ(placed.size(), 7u);
        for (const UI::Placed& p : placed) {
            SCOPED_TRACE(p.element->gameObject().name);
            EXPECT_TRUE(inside(p.rect, window)) << p.rect.x << "," << p.rect.y << " " << p.rect.w << "x" << p.rect.h;
            EXPECT_GT(p.rect.w, 0);
            EXPECT_GT(p.rect.h, 0);
        }
    }
}

TEST_F(HudFixture, TheCanvasKeepsTheReferenceAspectAndIsCentred) {
    const struct {
        ScreenSize size;
        Rect expected;
    } cases[] = {
        {kSizes[0], {0, 0, 540, 960}},
        {kSizes[1], {0, 0, 1080, 1920}},
        {kSizes[2], {(1280 - 405) / 2.0f, 0, 405, 720}},
        {{"wide phone", 540, 1200}, {0, 120, 540, 960}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.name);
        // The smaller of the two scales wins and the rest is split evenly. At 1280 by 720 the
        // scale is 720 / 1920 = 0.375, so the width is 405 and 437.5 stays free on either side. At
        // 540 by 1200 it is 0.5, which leaves 120 below and above.
        const Rect r = Canvas::fit(c.size.w, c.size.h);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.w, c.expected.w);
        EXPECT_FLOAT_EQ(r.h, c.expected.h);
    }
}

TEST_F(HudFixture, AnchorsPivotAndStretchPlaceAnElementInItsParent) {
    // The element belongs to no scene; rectIn works from its own fields, the parent rectangle and
    // the scale.
    UIElement e;
    const Rect parent{100, 200, 1000, 2000};
    // Top-left anchor, pivot top-left, 30 in and 40 down, at half scale.
    e.anchorMin = e.anchorMax = {0, 1};
    e.pivot = {0, 1};
    e.anchoredPosition = {30, -40};
    e.size = {320, 70};
    // The scale applies to offset and size but not to the parent, which is in pixels already: x is
    // 100 + 30 * 0.5 = 115, and the top is 2200 - 40 * 0.5 = 2180.
    Rect r = e.rectIn(parent, 0.5f);
    EXPECT_FLOAT_EQ(r.x, 115);
    EXPECT_FLOAT_EQ(r.y + r.h, 2180);
    EXPECT_FLOAT_EQ(r.w, 160);
    EXPECT_FLOAT_EQ(r.h, 35);
    // Stretched over the parent, size shrinks it on both sides.
    e.anchorMin = {0, 0};
    e.anchorMax = {1, 1};
    e.pivot = {0.5f, 0.5f};
    e.anchoredPosition = {0, 0};
    e.size = {-100, -200};
    // The width is 1000 - 100 = 900. The centred pivot takes half the loss from each side, so x is
    // 100 + 50 = 150, and likewise y is 200 + 100 = 300.
    r = e.rectIn(parent, 1);
    EXPECT_FLOAT_EQ(r.x, 150);
    EXPECT_FLOAT_EQ(r.y, 300);
    EXPECT_FLOAT_EQ(r.w, 900);
    EXPECT_FLOAT_EQ(r.h, 1800);
}

TEST_F(HudFixture, ChildrenArePlacedInTheirParentsRectangleAndDrawAfterIt) {
    GameObject* c = canvasObject();
    UIImage* panel = element<UIImage>(c, "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
    element<UIText>(&panel->gameObject(), "Label", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
    const std::vector<UI::Placed> placed = UI::layout(*scene, 1080, 1920);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].element, panel);
    // The panel covers 100 to 500 both ways. The label's top right corner sits on the panel's, not
    // on the canvas's at (1080, 1920).
    EXPECT_FLOAT_EQ(placed[1].rect.x + placed[1].rect.w, 500);
    EXPECT_FLOAT_EQ(placed[1].rect.y + placed[1].rect.h, 500);
}

// An object's own turn about z turns it about its pivot, and its children with it about the
// same point; a press is tested where the turned element shows.
TEST_F(HudFixture, ATurnedElementTurnsAboutItsPivotWithItsChildrenAndIsPressedWhereItShows) {
    GameObject* c = canvasObject();
    // A bar from x 100 to 500 at y 100..200, its pivot at its left end (100, 150).
    UIImage* bar = element<UIImage>(c, "Bar", {0, 0}, {0, 0}, {0, 0.5f}, {100, 150}, {400, 100});
    int presses = 0;
    // Anchored to the bar's right end, the tip covers x 450 to 500 and y 125 to 175, with its
    // centre at (475, 150).
    Button* tip = element<Button>(&bar->gameObject(), "Tip", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {50, 50});
    tip->onClick = [&] { ++presses; };

    const struct {
        float degrees;
        Vec2 tipCentre;  // where the tip's centre shows
    } turns[] = {{0, {475, 150}}, {90, {100, 525}}, {180, {-275, 150}}, {-90, {100, -225}}};
    // The tip's centre is 375 to the right of the bar's pivot. Positive degrees turn
    // anticlockwise, so 90 puts it 375 above the pivot, at (100, 525). Places outside the screen
    // are still reported.
    for (const auto& t : turns) {
        SCOPED_TRACE(t.degrees);
        bar->transform().setLocalEulerAngles(Vec3(0, 0, t.degrees));
        const std::vector<UI::Placed> placed = UI::layout(*scene, 1080, 1920);
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_FLOAT_EQ(placed[0].rect.x, 100);  // the rectangles stay the unturned ones
        EXPECT_FLOAT_EQ(placed[1].rect.x, 450);
        const Vec2 pivot = placed[0].turn.apply(Vec2(100, 150));
        EXPECT_NEAR(pivot.x, 100, 1e-3f);
        EXPECT_NEAR(pivot.y, 150, 1e-3f);
        // The tip has no turn of its own here, so what it carries is the bar's turn.
        const Vec2 centre = placed[1].turn.apply(Vec2(475, 150));
        EXPECT_NEAR(centre.x, t.tipCentre.x, 1e-3f);
        EXPECT_NEAR(centre.y, t.tipCentre.y, 1e-3f);
    }

    // Turns add up: the tip turned a quarter about its own pivot (its right end, (500, 150)),
    // inside the bar turned a quarter about (100, 150).
    bar->transform().setLocalEulerAngles(Vec3(0, 0, 90));
    tip->transform().setLocalEulerAngles(Vec3(0, 0, 90));
    // The tip's own turn comes first and takes (475, 150) to (500, 125). The bar's then takes that
    // offset of (400, -25) to (25, 400), which gives (125, 550). In the other order the point
    // would end up at (125, -250).
    const Vec2 nested = UI::layout(*scene, 1080, 1920)[1].turn.apply(Vec2(475, 150));
    EXPECT_NEAR(nested.x, 125, 1e-3f);
    EXPECT_NEAR(nested.y, 550, 1e-3f);
    // Back to the bar's turn alone, so the tip's centre is where the table has it for 90 degrees.
    tip->transform().setLocalEulerAngles(Vec3(0));

    Screen::setSize(1080, 1920);  // the tip now shows at (100, 525)
    // This is where the unturned tip would be; a hit test on the plain rectangles would wrongly
    // count a press here.
    EXPECT_FALSE(UI::dispatchClick(*scene, {475, 150}));
    EXPECT_TRUE(UI::dispatchClick(*scene, {100, 525}));
    EXPECT_EQ(1, presses);
}

TEST_F(HudFixture, HiddenElementsAndCanvasesTakeNoPlace) {
    GameObject* c = canvasObject();
    UIImage* shown = element<UIImage>(c, "Shown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    UIImage* off = element<UIImage>(c, "Off", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    off->gameObject().setActive(false);
    UIImage* disabled = element<UIImage>(c, "Disabled", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    disabled->setEnabled(false);
    GameObject* hiddenCanvas = canvasObject(5);
    element<UIImage>(hiddenCanvas, "InHidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    hiddenCanvas->setActive(false);
    const std::vector<UI::Placed> placed = UI::layout(*scene, 540, 960);
    // Three ways of hiding leave one element: an inactive object, a disabled component on an
    // active object, and an inactive canvas, which takes its children with it.
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].element, shown);
}

TEST_F(HudFixture, CanvasesDrawInSortOrder) {
    // The canvas meant to be on top is created first, so creation order alone would give the wrong
    // result.
    GameObject* top = canvasObject(10);
    UIImage* onTop = element<UIImage>(top, "Top", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    GameObject* bottom = canvasObject(-1);
    UIImage* below = element<UIImage>(bottom, "Below", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    const std::vector<UI::Placed> placed = UI::layout(*scene, 540, 960);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].element, below);
    EXPECT_EQ(placed[1].element, onTop);
}

TEST(PointerMapping, WindowPixelsBecomeDrawablePixelsFromTheBottomLeft) {
    const struct {
        const char* name;
        platform::PointerMap map;
        Vec2 window, expected;
    } cases[] = {
        {"plain top-left", {540, 960, 540, 960}, {0, 0}, {0, 960}},
        {"plain bottom-right", {540, 960, 540, 960}, {540, 960}, {540, 0}},
        {"plain middle", {540, 960, 540, 960}, {270, 480}, {270, 480}},
        {"high-DPI doubles", {540, 960, 1080, 1920}, {100, 200}, {200, 1520}},
        {"fullscreen landscape", {1280, 720, 1280, 720}, {640, 10}, {640, 710}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The position is scaled to the drawable first, then y is flipped. On the high-DPI window
        // (100, 200) becomes (200, 400), and y ends at 1920 - 400 = 1520.
        const Vec2 p = c.map.fromWindow(c.window.x, c.window.y);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

TEST(PointerMapping, FingersAreNormalisedFromTheTopLeft) {
    const platform::PointerMap map{540, 960, 1080, 1920};
    // Fractions are taken of the drawable: x is 0.25 * 1080 = 270, and y is 1920 - 0.75 * 1920 =
    // 480. The window's size plays no part.
    const Vec2 p = map.fromFinger(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(p.x, 270);
    EXPECT_FLOAT_EQ(p.y, 480);
}

TEST(PointerMapping, ScreenPointsLandOnTheReferenceCanvas) {
    const struct {
        const char* name;
        platform::PointerMap map;
        Vec2 window, canvas;
    } cases[] = {
        {"phone top-left", {540, 960, 540, 960}, {0, 0}, {0, 1920}},
        {"phone centre", {540, 960, 540, 960}, {270, 480}, {540, 960}},
        {"high-DPI bottom-right", {540, 960, 1080, 1920}, {540, 960}, {1080, 0}},
        {"landscape canvas left edge", {1280, 720, 1280, 720}, {437.5f, 360}, {0, 960}},
        {"landscape outside on the left", {1280, 720, 1280, 720}, {0, 720}, {-437.5f / 0.375f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 screen = c.map.fromWindow(c.window.x, c.window.y);
        // The canvas's corner is subtracted, then the scale divided out. In landscape the corner
        // is at x 437.5 and the scale is 0.375, so y 360 becomes 960. Points beside the canvas are
        // not clamped and come out negative.
        const Vec2 ref = UI::screenToCanvas(screen, static_cast<float>(c.map.drawableW), static_cast<float>(c.map.drawableH));
        EXPECT_NEAR(ref.x, c.canvas.x, 0.01f);
        EXPECT_NEAR(ref.y, c.canvas.y, 0.01f);
    }
}

TEST_F(HudFixture, AReleaseOverAButtonClicksTheTopmostInteractableOne) {
    GameObject* c = canvasObject();
    int under = 0, over = 0, elsewhere = 0;
    // At 540 by 960 the canvas scale is 0.5, so this covers 200 by 100 pixels around (270, 480)
    // and the next one 100 by 50.
    Button* b1 = element<Button>(c, "Under", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    b1->onClick = [&] { ++under; };
    Button* b2 = element<Button>(c, "Over", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    b2->onClick = [&] { ++over; };
    Button* b3 = element<Button>(c, "Elsewhere", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    b3->onClick = [&] { ++elsewhere; };

    Screen::setSize(540, 960);
    EXPECT_TRUE(UI::dispatchClick(*scene, {270, 480}));  // both cover the centre; the later one is on top
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    b2->interactable = false;
    // A button that is not interactable lets the press through to the one beneath it.
    EXPECT_TRUE(UI::dispatchClick(*scene, {270, 480}));
    EXPECT_EQ(under, 1);
    b1->gameObject().setActive(false);
    // One button is switched off and the other inactive, so nothing takes the press and the result
    // is false.
    EXPECT_FALSE(UI::dispatchClick(*scene, {270, 480}));
    EXPECT_FALSE(UI::dispatchClick(*scene, {400, 900}));  // over nothing
    // Elsewhere fills 50 by 50 pixels in the bottom left corner.
    EXPECT_TRUE(UI::dispatchClick(*scene, {20, 20}));
    EXPECT_EQ(elsewhere, 1);
    // The two misses and the press on the corner button must not have reached either of the centre
    // ones.
    EXPECT_EQ(under + over, 2);
}

TEST_F(HudFixture, AClickFocusesATextFieldAndAClickElsewhereEndsTheEdit) {
    GameObject* c = canvasObject();
    TextInput* field = element<TextInput>(c, "Name", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 120});
    std::vector<std::string> ended;
    field->onEndEdit = [&](const std::string& t) { ended.push_back(t); };
    EXPECT_TRUE(UI::dispatchClick(*scene, {270, 480}));
    EXPECT_TRUE(field->focused);
    field->text = "Kim";
    // A press that hits nothing returns false, yet it still takes the focus away and reports the
    // edit, once, with the text as it then stands.
    EXPECT_FALSE(UI::dispatchClick(*scene, {10, 10}));
    EXPECT_FALSE(field->focused);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Kim");
}

TEST_F(HudFixture, FillAmountStaysBetweenZeroAndOne) {
    UIImage* bar = element<UIImage>(canvasObject(), "Bar", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    const struct {
        float in, out;
    } cases[] = {{0.4f, 0.4f}, {-0.5f, 0}, {1.7f, 1}, {std::nanf(""), 0}, {1, 1}};
    // NaN counts as empty. Comparisons with it are false, so a plain clamp could hand it straight
    // back.
    for (const auto& c : cases) {
        bar->setFillAmount(c.in);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.out) << c.in;
    }
}

}  // namespace
