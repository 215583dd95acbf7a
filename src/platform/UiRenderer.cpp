/*
 * Draws a scene's UI as flat or textured rectangles, all through one shader and one unit quad.
 * render takes the placed elements from the layout, sets fade_ and turn_ for each and passes it by
 * type to drawImage, drawText or drawInput; these end in drawRect, which reads both members. init
 * must succeed before anything is drawn, and begin must set the GL state before drawRect is
 * called. Text textures come from the TextCache passed in, while picture textures are kept here
 * and freed once their picture is gone.
 */
#include "platform/UiRenderer.h"

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "platform/Shaders.h"
#include "platform/TextCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {

using engine::Color;
using engine::Rect;

namespace {

// Sent to the shader unchanged as uFillMode, so these numbers have to agree with the ones it
// tests.
constexpr int kFillNone = 0, kFillHorizontal = 1, kFillVertical = 2, kFillRadial = 3;

int fillMode(const engine::UIImage& image) {
    if (!image.filled) return kFillNone;
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal: return kFillHorizontal;
        case engine::FillMethod::Vertical: return kFillVertical;
        case engine::FillMethod::Radial: return kFillRadial;
    }
    return kFillNone;
}

// A picture with no pixels of its own but one of these names, in any letter case, stands for a
// disc that drawImage makes from a corner radius. One with pixels is never matched, whatever its
// name.
bool namedCircle(const engine::Picture& p) {
    std::string n = p.name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return p.rgba.empty() && (n == "circle" || n == "knob");
}

// Parts of a button that cannot be pressed now are drawn faded, so the player sees it.
bool underDisabledButton(const engine::UIElement& e) {
    // The walk starts at the element itself and the nearest button decides; buttons further up are
    // not asked.
    for (const engine::Transform* t = &e.transform(); t; t = t->parent())
        if (const auto* b = t->gameObject().getComponent<engine::Button>()) return !b->interactable;
    return false;
}

// Moves the colour 70% of the way to its grey, darkens it by a fifth and cuts the alpha to 60%.
// Opaque red has grey 0.3 and becomes about (0.41, 0.17, 0.17, 0.6).
engine::Color faded(const engine::Color& c) {
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const auto toward = [grey](float v) { return v + (grey - v) * 0.7f; };
    return {toward(c.r) * 0.8f, toward(c.g) * 0.8f, toward(c.b) * 0.8f, c.a * 0.6f};
}

}  // namespace

// Deletes GL objects, so the context must still be current.
UiRenderer::~UiRenderer() {
    for (auto& [key, p] : pictures_) glDeleteTextures(1, &p.texture);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool UiRenderer::init(std::string& error) {
    if (!program_.build(shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    // Two triangles covering 0 to 1 on both axes; uRect gives each draw its place and size.
    // drawRect's count of 6 matches these vertices.
    const float unit[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void UiRenderer::begin(int width, int height) {
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing at 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("uScreen", engine::Vec2(static_cast<float>(width), static_cast<float>(height)));
    program_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

void UiRenderer::end() { glBindVertexArray(0); }

void UiRenderer::render(const engine::Scene& scene, int width, int height, TextCache& text) {
    begin(width, height);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // Pixels per reference unit: a canvas fitted to half the reference width gives 0.5.
    const float scale = engine::Canvas::fit(fw, fh).w / engine::Canvas::kReferenceWidth;
    // Depth testing is off, so the order of the layout decides what covers what.
    for (const engine::UI::Placed& p : engine::UI::layout(scene, fw, fh)) {
        fade_ = underDisabledButton(*p.element);
        turn_ = p.turn;
        if (const auto* image = dynamic_cast<const engine::UIImage*>(p.element))
            drawImage(*image, p.rect, scale * p.scale);
        else if (const auto* t = dynamic_cast<const engine::UIText*>(p.element))
            drawText(*t, p.rect, scale * p.scale, text);
        else if (const auto* in = dynamic_cast<const engine::TextInput*>(p.element))
            drawInput(*in, p.rect, text);
    }
    // Reset because renderPaused also goes through drawRect and would otherwise inherit the last
    // element's fading and turn.
    fade_ = false;
    turn_ = {};
    end();
    prunePictures();
}

void UiRenderer::renderPaused(int width, int height, TextCache& text) {
    begin(width, height);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    // Texture 0 means a plain colour, here a dark veil over what is already drawn.
    drawRect(Rect{0, 0, fw, fh}, engine::Color(0, 0, 0, 0.55f), 0, kFillNone, 1, 0);
    const float scale = engine::Canvas::fit(fw, fh).w / engine::Canvas::kReferenceWidth;
    constexpr float kPausedFontSize = 140;  // at the 1080-wide reference size
    const int px = static_cast<int>(std::lround(kPausedFontSize * scale));
    if (const TextTexture* tex = text.get("PAUSED", px, true, true, 0, engine::TextAlign::Center)) {
        const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
        drawRect(Rect{std::round(0.5f * (fw - w)), std::round(0.5f * (fh - h)), w, h}, engine::Color::white(), 0,
                 kFillNone, 1, tex->texture);
    }
    end();
}

// Needs begin to have bound the program and the quad. A texture of 0 draws the colour alone, and
// fade_ and turn_ apply to whatever is drawn, text and caret included.
void UiRenderer::drawRect(const Rect& r, const Color& colour, float radius, int mode, float fill, GLuint texture) {
    const Color c = fade_ ? faded(colour) : colour;
    program_.set("uRect", engine::Vec4(r.x, r.y, r.w, r.h));
    const float a = glm::radians(turn_.degrees);
    program_.set("uTurn", engine::Vec4(std::cos(a), std::sin(a), turn_.shift.x, turn_.shift.y));
    program_.set("uColor", engine::Vec4(c.r, c.g, c.b, c.a));
    program_.set("uRadius", radius);
    program_.set("uFillMode", mode);
    program_.set("uFill", fill);
    program_.set("uTextured", texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiRenderer::drawImage(const engine::UIImage& image, const Rect& r, float scale) {
    if (image.color.a <= 0 || r.w <= 0 || r.h <= 0) return;
    float radius = image.cornerRadius * scale;
    GLuint texture = 0;
    if (image.sprite) {
        // Half the shorter side as radius turns a square into a full circle. For other sprites
        // pictureTexture may return 0, and then the plain coloured rectangle is drawn.
        if (namedCircle(*image.sprite))
            radius = 0.5f * std::min(r.w, r.h);
        else
            texture = pictureTexture(image.sprite);
    }
    drawRect(r, image.color, radius, fillMode(image), image.fillAmount(), texture);
}

// Sizes are keyed in sixteenths of a pixel, so 20 is 320 and 20.02 shares its entry. The reference
// returned holds only until a later call clears the full table.
const FittedLine& UiRenderer::fitted(const engine::UIText& t, float width, float scale, TextCache& text) {
    // Fitting measures the text at several sizes; a text keeps its fit while it and its place stay.
    const FitKey key(t.text(), std::lround(t.fontSize * scale * 16), std::lround(t.smallestFontSize() * scale * 16),
                     t.bold, t.outline, std::lround(width));
    if (const auto it = fits_.find(key); it != fits_.end()) return it->second;
    if (fits_.size() >= kMostFits) fits_.clear();
    return fits_.emplace(key, fitUiText(t, width, scale, text)).first->second;
}

void UiRenderer::drawText(const engine::UIText& t, const Rect& r, float scale, TextCache& text) {
    if (t.color.a <= 0) return;
    const TextTexture* tex = nullptr;
    // Wrapped text is broken at the width of its rectangle; other text is first fitted to a single
    // line.
    if (t.wrap) {
        tex = text.get(t.text(), static_cast<int>(std::lround(t.fontSize * scale)), t.bold, t.outline,
                       static_cast<int>(std::max(0.0f, r.w)), t.align);
    } else {
        const FittedLine& line = fitted(t, r.w, scale, text);
        tex = text.get(line.text, line.pixelSize, t.bold, t.outline, 0, t.align);
    }
    if (!tex) return;
    Rect at;
    at.w = static_cast<float>(tex->width);
    at.h = static_cast<float>(tex->height);
    // For a rectangle at x 100, 300 wide, and a texture 200 wide, x becomes 100, 200 or 150.
    switch (t.align) {
        case engine::TextAlign::Left: at.x = r.x; break;
        case engine::TextAlign::Right: at.x = r.x + r.w - at.w; break;
        case engine::TextAlign::Center: at.x = r.x + 0.5f * (r.w - at.w); break;
    }
    at.y = r.y + 0.5f * (r.h - at.h);
    // Whole pixels keep the linearly filtered glyphs sharp; a half-pixel offset would blur them.
    at.x = std::round(at.x);
    at.y = std::round(at.y);
    drawRect(at, t.color, 0, kFillNone, 1, tex->texture);
}

// The typed text with the caret at its place, an input method's composition (underlined) at
// the caret, or the greyed placeholder while the field is empty. A text wider than the field
// is clipped to it and scrolled so the caret stays in view.
void UiRenderer::drawInput(const engine::TextInput& in, const Rect& r, TextCache& text) {
    const int px = static_cast<int>(std::lround(0.55f * r.h));
    const Color ink = Color::hex(0x22303c), composing = Color::hex(0x2a6fe0);
    const float pad = 0.25f * r.h;
    const float baseY = r.y + 0.5f * r.h;
    const auto texture = [&](const std::string& s) {
        return s.empty() ? nullptr : text.get(s, px, true, false, 0, engine::TextAlign::Left);
    };
    const auto widthOf = [&](const std::string& s) {
        const TextTexture* tex = texture(s);
        return tex ? static_cast<float>(tex->width) : 0.0f;
    };
    float x = std::round(r.x + pad);
    const auto put = [&](const std::string& s, const Color& colour) {
        const TextTexture* tex = texture(s);
        if (!tex) return 0.0f;
        const Rect at{x, std::round(baseY - 0.5f * static_cast<float>(tex->height)), static_cast<float>(tex->width),
                      static_cast<float>(tex->height)};
        drawRect(at, colour, 0, kFillNone, 1, tex->texture);
        return at.w;
    };
    // A focused empty field skips the placeholder and shows just the caret.
    if (in.text.empty() && in.composition.empty() && !in.focused) {
        put(in.placeholder, Color(ink.r, ink.g, ink.b, 0.45f));
        return;
    }
    const size_t caret = in.caret();
    // The caret is a byte offset and must not exceed the text's length, or substr throws.
    const std::string before = in.text.substr(0, caret), after = in.text.substr(caret);
    const float toCaret = widthOf(before) + widthOf(in.composition);
    // In a field 400 wide and 100 high the padding is 25, leaving 350; a caret 380 into the text
    // shifts it left by 30, to the edge of the padding.
    x -= std::max(0.0f, toCaret - (r.w - 2 * pad));
    glEnable(GL_SCISSOR_TEST);
    // Rectangles have y growing upwards, like glScissor, so no flip is needed.
    glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.w), static_cast<GLsizei>(r.h));
    x += put(before, ink);
    if (!in.composition.empty()) {
        const float w = put(in.composition, composing);
        // Lies below the middle line, under the composition, and is at least 2 pixels thick.
        drawRect(Rect{x, baseY - 0.32f * r.h, w, std::max(2.0f, 0.03f * r.h)}, composing, 0, kFillNone, 1, 0);
        x += w;
    }
    // Taken before the rest of the text is drawn, but drawn after it, so the caret lies on top.
    const float caretX = x + 1;
    put(after, ink);
    // Shown for the first 0.6 of each second: on at 12.3, off at 12.7.
    const bool blinkOn = std::fmod(engine::Time::unscaledTime(), 1.0f) < 0.6f;
    if (in.focused && blinkOn)
        drawRect(Rect{caretX, r.y + 0.2f * r.h, std::max(2.0f, 0.04f * r.h), 0.6f * r.h}, ink, 0, kFillNone, 1, 0);
    // Left on, the clipping would cut off the elements drawn after this one.
    glDisable(GL_SCISSOR_TEST);
}

GLuint UiRenderer::pictureTexture(const std::shared_ptr<const engine::Picture>& p) {
    // The pixel data must hold 4 bytes per pixel, so a 2×2 picture needs 16; otherwise 0 is
    // returned and no entry is made.
    if (p->width <= 0 || p->height <= 0 || p->rgba.size() < static_cast<size_t>(p->width * p->height * 4)) return 0;
    PictureTexture& e = pictures_[p.get()];
    // The key is an address, which a new picture can get after an old one is freed. The weak
    // pointer tells them apart, and the new pixels are then loaded into the same texture object.
    if (e.texture && e.source.lock() == p) return e.texture;
    if (!e.texture) glGenTextures(1, &e.texture);
    e.source = p;
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return e.texture;
}

// The entries hold weak pointers, so the cache keeps no picture alive; a texture goes once the
// last owner of its picture is gone.
void UiRenderer::prunePictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
