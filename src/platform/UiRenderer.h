// Draws the UI model over the scene: the live canvases' elements in the order UI::layout
// gives, images as (rounded, filled) rectangles or pictures, texts fitted to their places
// (TextFit.h) through the text cache, and text fields with a caret while focused. Pictures
// are uploaded once per Picture object.
#pragma once

#include "engine/UI.h"
#include "platform/GlProgram.h"
#include "platform/TextFit.h"

#include "platform/Gl.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

namespace engine {
class Scene;
}

namespace platform {

class TextCache;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(std::string& error);
    void render(const engine::Scene& scene, int width, int height, TextCache& text);
    // Over a finished frame: the view dimmed, with "PAUSED" across its middle.
    void renderPaused(int width, int height, TextCache& text);

private:
    struct PictureTexture {
        std::weak_ptr<const engine::Picture> source;
        GLuint texture = 0;
    };
    void begin(int width, int height);
    void end();
    void drawRect(const engine::Rect& r, const engine::Color& c, float radius, int fillMode, float fill, GLuint texture);
    void drawImage(const engine::UIImage& image, const engine::Rect& r, float scale);
    void drawText(const engine::UIText& t, const engine::Rect& r, float scale, TextCache& text);
    const FittedLine& fitted(const engine::UIText& t, float width, float scale, TextCache& text);
    void drawInput(const engine::TextInput& in, const engine::Rect& r, TextCache& text);
    GLuint pictureTexture(const std::shared_ptr<const engine::Picture>& p);
    void prunePictures();

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    int width_ = 0, height_ = 0;
    bool fade_ = false;  // the element being drawn belongs to a button that cannot be pressed
    engine::UI::Turn turn_{};  // of the element being drawn
    std::unordered_map<const engine::Picture*, PictureTexture> pictures_;
    using FitKey = std::tuple<std::string, long, long, bool, bool, long>;
    static constexpr size_t kMostFits = 512;  // changing texts (scores, clocks) start afresh past this
    std::map<FitKey, FittedLine> fits_;
};

}  // namespace platform
