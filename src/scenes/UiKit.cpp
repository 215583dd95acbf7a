/*
 * Makes UI elements as children on the UI layer, all of them through uiObject, so the layer is set
 * in one place. Fixed-size elements are laid out with place, and those that follow their parent
 * with stretch. image, text, button and bar return the component rather than its object, which
 * lets a caller adjust afterwards what the parameters leave out, such as a sprite or a pivot.
 */
#include "scenes/UiKit.h"

#include "scenes/SceneKit.h"

namespace scenes::ui {

engine::GameObject& canvas(engine::Scene& scene, const std::string& name) {
    engine::GameObject& c = makeObject(scene, name, nullptr);
    c.layer = engine::Layers::UI;
    c.addComponent<engine::Canvas>();
    return c;
}

engine::GameObject& uiObject(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = makeChild(parent, name);
    o.layer = engine::Layers::UI;
    return o;
}

engine::GameObject& panel(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& p = uiObject(parent, name);
    stretch(*p.addComponent<engine::UIElement>());
    return p;
}

engine::UIImage& image(engine::GameObject& parent, const std::string& name, const Vec2& anchor, const Vec2& position,
                       const Vec2& size, const Color& colour, float radius) {
    auto& img = place(*uiObject(parent, name).addComponent<engine::UIImage>(), anchor, position, size);
    img.color = colour;
    img.cornerRadius = radius;
    return img;
}

engine::UIText& text(engine::GameObject& parent, const std::string& name, const Vec2& anchor, const Vec2& position,
                     const Vec2& size, const std::string& content, float fontSize, const Color& colour,
                     engine::TextAlign align) {
    auto& t = place(*uiObject(parent, name).addComponent<engine::UIText>(), anchor, position, size);
    t.setText(content);
    t.fontSize = fontSize;
    t.color = colour;
    t.align = align;
    t.outline = true;
    return t;
}

engine::Button& button(engine::GameObject& parent, const std::string& name, const Vec2& anchor, const Vec2& position,
                       const Vec2& size, const Color& colour, const std::string& label, float fontSize) {
    engine::GameObject& o = uiObject(parent, name);
    auto& b = place(*o.addComponent<engine::Button>(), anchor, position, size);
    // Background and label are children stretched over the button's own rectangle, so both follow
    // a later change of its size; the corner radius does not.
    auto& bg = stretch(*uiObject(o, "Bg").addComponent<engine::UIImage>());
    bg.color = colour;
    // Half the height makes the ends semicircles: a button 80 high gets a radius of 40.
    bg.cornerRadius = size.y * 0.5f;
    auto& t = stretch(*uiObject(o, "Label").addComponent<engine::UIText>());
    t.setText(label);
    t.fontSize = fontSize;
    t.outline = true;
    return b;
}

engine::UIImage& bar(engine::GameObject& parent, const std::string& name, const Vec2& position, const Vec2& size,
                     const Color& colour, const Vec2& anchor) {
    // The pivot moves from the centre to the middle of the left edge, so `position` marks where
    // the bar begins. Track and fill need the same pivot: with a width of 200, changing only one
    // would set them 100 apart.
    image(parent, name + "Track", anchor, position, size, Color(0.05f, 0.08f, 0.16f, 0.55f), size.y * 0.5f).pivot =
        Vec2(0, 0.5f);
    engine::UIImage& fill = image(parent, name, anchor, position, size, colour, size.y * 0.5f);
    fill.pivot = Vec2(0, 0.5f);
    fill.filled = true;
    fill.fillMethod = engine::FillMethod::Horizontal;
    // The bar starts empty, and the caller drives it through the returned fill; the track keeps
    // its full length behind it.
    fill.setFillAmount(0);
    return fill;
}

}  // namespace scenes::ui
