/*
 * Turns strings into GL textures with SDL_ttf and keeps them between frames. open must succeed
 * first; until then get returns null and lineWidth returns 0. A get that misses the map cuts the
 * string, lowers the pixel size until the estimated surface fits, then renders and uploads it. A
 * successful get stamps its entry with the frame counter, which endFrame advances and compares to
 * free old entries. Fonts are opened on demand and stay open until the destructor. Uploads and
 * deletions need the GL context current.
 */
#include "platform/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace platform {
namespace {

constexpr int64_t kUnusedFramesBeforeFree = 180;
// The longest text drawn, far beyond any of the game's own: a longer one (a stored string the
// game did not write) is cut, so measuring it never stalls a frame.
constexpr size_t kMaxTextBytes = 1024;
// The most pixels one text may cover: 32 MiB of RGBA.
constexpr int64_t kMaxTextPixels = 8 << 20;
constexpr int kSmallestPixelSize = 4;

// `text` cut to kMaxTextBytes on a code point boundary.
std::string bounded(const std::string& text) {
    if (text.size() <= kMaxTextBytes) return text;
    // text[end] is the first byte dropped; while it is a continuation byte the cut would split a
    // character. A three-byte character starting at byte 1023 moves the cut from 1024 back to
    // 1023.
    size_t end = kMaxTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return text.substr(0, end);
}

// The surface SDL_ttf will make, estimated on the large side: the widest line by the lines it
// takes (a wrapped line counted as twice the lines its width needs, as words break early).
bool estimateSize(TTF_Font* font, const std::string& text, int wrapWidth, int64_t& w, int64_t& h) {
    w = 0;
    int64_t lines = 0;
    // The `<=` lets a trailing newline count as one more, empty line: "a\n" gives two lines.
    for (size_t from = 0; from <= text.size();) {
        size_t to = text.find('\n', from);
        if (to == std::string::npos) to = text.size();
        int lineW = 0, lineH = 0;
        if (to > from && TTF_SizeUTF8(font, text.substr(from, to - from).c_str(), &lineW, &lineH) != 0) return false;
        const bool wraps = wrapWidth > 0 && lineW > wrapWidth;
        lines += wraps ? 2 * ((lineW + wrapWidth - 1) / wrapWidth) : 1;
        w = std::max<int64_t>(w, wraps ? wrapWidth : lineW);
        from = to + 1;
    }
    h = lines * TTF_FontLineSkip(font);
    return true;
}

// A fourteenth of the size, at least one pixel: size 28 gives 2, size 10 gives 1.
int outlineWidth(int pixelSize) { return std::max(1, pixelSize / 14); }

int wrappedAlign(engine::TextAlign a) {
    switch (a) {
        case engine::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case engine::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case engine::TextAlign::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// Fonts must be closed before TTF_Quit shuts the library down, and TTF_Quit runs only if open
// succeeded.
TextCache::~TextCache() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

bool TextCache::open(const FontFiles& files, std::string& error) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (largest > 0) maxTextureSize_ = largest;
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return false;
    }
    files_ = files;
    ready_ = true;
    // Opening one size of the regular face shows early whether the font is usable; the font stays
    // in the map for later use.
    if (!font(32, false, 0)) {
        error = "cannot open the font " + files.regular + ": " + TTF_GetError();
        // Cleared so that get hands out nothing and the destructor does not call TTF_Quit a second
        // time.
        ready_ = false;
        TTF_Quit();
        return false;
    }
    return true;
}

TTF_Font* TextCache::font(int pixelSize, bool bold, int outline) {
    const auto key = std::make_tuple(pixelSize, bold, outline);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& bytes = bold ? *files_.boldBytes : *files_.regularBytes;
    // The stream reads the bytes in place, so they must outlive the font. The 1 makes SDL_ttf
    // close the stream itself.
    TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
    if (!f) return nullptr;
    // With no separate bold file, SDL_ttf thickens the regular face instead.
    if (bold && files_.bold == files_.regular) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontOutline(f, outline);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.emplace(key, f);
    return f;
}

// The pointer stays good until endFrame frees the entry, since adding to a std::map moves no other
// entry. A failed render is not stored, so the next call tries again.
const TextTexture* TextCache::get(const std::string& text, int pixelSize, bool bold, bool outline, int wrapWidth,
                                  engine::TextAlign align) {
    if (!ready_ || text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kSmallestPixelSize, 400);
    // The key holds the size asked for after clamping, not the fitted one, so a hit skips the
    // measuring.
    const Key key(text, pixelSize, bold, outline, std::max(0, wrapWidth), static_cast<int>(align));
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        const std::string drawn = bounded(text);
        const int fitted = fittingPixelSize(drawn, pixelSize, bold, std::max(0, wrapWidth));
        TextTexture t = render(drawn, fitted, bold, outline, std::max(0, wrapWidth), align);
        if (!t.texture) return nullptr;
        it = textures_.emplace(key, t).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

// The largest size up to `pixelSize` at which the text fits one texture (with room for an
// outline): a text too long for the screen is drawn smaller rather than not at all.
int TextCache::fittingPixelSize(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    // Leaves room for the outline at the starting size, which is the widest it can be: with 1024
    // and size 28, 1024 - 2 * (2 + 1) = 1018.
    const int64_t side = maxTextureSize_ - 2 * (outlineWidth(pixelSize) + 1);
    while (pixelSize > kSmallestPixelSize) {
        TTF_Font* f = font(pixelSize, bold, 0);
        int64_t w = 0, h = 0;
        if (!f || !estimateSize(f, text, wrapWidth, w, h)) break;
        // Width and height each shrink in proportion to the size, but the area shrinks with its
        // square, hence the root. With a side of 1018, a text estimated 2036 wide and 40 high
        // gives 0.5, so size 28 becomes 14 and is measured again.
        const double shrink = std::min({1.0, static_cast<double>(side) / static_cast<double>(std::max<int64_t>(1, w)),
                                        static_cast<double>(side) / static_cast<double>(std::max<int64_t>(1, h)),
                                        std::sqrt(static_cast<double>(kMaxTextPixels) / static_cast<double>(std::max<int64_t>(1, w * h)))});
        if (shrink >= 1.0) break;
        // Going down by at least one each round makes the loop end even when the product rounds
        // back to the same size.
        pixelSize = std::max(kSmallestPixelSize, std::min(pixelSize - 1, static_cast<int>(pixelSize * shrink)));
    }
    return pixelSize;
}

TextTexture TextCache::render(const std::string& text, int pixelSize, bool bold, bool outline, int wrapWidth,
                              engine::TextAlign align) {
    TTF_Font* fill = font(pixelSize, bold, 0);
    if (!fill) return {};
    TTF_SetFontWrappedAlign(fill, wrappedAlign(align));
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(fill, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                         static_cast<Uint32>(wrapWidth));
    if (!glyphs) return {};
    // RGBA32 puts the bytes in R, G, B, A order on any machine, as the GL_RGBA upload below reads
    // them.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!image) return {};
    if (outline) {
        const int o = outlineWidth(pixelSize);
        TTF_Font* rim = font(pixelSize, bold, o);
        if (rim) TTF_SetFontWrappedAlign(rim, wrappedAlign(align));
        // The rim is rendered as its own, larger text. Its wrap width grows by the outline on both
        // sides to keep its line breaks with those of the fill; 0 stays 0, meaning no wrapping. If
        // the rim fails, the text is returned without an outline.
        SDL_Surface* edge = rim ? TTF_RenderUTF8_Blended_Wrapped(rim, text.c_str(), SDL_Color{0, 0, 0, 200},
                                                                 static_cast<Uint32>(wrapWidth ? wrapWidth + 2 * o : 0))
                                : nullptr;
        if (edge) {
            SDL_Surface* framed = SDL_ConvertSurfaceFormat(edge, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(edge);
            if (framed) {
                SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
                // The outline adds o pixels on the left and top, so the fill is shifted by o to
                // sit inside it.
                SDL_Rect at{o, o, image->w, image->h};
                SDL_BlitSurface(image, nullptr, framed, &at);
                SDL_FreeSurface(image);
                image = framed;
            }
        }
    }
    // Whatever the estimate said, no texture is asked for that the renderer cannot make.
    if (image->w > maxTextureSize_ || image->h > maxTextureSize_ ||
        static_cast<int64_t>(image->w) * image->h > kMaxTextPixels) {
        SDL_FreeSurface(image);
        return {};
    }
    TextTexture t;
    t.width = image->w;
    t.height = image->h;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows; the row length is given in pixels, hence the pitch divided by 4 bytes.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image->pitch / 4);
    SDL_LockSurface(image);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->w, image->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels);
    SDL_UnlockSurface(image);
    // This state is global to the context, and later uploads of tightly packed pictures rely on it
    // being 0.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // There are no mipmaps, and the default filter needs them, so without this the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(image);
    return t;
}

// Measures with the plain face and adds the outline on both sides, 4 pixels at size 28. The size
// is clamped as in get, so both work from the same one.
int TextCache::lineWidth(const std::string& text, int pixelSize, bool bold, bool outline) {
    TTF_Font* f = ready_ ? font(std::clamp(pixelSize, 4, 400), bold, 0) : nullptr;
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w + (outline ? 2 * outlineWidth(std::clamp(pixelSize, 4, 400)) : 0);
}

void TextCache::endFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // An entry last used in frame 10 survives until the counter reaches 191.
        if (frame_ - it->second.lastUsed > kUnusedFramesBeforeFree) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
