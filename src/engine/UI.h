// The UI model: a canvas of anchored rectangles at the 1080×1920 reference size.
//
// A UI element's rectangle is placed inside its parent element's rectangle (or the canvas):
// anchors are fractions of the parent (0..1, origin bottom-left), `anchoredPosition` is the
// offset of the pivot from the anchor point, `size` the size when both anchors coincide (it
// is added to the anchor span otherwise). The platform scales the canvas to the window,
// keeping the reference aspect by matching the width or height, whichever fits.
// Each element places itself by its own fields inside the rectangle of the nearest ancestor
// object that has a UI element (its first one), or inside the canvas. Elements draw in
// hierarchy order (parents before children, siblings in order), canvases by `sortOrder`.
// A UI object's own turn about z (its transform's local rotation) turns its elements about
// its first element's pivot, and everything under it with it, as a picture is turned on the
// screen; the rectangles stay the unturned ones, and a press is turned back before it is
// tested against them.
#pragma once

#include "engine/Component.h"
#include "engine/InputTape.h"
#include "engine/Math.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // origin bottom-left
    bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// A picture: made in code (RGBA8, row 0 at the top) or a named built-in shape.
struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class UIElement : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 size{100, 100};
    // The rectangle in reference-canvas units (1080×1920 scaled to `canvas`).
    Rect rectIn(const Rect& canvas) const;
    // The rectangle inside `parent`, with reference units scaled by `scale` (canvas px/unit).
    Rect rectIn(const Rect& parent, float scale) const;
};

class Canvas : public Behaviour {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    int sortOrder = 0;
    // The canvas rectangle for a screen of w×h pixels: the reference size scaled uniformly to
    // fit inside, centred.
    static Rect fit(float screenW, float screenH);
};

enum class FillMethod { Horizontal, Vertical, Radial };

class UIImage : public UIElement {
public:
    Color color = Color::white();
    std::shared_ptr<const Picture> sprite;  // none: a filled (rounded) rectangle
    float cornerRadius = 0;
    bool filled = false;  // draw only `fillAmount` of it
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);  // kept in [0, 1]

private:
    float fillAmount_ = 1;
};

enum class TextAlign { Left, Center, Right };

// One line of text, never broken: wider than its rectangle, it is drawn smaller down to
// `minFontSize`, and cut with an ellipsis if it still does not fit (platform/TextFit.h). A
// paragraph (`wrap`) is broken into lines at its rectangle's width instead.
class UIText final : public UIElement {
public:
    const std::string& text() const { return text_; }
    void setText(const std::string& t);  // traced
    Color color = Color::white();
    float fontSize = 64;  // reference-canvas units
    float minFontSize = 0;  // the smallest size it shrinks to; 0: 0.6 of fontSize
    bool wrap = false;      // a paragraph: lines broken at the width, never shrunk or cut
    float smallestFontSize() const { return minFontSize > 0 ? std::min(minFontSize, fontSize) : 0.6f * fontSize; }
    TextAlign align = TextAlign::Center;
    bool bold = true;
    bool outline = false;

private:
    std::string text_;
};

class Button : public UIElement {
public:
    bool interactable = true;
    std::function<void()> onClick;
    // Called by the engine's UI pass when a press ends over the button.
    void click();
};

// A one-line text field. The platform draws `text` inside the rectangle (put an image behind it
// for the box) with the caret and any pending composition of an input method; a click focuses
// it, typing edits it until Return or a click elsewhere ends the editing, which calls
// `onEndEdit` with the text. Text is UTF-8 and edited by code point: the caret is a byte offset
// that always sits on a code point boundary; insert() accepts only valid UTF-8, refuses control
// characters (a name has no line breaks or tabs) and stops at `characterLimit` code points.
class TextInput : public UIElement {
public:
    std::string text;
    std::string placeholder;  // shown greyed while the text is empty
    int characterLimit = 16;  // code points; 0 or less: no limit
    bool focused = false;
    std::string composition;  // an input method's text not yet committed; not part of `text`
    std::function<void(const std::string&)> onEndEdit;

    void focus();    // caret at the end
    void endEdit();  // unfocuses and calls onEndEdit; nothing when not focused
    // Inserts at the caret what is valid and fits; returns the number of code points inserted.
    size_t insert(const std::string& utf8);
    void backspace();      // the code point before the caret
    void deleteForward();  // the code point after the caret
    void moveCaret(int codepoints);
    void caretToStart() { caret_ = 0; }
    void caretToEnd() { caret_ = text.size(); }
    size_t caret() const;  // byte offset, on a code point boundary of `text`

private:
    size_t caret_ = 0;
};

// UTF-8 helpers of the text field (and of anyone who counts characters).
namespace Utf8 {
bool valid(const std::string& s);
size_t codepoints(const std::string& s);
bool blank(const std::string& s);  // empty, or only Unicode white space
// What a text field takes of `s` when it is typed: its well-formed code points that are no
// control characters, at most `maxCodepoints` of them (stray bytes are dropped, not counted).
std::string typeable(const std::string& s, size_t maxCodepoints);
}  // namespace Utf8

class Scene;

// Layout and pointer handling of the whole UI, shared by the platform and headless tests.
namespace UI {

// A turn of the screen plane: a point p is drawn at R(degrees)·p + shift (counter-clockwise).
struct Turn {
    float degrees = 0;
    Vec2 shift{0, 0};
    Vec2 apply(const Vec2& p) const;
    Vec2 undo(const Vec2& p) const;
    Turn then(const Turn& outer) const;  // this turn first, `outer` after it
};

struct Placed {
    UIElement* element;
    Rect rect;          // screen pixels, origin bottom-left, before the turn
    float scale = 1;    // the product of the UI objects' own scales down to it (fonts, corners)
    Turn turn{};        // the UI objects' own turns down to it
};
// Every live element of the scene's live canvases with its screen rectangle, in draw order.
std::vector<Placed> layout(const Scene& scene, float screenW, float screenH);
// A screen point (pixels, origin bottom-left) in reference-canvas units (0..1080, 0..1920).
Vec2 screenToCanvas(const Vec2& screenPx, float screenW, float screenH);
// A press that ended at `screenPx`: clicks the topmost interactable button under it, or
// focuses the text input under it (unfocusing the others). True when something took it.
bool dispatchClick(Scene& scene, const Vec2& screenPx);
// Ends the editing of a focused text field (its onEndEdit runs, as on Return): the field loses
// focus when the window does, on Esc, and when its scene is left, and keeps what was typed.
void endEditing(const Scene& scene);

// The player's typing, into the focused text input (nothing happens without one); each is
// noted on the input tape. Typed text replaces the input method's pending composition.
TextInput* focusedInput(const Scene& scene);
void typeText(const Scene& scene, const std::string& utf8);
void composeText(const Scene& scene, const std::string& utf8);
void editText(const Scene& scene, TextEdit edit);  // Commit ends the editing

}  // namespace UI

}  // namespace engine
