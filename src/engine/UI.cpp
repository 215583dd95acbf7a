#include "engine/UI.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect UIElement::rectIn(const Rect& canvas) const {
    return rectIn(canvas, canvas.w / Canvas::kReferenceWidth);
}

Rect UIElement::rectIn(const Rect& parent, float scale) const {
    const float x0 = parent.x + anchorMin.x * parent.w, x1 = parent.x + anchorMax.x * parent.w;
    const float y0 = parent.y + anchorMin.y * parent.h, y1 = parent.y + anchorMax.y * parent.h;
    Rect r;
    r.w = (x1 - x0) + size.x * scale;
    r.h = (y1 - y0) + size.y * scale;
    const float refX = x0 + pivot.x * (x1 - x0), refY = y0 + pivot.y * (y1 - y0);
    r.x = refX + anchoredPosition.x * scale - pivot.x * r.w;
    r.y = refY + anchoredPosition.y * scale - pivot.y * r.h;
    return r;
}

Rect Canvas::fit(float screenW, float screenH) {
    const float scale = std::min(screenW / kReferenceWidth, screenH / kReferenceHeight);
    Rect r;
    r.w = kReferenceWidth * scale;
    r.h = kReferenceHeight * scale;
    r.x = (screenW - r.w) * 0.5f;
    r.y = (screenH - r.h) * 0.5f;
    return r;
}

void UIImage::setFillAmount(float f) {
    fillAmount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

void UIText::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    Trace::text(gameObject().name, text_);
}

void Button::click() {
    if (interactable && onClick) onClick();
}

namespace UI {
namespace {

void placeSubtree(const GameObject& object, const Rect& parentRect, float scale, bool isRoot,
                  std::vector<Placed>& out) {
    if (!object.activeSelf() || object.isDestroying()) return;
    if (!isRoot && object.getComponent<Canvas>()) return;  // a nested canvas draws on its own
    Rect childRect = parentRect;
    bool first = true;
    for (UIElement* e : object.getComponents<UIElement>()) {
        const Rect r = e->rectIn(parentRect, scale);
        if (first) childRect = r;
        first = false;
        if (e->isActiveAndEnabled()) out.push_back({e, r});
    }
    for (const Transform* child : object.transform().children())
        placeSubtree(child->gameObject(), childRect, scale, false, out);
}

// Leaving a text field ends its editing, as Return does.
void unfocusInputs(const Scene& scene, const TextInput* except) {
    for (TextInput* input : scene.liveComponents<TextInput>()) {
        if (input == except || !input->focused) continue;
        input->focused = false;
        if (input->onEndEdit) input->onEndEdit(input->text);
    }
}

}  // namespace

std::vector<Placed> layout(const Scene& scene, float screenW, float screenH) {
    std::vector<Canvas*> canvases = scene.liveComponents<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const Rect canvasRect = Canvas::fit(screenW, screenH);
    const float scale = canvasRect.w / Canvas::kReferenceWidth;
    std::vector<Placed> out;
    for (const Canvas* c : canvases) placeSubtree(c->gameObject(), canvasRect, scale, true, out);
    return out;
}

Vec2 screenToCanvas(const Vec2& screenPx, float screenW, float screenH) {
    const Rect c = Canvas::fit(screenW, screenH);
    const float scale = c.w / Canvas::kReferenceWidth;
    return Vec2((screenPx.x - c.x) / scale, (screenPx.y - c.y) / scale);
}

bool dispatchClick(Scene& scene, const Vec2& screenPx) {
    const std::vector<Placed> placed =
        layout(scene, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (!it->rect.contains(screenPx)) continue;
        if (auto* button = dynamic_cast<Button*>(it->element)) {
            if (!button->interactable) continue;
            unfocusInputs(scene, nullptr);
            button->click();
            return true;
        }
        if (auto* input = dynamic_cast<TextInput*>(it->element)) {
            unfocusInputs(scene, input);
            input->focused = true;
            return true;
        }
    }
    unfocusInputs(scene, nullptr);
    return false;
}

}  // namespace UI
}  // namespace engine
