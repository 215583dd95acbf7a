// Text drawn through SDL_ttf: each distinct (string, pixel size, face, outline, wrap, align)
// becomes one white-on-transparent texture (an outline is black), which the renderers tint.
// Textures not used for a few seconds of frames are freed, so changing texts (scores, the
// countdown) do not pile up. No text makes a texture larger than the renderer's largest
// (GL_MAX_TEXTURE_SIZE) or than 8 M pixels: a text that would is drawn at a smaller size, and
// only its first 1,024 bytes are drawn at all.
#pragma once

#include "engine/UI.h"
#include "platform/FontLocator.h"

#include "platform/Gl.h"

#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace platform {

struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
};

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False (with the reason in `error`) when SDL_ttf or the font cannot be opened; the cache
    // then hands out no textures and the game runs without text.
    bool open(const FontFiles& files, std::string& error);
    bool ready() const { return ready_; }

    // `wrapWidth` 0: break lines only at '\n'. Null for an empty text or when not ready.
    const TextTexture* get(const std::string& text, int pixelSize, bool bold, bool outline, int wrapWidth,
                           engine::TextAlign align);
    void endFrame();
    // The drawn width in pixels of `text` on one line (its outline included); 0 when not ready.
    int lineWidth(const std::string& text, int pixelSize, bool bold, bool outline);

private:
    using Key = std::tuple<std::string, int, bool, bool, int, int>;
    TTF_Font* font(int pixelSize, bool bold, int outline);
    int fittingPixelSize(const std::string& text, int pixelSize, bool bold, int wrapWidth);
    TextTexture render(const std::string& text, int pixelSize, bool bold, bool outline, int wrapWidth,
                       engine::TextAlign align);
    FontFiles files_;
    bool ready_ = false;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    std::map<Key, TextTexture> textures_;
    int64_t frame_ = 0;
    int maxTextureSize_ = 1024;  // read from GL when opened; 1024 is the least GL 3.3 allows
};

}  // namespace platform
