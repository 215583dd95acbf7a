// Building blocks of the scenes' UI: objects on the UI layer under a canvas, placed by anchor,
// position and size in reference-canvas units (1080×1920), with the game's look (rounded
// shapes, outlined bold text, pill buttons).
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/UI.h"

#include <string>

namespace scenes::ui {

using engine::Color;
using engine::Vec2;

inline const Vec2 kTop{0.5f, 1}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0}, kTopLeft{0, 1}, kTopRight{1, 1};

// A root object with a Canvas.
engine::GameObject& canvas(engine::Scene& scene, const std::string& name = "Canvas");
engine::GameObject& uiObject(engine::GameObject& parent, const std::string& name);

template <class E>
E& place(E& e, const Vec2& anchor, const Vec2& position, const Vec2& size, const Vec2& pivot = {0.5f, 0.5f}) {
    e.anchorMin = e.anchorMax = anchor;
    e.anchoredPosition = position;
    e.size = size;
    e.pivot = pivot;
    return e;
}

template <class E>
E& stretch(E& e) {
    e.anchorMin = Vec2(0, 0);
    e.anchorMax = Vec2(1, 1);
    e.size = Vec2(0, 0);
    e.anchoredPosition = Vec2(0, 0);
    return e;
}

// A child filling its parent, to group and show or hide elements together.
engine::GameObject& panel(engine::GameObject& parent, const std::string& name);
engine::UIImage& image(engine::GameObject& parent, const std::string& name, const Vec2& anchor, const Vec2& position,
                       const Vec2& size, const Color& colour, float radius = 0);
engine::UIText& text(engine::GameObject& parent, const std::string& name, const Vec2& anchor, const Vec2& position,
                     const Vec2& size, const std::string& content, float fontSize, const Color& colour = Color::white(),
                     engine::TextAlign align = engine::TextAlign::Center);
// A pill of `colour` with a centred label.
engine::Button& button(engine::GameObject& parent, const std::string& name, const Vec2& anchor, const Vec2& position,
                       const Vec2& size, const Color& colour, const std::string& label, float fontSize);
// A dark track with a filled bar on top of it, anchored top-left, growing to the right.
engine::UIImage& bar(engine::GameObject& parent, const std::string& name, const Vec2& position, const Vec2& size,
                     const Color& colour, const Vec2& anchor = kTopLeft);

}  // namespace scenes::ui
