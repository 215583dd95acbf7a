/*
 * Places UI elements on the screen, routes clicks to them and edits UTF-8 text fields. layout()
 * walks the canvases in sort order and lists elements from bottom to top, each with an unturned
 * rectangle and the turn to apply to it; dispatchClick() goes through that list backwards, so the
 * topmost hit wins. Typing, composing and editing calls go to the focused TextInput, after being
 * noted on the input tape. The caret is a byte offset that the editing methods keep at the start
 * of a code point, while length limits count code points.
 */
#include "engine/UI.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputTape.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

Rect UIElement::rectIn(const Rect& canvas) const {
    return rectIn(canvas, canvas.w / Canvas::kReferenceWidth);
}

Rect UIElement::rectIn(const Rect& parent, float scale) const {
    // Anchors are fractions of the parent. Equal anchors make a point, and size alone sets the
    // extent; anchors apart stretch with the parent, and size is added to that.
    const float x0 = parent.x + anchorMin.x * parent.w, x1 = parent.x + anchorMax.x * parent.w;
    const float y0 = parent.y + anchorMin.y * parent.h, y1 = parent.y + anchorMax.y * parent.h;
    Rect r;
    r.w = (x1 - x0) + size.x * scale;
    r.h = (y1 - y0) + size.y * scale;
    const float refX = x0 + pivot.x * (x1 - x0), refY = y0 + pivot.y * (y1 - y0);
    // Puts the element's pivot on the reference point plus the offset. With a parent 200 wide at x
    // 0, anchors 0 and 1, size.x -20, pivot 0.5 and scale 1, the width is 180, refX is 100 and x
    // is 10.
    r.x = refX + anchoredPosition.x * scale - pivot.x * r.w;
    r.y = refY + anchoredPosition.y * scale - pivot.y * r.h;
    return r;
}

Rect Canvas::fit(float screenW, float screenH) {
    // The smaller ratio keeps the whole canvas visible in its own proportions; the spare space is
    // split equally between the two sides of the other axis.
    const float scale = std::min(screenW / kReferenceWidth, screenH / kReferenceHeight);
    Rect r;
    r.w = kReferenceWidth * scale;
    r.h = kReferenceHeight * scale;
    r.x = (screenW - r.w) * 0.5f;
    r.y = (screenH - r.h) * 0.5f;
    return r;
}

void UIImage::setFillAmount(float f) {
    // NaN is handled first because std::clamp would return it unchanged.
    fillAmount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

void UIText::setText(const std::string& t) {
    // Setting the same text again writes no trace line.
    if (t == text_) return;
    text_ = t;
    Trace::text(gameObject().name, text_);
}

void Button::click() {
    if (interactable && onClick) onClick();
}

// ---- TextInput ----

namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// Length of the well-formed sequence starting at s[i], or 0 (overlong forms, surrogates and
// values past U+10FFFF are not well formed).
size_t sequenceLength(const std::string& s, size_t i) {
    // i must be less than s.size(), since the lead byte is read before any length check.
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    // The lead byte gives the length and the top bits of the code point. 0xc0 and 0xc1 are left
    // out because they could start only overlong forms.
    if (c >= 0xc2 && c <= 0xdf) { n = 2; cp = c & 0x1f; }
    else if (c >= 0xe0 && c <= 0xef) { n = 3; cp = c & 0x0f; }
    else if (c >= 0xf0 && c <= 0xf4) { n = 4; cp = c & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if (!continuation(at(i + k))) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC, the euro
        // sign.
        cp = (cp << 6) | (at(i + k) & 0x3f);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return n;
}

bool controlCharacter(const std::string& s, size_t i, size_t n) {
    // n must be the nonzero result of sequenceLength at i, so the bytes read below exist.
    const auto c = static_cast<unsigned char>(s[i]);
    if (n == 1) return c < 0x20 || c == 0x7f;
    // C1 controls U+0080..U+009F, and the line and paragraph separators U+2028, U+2029.
    if (n == 2) return c == 0xc2 && static_cast<unsigned char>(s[i + 1]) < 0xa0;
    return n == 3 && c == 0xe2 && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(s[i + 2]) == 0xa8 || static_cast<unsigned char>(s[i + 2]) == 0xa9);
}

}  // namespace

namespace Utf8 {

bool valid(const std::string& s) {
    // An empty string passes, here and in blank().
    for (size_t i = 0; i < s.size();) {
        const size_t n = sequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool blank(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        // A malformed byte is taken as one unit, so the loop still advances.
        const size_t n = std::max<size_t>(1, sequenceLength(s, i));
        uint32_t cp = static_cast<unsigned char>(s[i]);
        if (n > 1) {
            // Strips the length marker from the lead byte: the mask is 0x1f for two bytes, 0x0f
            // for three and 0x07 for four. E3 80 80 thus gives 0x3000, the ideographic space.
            cp &= 0xffu >> (n + 1);
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3fu);
        }
        const bool space = (cp >= 0x09 && cp <= 0x0d) || cp == 0x20 || cp == 0x85 || cp == 0xa0 || cp == 0x1680 ||
                           (cp >= 0x2000 && cp <= 0x200a) || cp == 0x2028 || cp == 0x2029 || cp == 0x202f ||
                           cp == 0x205f || cp == 0x3000;
        if (!space) return false;
        i += n;
    }
    return true;
}

size_t codepoints(const std::string& s) {
    size_t n = 0;
    // Counts the bytes that start a code point, so C3 A9 counts as one. The string is not checked
    // for validity.
    for (const char c : s) n += !continuation(static_cast<unsigned char>(c));
    return n;
}

std::string typeable(const std::string& s, size_t maxCodepoints) {
    std::string accepted;
    size_t count = 0;
    for (size_t i = 0; i < s.size() && count < maxCodepoints;) {
        const size_t n = sequenceLength(s, i);
        if (n == 0) {  // a stray byte is dropped, the rest still counts
            ++i;
            continue;
        }
        // Control characters are skipped without using up any of maxCodepoints.
        if (!controlCharacter(s, i, n)) {
            accepted.append(s, i, n);
            ++count;
        }
        i += n;
    }
    return accepted;
}

}  // namespace Utf8

size_t TextInput::caret() const {
    // Guards against a stored offset that no longer fits the text: it is clamped to the end, then
    // moved back to the start of the code point it falls in.
    size_t c = std::min(caret_, text.size());
    while (c > 0 && c < text.size() && continuation(static_cast<unsigned char>(text[c]))) --c;
    return c;
}

void TextInput::focus() {
    focused = true;
    composition.clear();
    caretToEnd();
}

void TextInput::endEdit() {
    if (!focused) return;
    // Cleared before the callback, so a nested endEdit() returns at once and onEndEdit does not
    // run twice.
    focused = false;
    composition.clear();
    if (onEndEdit) onEndEdit(text);
}

size_t TextInput::insert(const std::string& utf8) {
    // A limit of 0 or less means no limit.
    size_t room = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
    const size_t used = Utf8::codepoints(text);
    // Text already at or over the limit gives 0 rather than an unsigned wraparound. With limit 10
    // and 8 code points used, 2 more fit and the rest of the input is dropped.
    room = used >= room ? 0 : room - used;
    const std::string accepted = Utf8::typeable(utf8, room);
    const size_t at = caret();
    text.insert(at, accepted);
    caret_ = at + accepted.size();
    return Utf8::codepoints(accepted);
}

void TextInput::backspace() {
    size_t at = caret();
    if (at == 0) return;
    // Steps back over continuation bytes to the lead byte, so a whole code point is erased.
    size_t from = at - 1;
    while (from > 0 && continuation(static_cast<unsigned char>(text[from]))) --from;
    text.erase(from, at - from);
    caret_ = from;
}

void TextInput::deleteForward() {
    const size_t at = caret();
    if (at >= text.size()) return;
    size_t to = at + 1;
    while (to < text.size() && continuation(static_cast<unsigned char>(text[to]))) ++to;
    text.erase(at, to - at);
    // The text closes up from the right, so the caret stays where it was.
    caret_ = at;
}

void TextInput::moveCaret(int codepoints) {
    size_t at = caret();
    // One code point per pass, stopping at the start of the text however large the count; the
    // second loop does the same towards the end.
    for (; codepoints < 0 && at > 0; ++codepoints) {
        --at;
        while (at > 0 && continuation(static_cast<unsigned char>(text[at]))) --at;
    }
    for (; codepoints > 0 && at < text.size(); --codepoints) {
        ++at;
        while (at < text.size() && continuation(static_cast<unsigned char>(text[at]))) ++at;
    }
    caret_ = at;
}

namespace UI {

Vec2 Turn::apply(const Vec2& p) const {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    // Rotates about the origin, then shifts: 90 degrees takes (1, 0) to (0, 1) before the shift.
    return Vec2(c * p.x - s * p.y, s * p.x + c * p.y) + shift;
}

Vec2 Turn::undo(const Vec2& p) const {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    const Vec2 q = p - shift;
    // The shift comes off first, then the transposed matrix turns back by the same angle.
    return Vec2(c * q.x + s * q.y, -s * q.x + c * q.y);
}

Turn Turn::then(const Turn& outer) const {
    // The result applies this turn first and outer second. Angles add up, but this turn's shift
    // must itself be rotated by outer before outer's shift is added.
    const Turn rotateOnly{outer.degrees, Vec2(0, 0)};
    return {degrees + outer.degrees, rotateOnly.apply(shift) + outer.shift};
}

namespace {

// `r` scaled by `k` about its pivot point.
Rect scaledAbout(const Rect& r, const Vec2& pivot, float k) {
    const float px = r.x + pivot.x * r.w, py = r.y + pivot.y * r.h;
    // The pivot point stays in place: x 100, width 50, pivot 0.5 and k 2 give px 125, x 75 and
    // width 100.
    return {px + (r.x - px) * k, py + (r.y - py) * k, r.w * k, r.h * k};
}

// The z turn of a UI object's own rotation about `pivot` (screen pixels): the angle its local
// x axis makes on the screen plane, whichever Euler angles stand for the rotation.
Turn ownTurn(const Transform& t, const Vec2& pivot) {
    const Vec3 x = t.localRotation() * Vec3(1, 0, 0);
    const float degrees = glm::degrees(std::atan2(x.y, x.x));
    if (std::abs(degrees) < 1e-4f) return {};
    Turn turn{degrees, Vec2(0, 0)};
    // apply() still has a zero shift here, so this is the offset that brings the rotated pivot
    // back to where it was.
    turn.shift = pivot - turn.apply(pivot);
    return turn;
}

// An element object's own scale (its transform's x) scales it about its first element's pivot,
// and everything under it with it; a UI object at scale 0 is not placed at all. Its own turn
// turns it and everything under it about the same point.
void placeSubtree(const GameObject& object, const Rect& parentRect, float scale, float relative, const Turn& outer,
                  bool isRoot, std::vector<Placed>& out) {
    if (!object.activeSelf() || object.isDestroying()) return;
    if (!isRoot && object.getComponent<Canvas>()) return;  // a nested canvas draws on its own
    const std::vector<UIElement*> elements = object.getComponents<UIElement>();
    // An object without elements passes its parent's rectangle, scale and turn on unchanged; its
    // own scale is not read. Negative scales count as 0.
    const float k = elements.empty() ? 1.0f : std::max(0.0f, object.transform().localScale().x);
    if (k <= 1e-4f) return;
    const Vec2 pivot = elements.empty() ? Vec2(0.5f, 0.5f) : elements.front()->pivot;
    Rect childRect = parentRect;
    Turn turn = outer;
    bool first = true;
    for (UIElement* e : elements) {
        // All elements of one object are laid out against the same parent rectangle; the first
        // one's result, even if that element is disabled, becomes the parent rectangle for the
        // children.
        const Rect r = scaledAbout(e->rectIn(parentRect, scale), pivot, k);
        if (first) {
            childRect = r;
            // r is still unturned, so the own turn about its pivot comes first and the ancestors'
            // turn after it.
            turn = ownTurn(object.transform(), Vec2(r.x + pivot.x * r.w, r.y + pivot.y * r.h)).then(outer);
        }
        first = false;
        // Added before the children, which therefore lie above it. relative leaves out the canvas
        // scale: 0.5 inside 0.5 gives 0.25.
        if (e->isActiveAndEnabled()) out.push_back({e, r, relative * k, turn});
    }
    for (const Transform* child : object.transform().children())
        placeSubtree(child->gameObject(), childRect, scale * k, relative * k, turn, false, out);
}

// Leaving a text field ends its editing, as Return does.
void unfocusInputs(const Scene& scene, const TextInput* except) {
    for (TextInput* input : scene.liveComponents<TextInput>()) {
        // endEdit() does nothing on a field that is not focused, so no check is needed here.
        if (input != except) input->endEdit();
    }
}

}  // namespace

std::vector<Placed> layout(const Scene& scene, float screenW, float screenH) {
    std::vector<Canvas*> canvases = scene.liveComponents<Canvas>();
    // A stable sort keeps canvases of equal sortOrder in the order the scene lists them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const Rect canvasRect = Canvas::fit(screenW, screenH);
    const float scale = canvasRect.w / Canvas::kReferenceWidth;
    std::vector<Placed> out;
    for (const Canvas* c : canvases) placeSubtree(c->gameObject(), canvasRect, scale, 1, Turn{}, true, out);
    return out;
}

Vec2 screenToCanvas(const Vec2& screenPx, float screenW, float screenH) {
    const Rect c = Canvas::fit(screenW, screenH);
    const float scale = c.w / Canvas::kReferenceWidth;
    // Undoes Canvas::fit: the margin comes off, then pixels become reference units. Points in the
    // margins come out negative or beyond the reference size.
    return Vec2((screenPx.x - c.x) / scale, (screenPx.y - c.y) / scale);
}

bool dispatchClick(Scene& scene, const Vec2& screenPx) {
    // Noted before the hit test, so clicks that hit nothing are on the tape too.
    InputTape::note(InputEvent::Kind::Click, screenPx);
    const std::vector<Placed> placed =
        layout(scene, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        // Rectangles are stored unturned, so the click is turned back instead of the rectangle
        // forward.
        if (!it->rect.contains(it->turn.undo(screenPx))) continue;
        if (auto* button = dynamic_cast<Button*>(it->element)) {
            // A button that is not interactable lets the click through to what lies beneath, as do
            // elements that are neither buttons nor inputs.
            if (!button->interactable) continue;
            // Editing ends before the button acts, so onEndEdit handlers have run by the time
            // onClick does.
            unfocusInputs(scene, nullptr);
            button->click();
            return true;
        }
        if (auto* input = dynamic_cast<TextInput*>(it->element)) {
            unfocusInputs(scene, input);
            // A click on the field already being edited keeps its caret and composition, which
            // focus() would reset.
            if (!input->focused) input->focus();
            return true;
        }
    }
    unfocusInputs(scene, nullptr);
    return false;
}

TextInput* focusedInput(const Scene& scene) {
    for (TextInput* in : scene.liveComponents<TextInput>())
        if (in->focused) return in;
    return nullptr;
}

void typeText(const Scene& scene, const std::string& utf8) {
    InputTape::note(InputEvent::Kind::Text, utf8);
    if (TextInput* in = focusedInput(scene)) {
        // Committed text takes the place of the composition in progress.
        in->composition.clear();
        in->insert(utf8);
    }
}

void composeText(const Scene& scene, const std::string& utf8) {
    InputTape::note(InputEvent::Kind::Compose, utf8);
    // Replaces the whole composition and leaves text untouched; an empty string clears it.
    if (TextInput* in = focusedInput(scene)) in->composition = utf8;
}

void editText(const Scene& scene, TextEdit edit) {
    // Noted even if no field has the focus, in which case the edit has no other effect.
    InputTape::note(InputEvent::Kind::Edit, static_cast<int>(edit));
    TextInput* in = focusedInput(scene);
    if (!in) return;
    switch (edit) {
        case TextEdit::Backspace: in->backspace(); break;
        case TextEdit::Delete: in->deleteForward(); break;
        case TextEdit::Left: in->moveCaret(-1); break;
        case TextEdit::Right: in->moveCaret(1); break;
        case TextEdit::Home: in->caretToStart(); break;
        case TextEdit::End: in->caretToEnd(); break;
        case TextEdit::Commit: in->endEdit(); break;
    }
}

// Through the tape like any edit, so a replay ends the typing where the recording did.
void endEditing(const Scene& scene) {
    // The check comes first, so nothing is noted on the tape when no field is being edited.
    if (focusedInput(scene)) editText(scene, TextEdit::Commit);
}

}  // namespace UI
}  // namespace engine
